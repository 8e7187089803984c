/*
 * Turns finished boxes into text and line calls on the drawing surface. DrawFormattedEqn places
 * the pen from each box's rectangle and draws by kind: text goes through DrawUnderScoreString,
 * which reads codes character by character and shifts pen and font, while bars, roots and square
 * brackets are chains of LineToSK strokes. They share one TPen, so within a box a run or stroke
 * starts where the one before it ended. LineHeight must be set before drawing, because strokes and
 * subscript shifts are fractions of it.
 */
#include "windows/formatted/FormattedDrawing.h"

#include <algorithm>
#include "core/text/DisplayNames.h"
#include "windows/formatted/BoxLayout.h"

namespace qel {

namespace {

// Points by size index; entry 0 equals the fallback for an index out of range, here and in the
// print table.
constexpr int32_t ScreenPoints[] = {10, 9, 10, 12, 14, 16, 18};
constexpr int32_t PrintPoints[] = {9, 8, 9, 10, 11, 12, 14};

// Strokes lie three quarters of a line below the pen: with LineHeight 16, 12 pixels lower. The pen
// itself moves by dx and dy only, so successive calls join end to end.
void LineToSK(TLayoutState& s, TPen& pen, int32_t dx, int32_t dy) {
    const int32_t y = pen.Y + s.LineHeight * 3 / 4;
    s.Surface->DrawLine(pen.X, y, pen.X + dx, y + dy);
    pen.X += dx;
    pen.Y += dy;
}

}  // namespace

int32_t ScreenBaseFontSize(int32_t sizeIndex) {
    const int32_t points = sizeIndex >= 0 && sizeIndex <= 6 ? ScreenPoints[sizeIndex] : 10;
    // Points become pixels at 96 per inch, rounded down: 10 points give 960 / 72 = 13.
    return std::min(points * 96 / 72, 28);
}

int32_t PrintBaseFontSize(int32_t sizeIndex) {
    const int32_t points = sizeIndex >= 0 && sizeIndex <= 6 ? PrintPoints[sizeIndex] : 9;
    return std::min(points * 96 / 72, 28);
}

int32_t SetupFonts(TLayoutState& s, int32_t baseFontSize) {
    s.BaseFontSize = std::clamp(baseFontSize, 6, 28);
    // The font must be selected before measuring, since TextHeight answers for the current one. A
    // height of 16 gives a line step of 16 * 3 / 4 + 1 = 13.
    SelectBoxFont(s, s.BaseFontSize, 0);
    s.LineHeight = s.Surface->TextHeight("Hg");
    return s.LineHeight * 3 / 4 + 1;
}

void DrawString(TLayoutState& s, TPen& pen, const std::string& text) {
    if (text.empty()) return;
    s.Surface->DrawText(pen.X, pen.Y, text);
    pen.X += s.Surface->TextWidth(text);
    pen.MaxX = std::max(pen.MaxX, pen.X);
}

void DrawUnderScoreString(TLayoutState& s, TPen& pen, const std::string& source, int32_t size, bool breakSeparators,
                          bool subGreek2, bool subGreek, int32_t kind, int32_t style) {
    const int32_t startX = pen.X;
    if (!s.ShowSubscripts) {
        DrawString(s, pen, source);
        return;
    }
    const int32_t ux = s.UnitX, uy = s.UnitY;
    const int32_t symbol = platform::tsSymbol;
    std::string text = source;
    bool subscript = false, raised = false;
    int32_t raisedX = 0;
    std::string run;
    // Characters of one font and height collect in run; it has to be drawn before the pen or font
    // changes, or they would take the new position or face.
    const auto flush = [&] {
        DrawString(s, pen, run);
        run.clear();
    };
    const auto font = [&](int32_t sz, int32_t st) {
        flush();
        SelectBoxFont(s, sz, st);
    };
    const bool capitalFirst = !text.empty() && text[0] >= 'A' && text[0] <= 'Z';
    // Only a Greek base name is in the Symbol face: what follows it is plain.
    const int32_t after = style == symbol ? 0 : style;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == SuperscriptStart) {
            font(size - 2, style);
            // SuperscriptEnd adds the same amount back, so both need the same size: for 13 and
            // UnitY 1 the shift is 13 / 2 - 4 = 2 pixels.
            pen.Y -= (size / 2 - 4) * uy;
        } else if (c == SuperscriptEnd) {
            flush();
            pen.Y += (size / 2 - 4) * uy;
            font(size, style);
            subscript = false;
        } else if (c == BracketSubscriptStart) {
            font(size - 2, style);
            pen.Y += (size / 2 - 2) * uy;
        } else if (c == BracketSubscriptEnd) {
            flush();
            pen.Y -= (size / 2 - 2) * uy;
            font(size, style);
            subscript = false;
        } else if ((c == '*' || c == '+' || c == '-' || c == '/') && breakSeparators && subscript) {
            // With BreakSeparators an operator ends the subscript, so "X_1+2" shows "+2" in full
            // size after the subscript 1.
            flush();
            pen.Y -= (size / 2 - 1) * uy;
            subscript = false;
            font(size, style);
            run += c;
        } else if ((c == 'E' || c == 'e') && kind == bkPowerOfTen) {
            // The letter E becomes "x10" and the rest is a smaller raised exponent: "1.5E6" reads
            // 1.5 x 10 with a high 6. The pen is not lowered again here; DrawFormattedEqn sets it
            // anew for the next box.
            font(size - 2, style);
            pen.X += 3 * ux;
            pen.Y += uy;
            DrawString(s, pen, "x");
            pen.X += 3 * ux;
            pen.Y -= uy;
            font(size, style);
            DrawString(s, pen, "10");
            font(size - 3, style);
            pen.X += 2 * ux;
            pen.Y += (3 - size / 2) * uy;
        } else if (c == '[' && subscript) {
            // Takes back the drop made at '_', so the bracket stands at base height in the smaller
            // plain font.
            font(size - 2, 0);
            pen.X += ux;
            pen.Y -= s.LineHeight / 3;
            run += c;
        } else if (c == '\\' && next == '_') {
            // An accent spans from startX to the pen, so pending text is drawn first to bring
            // pen.X to the end of the name. The extra step of i skips the code's second character.
            flush();
            ++i;
            const int32_t y = pen.Y + (capitalFirst ? 0 : 1);
            s.Surface->DrawLine(startX, y, pen.X, y);
        } else if (c == '\\' && next == '^') {
            flush();
            ++i;
            const int32_t y = pen.Y - 1 + (capitalFirst ? 0 : 1);
            int32_t d = pen.X - startX;
            if (d % 2 == 0) ++d;
            const int32_t top = y - s.Surface->TextHeight("gh") / 5;
            s.Surface->DrawLine(startX, y, startX + d / 2, top);
            s.Surface->DrawLine(startX + d / 2, top, pen.X, y + 1);
        } else if (c == '\\' && next == '.') {
            flush();
            ++i;
            // The dot is centred over the text drawn so far, its radius growing with resolution: 1
            // pixel at 96 dots per inch, 3 at 300.
            s.Surface->FillCircle((startX + pen.X) / 2, pen.Y, std::max(s.Surface->DotsPerInch() / 96, 1));
        } else if (c == '_') {
            flush();
            // A subscript after a raised part goes back to where that part began, so the two stand
            // one above the other instead of side by side.
            if (raised) {
                pen.X = raisedX;
                pen.Y += s.LineHeight / 3;
                raised = false;
            }
            if (subscript) {
                // A further '_' inside a subscript starts another index: "X_1_2" shows 1 and 2
                // with the list separator between them. The separator joins run before the font
                // change, so it takes the previous index's font.
                run += s.ListSeparator;
                font(size - 2, subGreek2 ? symbol : after);
            } else if (next == '@') {
                // After "_@" the rest is tried as a Greek name. If it is one, it is drawn whole in
                // the Symbol face, without reading codes in it, and the loop ends; otherwise only
                // the '@' is skipped and reading goes on in full size.
                std::string rest = text.substr(i + 2);
                bool greek = false;
                MakeGreekDisplayName(rest, 30, greek);
                if (greek) {
                    font(size, symbol);
                    DrawString(s, pen, rest);
                    font(size, after);
                    break;
                }
                font(size, after);
                i += 1;
            } else {
                font(size - 2, subGreek ? symbol : after);
                pen.X += ux;
                pen.Y += s.LineHeight / 3;
                subscript = true;
            }
        } else if (c == '|') {
            font(size - 2, 0);
            pen.X += ux;
            pen.Y -= s.LineHeight / 3;
            raised = true;
            // Kept for a '_' that may follow, which returns the pen to this x.
            raisedX = pen.X;
        } else if (c == EnDash) {
            flush();
            pen.X += ux;
            run += c;
            flush();
            pen.X += ux;
        } else if (c == SubscriptEnd) {
            flush();
            font(size, style);
            pen.Y -= s.LineHeight / 3;
            subscript = false;
        } else if (c == SymbolInfinityChar) {
            font(size, symbol);
            run += c;
        } else {
            run += c;
        }
    }
    flush();
}

