/*
 * Turns a text item and its variable into a string, measures it and draws it, either plainly or
 * through the formatted text drawer when it holds subscripts, Greek names, accents or a stale
 * value. An item's left and top are given, while its right, bottom, name width and units width are
 * results stored in the item, even when only measuring. Input items with a drop-down take a path
 * of their own, since on the screen the box shows the value. The drawing order is background,
 * text, then frames.
 */
#include "diagram/render/DiagramTextRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>
#include "core/base/DrawingHelpers.h"
#include "core/text/DisplayNames.h"
#include "core/text/NumberFormat.h"
#include "diagram/model/DiagramVariables.h"
#include "diagram/render/FormattedText.h"

namespace qel::diagram {

namespace {

constexpr const char* Unknown = "????";

std::string UnitsText(const std::string& units, bool showSubscripts) {
    std::string u = units;
    if (showSubscripts)
        for (std::size_t at = u.find('^'); at != std::string::npos; at = u.find('^', at + 2)) u.replace(at, 1, "\\u");
    return u;
}

TFormattedFont ItemFont(const TDiagramTextItem& item, const TItemRenderContext& c) {
    TFormattedFont f;
    f.Face = ItemFaceName(item.FontFace);
    // Scaled and rounded, so 12 at scale 1.5 gives 18; the lower limit keeps a small scale from
    // asking for a font of height 0.
    f.Size = std::max(1, static_cast<int32_t>(std::lround(item.FontSize * c.Scale)));
    f.Style = item.FontStyle & 7;
    f.Rgb = ItemTextRgb(ColorRefToRgb(item.TextColor), c);
    return f;
}

void SelectPlain(platform::DrawingSurface& s, const TFormattedFont& f) {
    platform::FontRequest r;
    r.Face = f.Face;
    r.HeightPixels = f.Size;
    r.StyleBits = f.Style;
    s.SelectFont(r);
    s.SetColor(f.Rgb);
}

// True for a Greek name, for one of the marking characters anywhere, or for a text that starts
// with DELTA in any case. The length test must come first, as it guards the five characters read
// after it. The casts keep bytes above 127 from reaching toupper as negative numbers.
bool NeedsFormatting(const std::string& s, bool greekName) {
    if (s.find_first_of("_|^\\") != std::string::npos || greekName) return true;
    return s.size() >= 5 && std::toupper(static_cast<unsigned char>(s[0])) == 'D' &&
           std::toupper(static_cast<unsigned char>(s[1])) == 'E' && std::toupper(static_cast<unsigned char>(s[2])) == 'L' &&
           std::toupper(static_cast<unsigned char>(s[3])) == 'T' && std::toupper(static_cast<unsigned char>(s[4])) == 'A';
}

}  // namespace

std::string ItemFaceName(int16_t face) { return FontFaceName(face == 0 ? 1 : face); }

uint32_t ItemTextRgb(uint32_t rgb, const TItemRenderContext& c) {
    if (c.Printing && !c.PrintInColor && rgb != RGBWhite) return RGBBlack;
    return rgb;
}

// An input reads like "T= 5  [K]" and an output like "T=5 [K]". DrawTextItem measures the input's
// pieces "= " and "  [" by themselves, so a change of spacing here must be made there too, or the
// value's frame moves off the value. An input or output without a variable shows only the question
// marks.
std::string ItemDisplayText(const TDiagramTextItem& item, const TItemRenderContext& c) {
    const TVariableRecord* v = item.Kind == ItemStatic ? nullptr : ItemVariable(item);
    switch (item.Kind) {
        case ItemInput: {
            if (!v) return Unknown;
            std::string s = item.Text;
            if (item.ShowUnits && !v->Units.empty()) s += "  [" + UnitsText(v->Units, c.ShowSubscripts) + "]";
            if (item.ShowName) s = v->Name + "= " + s;
            return s;
        }
        case ItemOutput: {
            if (!v) return Unknown;
            std::string s;
            // With a solution at hand, a variable that has no place in it is unknown. Without one,
            // the last value is shown between stale marks; the name and units are added afterwards
            // and stay outside them.
            if (v->SolvePos == 0 && c.SolutionAvailable) s = Unknown;
            else s = FormatNumber(v->Value, v->Format);
            if (!c.SolutionAvailable) s = StaleMark + s + StaleMark;
            if (item.ShowUnits && !v->Units.empty()) s += " [" + UnitsText(v->Units, c.ShowSubscripts) + "]";
            if (item.ShowName) s = v->Name + "=" + s;
            return s;
        }
        default:
            return item.Text;
    }
}

void DrawTextItem(platform::DrawingSurface& s, TDiagramTextItem& item, const TItemRenderContext& c) {
    if (item.Pending) return;
    TFormattedFont font = ItemFont(item, c);
    SelectPlain(s, font);
    item.NameWidth = 0;
    const bool draw = !c.MeasureOnly;
    const TVariableRecord* v = item.Kind == ItemStatic ? nullptr : ItemVariable(item);
    TSmallRect& b = item.Bounds;
    if (item.Opaque && !item.HasDropDown && draw && (b.Right == NotMeasured || b.Bottom == NotMeasured)) {
        // An item not measured yet (new, edited or moved) is measured first, so that
        // its background is painted at this drawing and not only at the next.
        TItemRenderContext measuring = c;
        // Measuring turns drawing off, so the inner call cannot come back here and the recursion
        // ends after one step.
        measuring.MeasureOnly = true;
        DrawTextItem(s, item, measuring);
        // The inner call may have selected another font and has set the name width, so both are
        // set up afresh.
        SelectPlain(s, font);
        item.NameWidth = 0;
    }
    const bool measured = b.Right != NotMeasured && b.Bottom != NotMeasured;

    // Must come before the text, which it would otherwise cover. The margin of 2 pixels is that of
    // the item's frame.
    if (item.Opaque && !item.HasDropDown && measured && draw)
        s.FillRect(b.Left - 2, b.Top - 2, b.Right + 2, b.Bottom + 2,
                   c.Printing && !c.PrintInColor ? RGBWhite : ColorRefToRgb(item.FillColor));

    if (item.Kind == ItemInput && item.HasDropDown) {
        // A single space stands in for a missing name, so that the item still gets the height of a
        // text line.
        const std::string label = item.ShowName && v ? v->Name + "= " : " ";
        item.NameWidth = static_cast<int16_t>(s.TextWidth(label));
        const int32_t h = s.TextHeight(label);
        if (draw) s.DrawText(b.Left, b.Top, label);
        int32_t box = c.BoxWidth;
        // On paper no window control stands there, so the width comes from the entry itself. With
        // x at 100, an entry 40 wide and a growth of 3, the text starts at 103 and the frame runs
        // from 97 to 149; the box counts as 46 wide, 3 pixels spare on each side.
        if (c.Printing) {
            // The chosen entry in a frame where the box stands on the screen.
            const int32_t x = b.Left + item.NameWidth;
            const int32_t w = DrawDropDownEntry(s, item, item.Text, x + 3, b.Top, false, draw);
            const int32_t g = s.TextHeight("g");
            const int32_t grow = static_cast<int32_t>(std::lround(3 * c.Scale));
            if (draw) {
                s.SetPen(RGBBlack, 1, platform::PenStyle::Solid);
                s.SetBrush(RGBWhite, platform::BrushStyle::Hollow);
                s.DrawRectangle(x - grow, b.Top - grow, x + w + 6 + grow, b.Top + g + grow);
            }
            box = w + 6;
        }
        b.Right = static_cast<int16_t>(b.Left + item.NameWidth + box);
        b.Bottom = static_cast<int16_t>(b.Top + h);
        if (item.Framed && draw) {
            s.SetPen(font.Rgb, 1, platform::PenStyle::Solid);
            s.SetBrush(RGBWhite, platform::BrushStyle::Hollow);
            s.DrawRectangle(b.Left - 2, b.Top - 2, b.Right + 2, b.Bottom + 2);
        }
        return;
    }

    std::string text = ItemDisplayText(item, c);
    int32_t valueWidth = 0;
    if (item.Kind == ItemInput && v) {
        // Only the value is measured, without name and units, because the frame drawn at the end
        // goes round the value alone.
        valueWidth = s.TextWidth(item.Text);
        item.UnitsWidth = 0;
        if (item.ShowUnits && !v->Units.empty())
            item.UnitsWidth = static_cast<int16_t>(s.TextWidth("  [" + UnitsText(v->Units, c.ShowSubscripts) + "]"));
        if (item.ShowName) {
            std::string name = v->Name;
            bool greek = false;
            if (c.ShowSubscripts) MakeGreekDisplayName(name, 30, greek);
            item.NameWidth = static_cast<int16_t>(s.TextWidth(name + "= "));
        }
    }
    // Array elements show their index as a subscript: T[3]=5 as T_3=5.
    if (c.ShowSubscripts) {
        const std::size_t eq = text.find('=');
        const std::size_t open = text.find('[');
        if (open != std::string::npos && open < eq) {
            text[open] = '_';
            if (const std::size_t close = text.find(']'); close != std::string::npos) text.erase(close, 1);
        }
    }
    const bool stale = text.find(StaleMark) != std::string::npos;
    const bool stringInput = item.Kind == ItemInput && v && v->IsString;
    bool greekName = false;
    if (c.ShowSubscripts && v) {
        std::string name = v->Name;
        MakeGreekDisplayName(name, 30, greekName);
    }
    // A static text that starts with a Greek letter's name shows the letter too.
    char letter = 0;
    std::string afterLetter;
    if (c.ShowSubscripts && !greekName) greekName = SplitGreekPrefix(text, letter, afterLetter);
    // Stale text takes the formatted path even without subscripts, since plain drawing would show
    // the marks as characters. Otherwise a string input stays plain, so that an underscore or
    // caret typed into it appears as typed.
    const bool formatted = stale || (c.ShowSubscripts && NeedsFormatting(text, greekName) && !stringInput);

    int32_t right = 0;
    const int32_t height = text.empty() ? 0 : s.TextHeight(text);
    if (formatted && c.ShowSubscripts) {
        // The accent suffixes become their drawing codes (the first of each, any case).
        const std::pair<const char*, const char*> accents[] = {{"_DOT", "\\."}, {"_BAR", "\\_"}, {"_HAT", "\\^"}, {"_STAR", "*"}};
        // The upper-case copy is made anew for each suffix, because a replacement moves the
        // characters after it: X_dot_bar becomes X\._bar and then X\.\_. Upper-casing keeps the
        // length, so a place found in the copy holds for the text.
        for (const auto& [suffix, code] : accents) {
            std::string upper = text;
            for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (const std::size_t at = upper.find(suffix); at != std::string::npos)
                text.replace(at, std::string(suffix).size(), code);
        }
    }
    if (formatted) {
        const TFormattedResult r = DrawFormattedText(s, font, text, b.Left, b.Top, draw, c.Scale);
        right = r.Right;
        // A negative name width leaves the plain measurement from above in place.
        if (r.NameWidth >= 0 && item.Kind == ItemInput) item.NameWidth = static_cast<int16_t>(r.NameWidth);
        // The formatted drawer may leave another font selected, and the height of the value's
        // frame is measured below with the item's own.
        SelectPlain(s, font);
    } else {
        if (draw && !text.empty()) s.DrawText(b.Left, b.Top, text);
        right = b.Left + s.TextWidth(text);
    }
    const int32_t width = right - b.Left;
    // An input is refitted at each drawing, while other items keep a right edge once they have
    // one, until it is marked not measured or lies left of the start. A left of 10 and a text 40
    // wide give 52. The bottom is kept in the same way for inputs too.
    if (item.Kind == ItemInput || b.Right == NotMeasured || b.Right < b.Left) b.Right = static_cast<int16_t>(b.Left + width + 2);
    if (b.Bottom == NotMeasured || b.Bottom < b.Top) b.Bottom = static_cast<int16_t>(b.Top + height + 2);

    if (draw && item.Kind == ItemInput && v) {
        // The value's frame.
        const int32_t grow = static_cast<int32_t>(std::lround(3 * c.Scale));
        // The value starts where the name ends: with left 10, a name 20 wide, a value 30 wide and
        // a growth of 3, the frame runs from 27 to 63.
        const int32_t x = b.Left + item.NameWidth;
        s.SetPen(RGBBlack, 1, platform::PenStyle::Solid);
        s.SetBrush(RGBWhite, platform::BrushStyle::Hollow);
        s.DrawRectangle(x - grow, b.Top - grow, x + valueWidth + grow, b.Top + s.TextHeight("g") + grow);
    }
    if (draw && item.Framed) {
        s.SetPen(font.Rgb, 1, platform::PenStyle::Solid);
        s.SetBrush(RGBWhite, platform::BrushStyle::Hollow);
        s.DrawRectangle(b.Left - 2, b.Top - 2, b.Right + 2, b.Bottom + 2);
    }
}

// Gives the entry's width whether or not it is drawn, so a caller can size a box with drawing off.
int32_t DrawDropDownEntry(platform::DrawingSurface& s, const TDiagramTextItem& item, const std::string& entry,
                          int32_t x, int32_t y, bool grey, bool draw) {
    TItemRenderContext c;
    TFormattedFont font = ItemFont(item, c);
    if (grey) font.Rgb = StaleRgb;
    if (item.FormatDisplay <= 0) {
        SelectPlain(s, font);
        // A plain list shows its strings whole.
        if (draw) s.DrawText(x, y, entry);
        return s.TextWidth(entry);
    }
    // The drawer gives an absolute right edge, so x is taken off and 2 pixels are added: from x
    // 100 to 150 gives 52.
    return DrawFormattedText(s, font, entry, x, y, draw, 1.0, true).Right - x + 2;
}

}  // namespace qel::diagram
