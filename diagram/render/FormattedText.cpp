/*
 * Draws or measures a marked-up string in one pass from left to right. DrawFormattedText sets up a
 * Writer, which keeps the current x, the vertical shift and the script, symbol and grey flags; a
 * character either changes this state or is put at x, which then moves on by its measured width.
 * Measuring takes the same path and still selects fonts on the surface, so measured and drawn
 * widths agree. A changed flag takes effect only through Select, which must run before the next
 * text is put. Outside drop-down entries a leading Greek name is split off and drawn first.
 */
#include "diagram/render/FormattedText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include "core/base/DrawingHelpers.h"
#include "core/text/DisplayNames.h"

namespace qel::diagram {

namespace {

// Only the text is turned to upper case, so word must be given in capitals. A text that ends
// before the word does gives false.
bool StartsWithNoCase(const std::string& s, std::size_t at, const char* word) {
    for (std::size_t i = 0; word[i]; ++i)
        if (at + i >= s.size() || std::toupper(static_cast<unsigned char>(s[at + i])) != word[i]) return false;
    return true;
}

// Serves one text only, since Run does not reset the flags or x. It keeps references to the
// surface and the font, so both must outlive it.
class Writer {
public:
    Writer(platform::DrawingSurface& s, const TFormattedFont& f, int32_t x, int32_t y, bool draw, double scale,
           bool entry)
        : s_(s), f_(f), x_(x), y0_(y), draw_(draw), scale_(scale), entry_(entry), wordStart_(x) {
        // The font must be selected before "Hg" is measured, because that height sets the shifts
        // of the scripts and the place of the hat.
        Select(false);
        height_ = s_.TextHeight("Hg");
    }

    TFormattedResult Run(const std::string& text) {
        // Taken once from the text handed to Run, so it holds for the accents of all its words.
        // For DELTAT that text is the remaining T.
        const bool capital = !text.empty() && text[0] >= 'A' && text[0] <= 'Z';
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            const unsigned char u = static_cast<unsigned char>(c);
            if (c == StaleMark) {
                // The mark itself takes no width. In an entry the flag is dropped at once, so
                // entries are never grey.
                stale_ = !stale_;
                if (entry_) stale_ = false;
                Select(Small());
            } else if (c == '^' || c == '|') {
                StartScript(false);
            } else if (c == '_') {
                // A subscript after a superscript stands under it (x_1^2 and x^2_1 alike).
                if (super_) EndScripts(true);
                // A second underscore inside a subscript becomes a comma: A_1_2 shows A with the
                // subscript 1,2.
                if (sub_) {
                    Put(",");
                } else if (i + 1 < text.size() && text[i + 1] == '@') {
                    // An at sign after the underscore starts nothing.
                } else {
                    StartScript(true);
                    if (StartsWithNoCase(text, i + 1, "INFINITY")) {
                        Symbol(std::string(1, SymbolInfinityChar), !entry_);
                        // Skips the eight letters of the word; the loop's own step then passes the
                        // last of them.
                        i += 8;
                    } else if (entry_) {
                        // Only the letters directly after the underscore form the name. If it is
                        // not Greek, i stays where it is and the letters are drawn one by one as
                        // an ordinary subscript.
                        std::size_t end = i + 1;
                        while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
                        std::string name = text.substr(i + 1, end - i - 1);
                        bool greek = false;
                        if (!name.empty()) MakeGreekDisplayName(name, 30, greek);
                        if (greek) {
                            Symbol(name, true);
                            i = end - 1;
                        }
                    }
                }
            } else if (c == ' ' || c == '/' || c == ']') {
                // These characters return to the base line and begin a new word for the accents.
                // The minus and equals signs below end a script too, but leave the word's start
                // alone.
                EndScripts(false);
                Put(std::string(1, c));
                wordStart_ = x_;
            } else if (c == '-') {
                EndScripts(false);
                Put("-");
            } else if (c == '=') {
                EndScripts(false);
                Put("=");
                // EndScripts has restored the full size, so the blank is measured in it. The
                // blank's width is added whether or not one follows, and a later equals sign
                // replaces the value.
                result_.NameWidth = x_ + s_.TextWidth(" ") - left_;
            } else if (c == '\\' && i + 1 < text.size()) {
                // A backslash at the very end of the text does not get here and is drawn as
                // itself.
                const char n = text[++i];
                switch (n) {
                    case 's': symbol_ = true; Select(Small()); break;
                    case 'n': symbol_ = false; Select(Small()); break;
                    case '_': Accent('_', capital); break;
                    case '^': Accent('^', capital); break;
                    case '.': Accent('.', capital); break;
                    case 'u': StartScript(false); break;
                    case 'd': StartScript(true); break;
                    // Any other character is drawn literally: "\=" shows an equals sign without
                    // ending a script or setting NameWidth.
                    default: Put(std::string(1, n)); break;
                }
            } else if (u == 165) {
                // The test uses the unsigned value because char may be signed. Symbol draws at
                // script size even on the base line.
                Symbol(std::string(1, c), true);
            } else {
                Put(std::string(1, c));
            }
        }
        result_.Right = x_;
        return result_;
    }

    void SetLeft(int32_t left) { left_ = left; }