void DrawFuncName(TLayoutState& s, TPen& pen, const std::string& name, int32_t style) {
    std::string text = name;
    if (s.ShowSubscripts) {
        // Index brackets are rewritten as subscript codes: "X[1]" becomes "X_1" followed by
        // BracketSubscriptEnd.
        std::replace(text.begin(), text.end(), '[', '_');
        const std::size_t close = text.find(']');
        if (close != std::string::npos) text[close] = BracketSubscriptEnd;
    }
    SelectBoxFont(s, s.BaseFontSize, style);
    const int32_t y = pen.Y;
    DrawUnderScoreString(s, pen, text, s.BaseFontSize, false, false, false, bkText, style);
    // A subscript that runs to the end of the name leaves the pen low; without this the next name
    // on the header line would sit lower.
    if (text.find('_') != std::string::npos) pen.Y = y;
    SelectBoxFont(s, s.BaseFontSize, 0);
}

// The pen is set afresh for each box, so shifts left over from one never reach the next. n lives
// with the caller, so a list drawn in several parts keeps its bracket nesting.
void DrawFormattedEqn(TLayoutState& s, TPen& pen, const TBoxList& list, int32_t x0, int32_t y0, int32_t& n) {
    const int32_t ux = s.UnitX, uy = s.UnitY;
    for (const TFormatBox& b : list) {
        pen.X = x0 + b.Rect.Left;
        pen.Y = y0 + b.Rect.Top;
        switch (b.Kind) {
            case bkPowerOfTen:
                pen.Y += 2 * uy;
                [[fallthrough]];
            case bkText:
            case bkOperator:
                if (b.Size > 0) {
                    SelectBoxFont(s, b.Size, b.Style);
                    DrawUnderScoreString(s, pen, b.Text, b.Size, b.BreakSeparators, b.SubGreek2, b.SubGreek, b.Kind,
                                         b.Style);
                }
                break;
            case bkBar:
            case bkAxisBar:
                // LineToSK adds its own offset: with LineHeight 16 and UnitY 1 the bar lies at Top
                // - 3 + 12 = Top + 9.
                pen.Y -= 3 * uy;
                LineToSK(s, pen, b.Width, 0);
                break;
            case bkRoot: {
                // Drawn from the top right corner: left along the top, down the long stroke, up
                // the short one, then the tick. For a height of 24 the corners lie 12, 6, 2 and -1
                // pixels from Left.
                const int32_t d = b.Rect.Bottom - b.Rect.Top;
                pen.X += b.Rect.Right - b.Rect.Left;
                pen.Y += 4 * uy - s.LineHeight;
                LineToSK(s, pen, b.Rect.Left + d / 2 - b.Rect.Right, 0);
                LineToSK(s, pen, -d / 4, d);
                LineToSK(s, pen, -d / 6, -d / 2);
                LineToSK(s, pen, -d / 8, d / 8);
                break;
            }
            case bkLeftBracket:
            case bkLeftBracket2:
                // Counted before drawing, so from 0 the outermost pair is 1 and square, the pair
                // inside it 2 and round.
                ++n;
                if (n % 2 == 1) {
                    pen.X += 4 * ux;
                    pen.Y += 5 * uy - s.LineHeight;
                    LineToSK(s, pen, -3 * ux, 0);
                    LineToSK(s, pen, 0, b.Height);
                    LineToSK(s, pen, 3 * ux, 0);
                } else {
                    s.Surface->DrawHalfEllipse(x0 + b.Rect.Left + 2 * ux, y0 + b.Rect.Top, x0 + b.Rect.Right + 2 * ux,
                                               y0 + b.Rect.Bottom, true);
                }
                break;
            case bkRightBracket:
            case bkRightBracket2:
                if (n % 2 == 1) {
                    pen.X += ux;
                    pen.Y += 5 * uy - s.LineHeight;
                    LineToSK(s, pen, 3 * ux, 0);
                    LineToSK(s, pen, 0, b.Height);
                    LineToSK(s, pen, -3 * ux, 0);
                } else {
                    s.Surface->DrawHalfEllipse(x0 + b.Rect.Left - ux, y0 + b.Rect.Top, x0 + b.Rect.Right - ux,
                                               y0 + b.Rect.Bottom, false);
                }
                // Lowered only after drawing, so a right bracket tests the same number as its left
                // one and gets the same shape.
                --n;
                break;
            case bkAbsBar:
                pen.X += 3 * ux;
                pen.Y += 2 * uy - s.LineHeight;
                LineToSK(s, pen, 0, b.Height);
                break;
            case bkIntegral:
                SelectBoxFont(s, b.Size, platform::tsSymbol);
                pen.Y -= 2 * uy;
                DrawString(s, pen, std::string(1, static_cast<char>(242)));
                break;
            case bkSum:
            case bkProduct:
                SelectBoxFont(s, b.Size, platform::tsSymbol);
                // In the Symbol face the letters S and P show as capital sigma and pi.
                DrawString(s, pen, b.Kind == bkSum ? "S" : "P");
                break;
            case bkPi:
                SelectBoxFont(s, b.Size, platform::tsSymbol);
                pen.Y -= uy;
                DrawString(s, pen, "p");
                break;
            default: break;
        }
    }
}

}  // namespace qel