    // The Greek letter that a name such as eta or DELTAT begins with, drawn in the
    // Symbol face at the text's own size.
    void GreekLetter(char letter) {
        // Put is used here since Symbol would select the script size. The word starts after the
        // letter, so a later accent covers only what follows it.
        symbol_ = true;
        Select(false);
        Put(std::string(1, letter));
        symbol_ = false;
        Select(false);
        wordStart_ = x_;
    }

private:
    bool Small() const { return sub_ || super_; }
    void Select(bool small) {
        platform::FontRequest r;
        r.Face = symbol_ ? FontFaceName(SymbolFaceCode) : f_.Face;
        // ScriptSize gives zero or less for sizes up to 2, hence the lower limit of 1.
        r.HeightPixels = std::max(1, small ? ScriptSize(f_.Size) : f_.Size);
        r.StyleBits = f_.Style & 7;
        s_.SelectFont(r);
        s_.SetColor(stale_ ? StaleRgb : f_.Rgb);
    }
    void StartScript(bool lowered) {
        // Remembered only when leaving the base line, so that EndScripts can go back to where the
        // first script began.
        if (!sub_ && !super_) scriptStart_ = x_;
        sub_ = lowered;
        super_ = !lowered;
        // With a height of 16 the shift is 6, but 4 for a raised script in an entry. y grows
        // downwards, so raising is negative.
        const int32_t shift = entry_ && !lowered ? height_ / 4 : height_ * 3 / 8;
        dy_ = lowered ? shift : -shift;
        Select(true);
    }
    void EndScripts(bool superReturns) {
        if (!sub_ && !super_) return;
        // In x^2_1 this puts the 1 at the x where the 2 began.
        if (super_ && superReturns) x_ = scriptStart_;
        sub_ = super_ = false;
        dy_ = 0;
        Select(false);
    }
    void Put(const std::string& t) {
        if (draw_) s_.DrawText(x_, y0_ + dy_, t);
        x_ += s_.TextWidth(t);
    }
    void Symbol(const std::string& t, bool visible) {
        const bool was = symbol_;
        symbol_ = true;
        Select(true);
        if (draw_ && visible) s_.DrawText(x_, y0_ + dy_, t);
        x_ += s_.TextWidth(t);
        symbol_ = was;
        Select(Small());
    }
    // Covers the word from wordStart_ to the current x, so the mark comes after its word in the
    // text. It does not move x, which is why measuring can leave at once.
    void Accent(char kind, bool capital) {
        if (!draw_) return;
        const int32_t width = x_ - wordStart_;
        s_.SetPen(stale_ ? StaleRgb : f_.Rgb, std::max(1, static_cast<int32_t>(std::lround(scale_ / 2))),
                  platform::PenStyle::Solid);
        if (kind == '_') {
            const TStroke bar = OverbarStroke(capital, wordStart_, width, y0_ + 1, scale_);
            s_.DrawLine(bar.From.X, bar.From.Y, bar.To.X, bar.To.Y);
        } else if (kind == '^') {
            for (const TStroke& st : HatStrokes(capital, wordStart_, width, y0_, height_, scale_))
                s_.DrawLine(st.From.X, st.From.Y, st.To.X, st.To.Y);
        } else {
            // Size 12 at scale 1 gives a radius of 1 in ordinary texts and 2 in entries.
            const int32_t r = std::max(1, static_cast<int32_t>(std::lround(f_.Size * scale_ / (entry_ ? 8.0 : 10.0))));
            s_.SetBrush(stale_ ? StaleRgb : f_.Rgb, platform::BrushStyle::Solid);
            s_.FillCircle(wordStart_ + width / 2, y0_ + (capital ? 0 : 1), r);
        }
    }

    platform::DrawingSurface& s_;
    const TFormattedFont& f_;
    int32_t x_;
    int32_t y0_;
    bool draw_;
    double scale_;
    bool entry_;
    int32_t wordStart_;
    int32_t left_ = 0;
    int32_t height_ = 0;
    int32_t dy_ = 0;
    int32_t scriptStart_ = 0;
    bool sub_ = false, super_ = false, symbol_ = false, stale_ = false;
    TFormattedResult result_;
};

}  // namespace

// 12 gives 10 and 20 gives 15.
int32_t ScriptSize(int32_t size) { return size < 16 ? size - 2 : size * 3 / 4; }

std::string ShownEntryText(const std::string& entry) { return entry.substr(0, entry.find("//")); }

// omega_1=314 gives the letter for omega and the rest "_1=314". Text that starts with one of the
// end characters has no name and gives false, and letter and rest are then left untouched.
bool SplitGreekPrefix(const std::string& text, char& letter, std::string& rest) {
    const std::size_t end = text.find_first_of("=_ |^\\[\x01");
    std::string name = text.substr(0, end);
    bool greek = false;
    if (!name.empty()) MakeGreekDisplayName(name, 30, greek);
    if (!greek || name.empty() || name[0] == SymbolInfinityChar) return false;
    letter = name[0];
    // DELTAT becomes D and _@T: the letter's T stands on the base line beside it.
    std::string after = name.substr(1);
    if (after.rfind("_@", 0) == 0) after.erase(0, 2);
    rest = after + (end == std::string::npos ? std::string() : text.substr(end));
    return true;
}

TFormattedResult DrawFormattedText(platform::DrawingSurface& surface, const TFormattedFont& font,
                                   const std::string& text, int32_t x, int32_t y, bool draw, double scale,
                                   bool entryRules) {
    Writer w(surface, font, x, y, draw, scale, entryRules);
    // Must precede GreekLetter and Run: NameWidth counts from here, so it includes a Greek letter
    // drawn first.
    w.SetLeft(x);
    if (entryRules) return w.Run(ShownEntryText(text));
    char letter = 0;
    std::string rest;
    if (!SplitGreekPrefix(text, letter, rest)) return w.Run(text);
    w.GreekLetter(letter);
    return w.Run(rest);
}

}  // namespace qel::diagram
