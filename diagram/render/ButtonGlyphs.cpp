/*
 * Picks a button's picture from its kind and glyph fields and draws it with plain shapes on a
 * 16-pixel square. Choosing and drawing are separate steps joined only by the glyph value, so a
 * caller can test for no picture before it reserves space. Drawing changes the surface's pen,
 * brush, font and text settings as it goes.
 */
#include "diagram/render/ButtonGlyphs.h"

#include <vector>

namespace qel::diagram {

namespace {

constexpr uint32_t Black = 0x000000, White = 0xFFFFFF, Silver = 0xC0C0C0, Grey = 0x808080;
constexpr uint32_t Navy = 0x000080, Blue = 0x0000FF, Red = 0xFF0000, Screen = 0xB0E0B0, Yellow = 0xFFFF80;

}  // namespace

TButtonGlyph CalculateGlyph(const TFormButton& b) { return b.GlyphEmpty ? TButtonGlyph::None : TButtonGlyph::Calculate; }

TButtonGlyph HelpGlyph(const TFormButton& b) { return b.GlyphEmpty ? TButtonGlyph::None : TButtonGlyph::Help; }

// The order of the tests matters: a Print button gets its printer even with index 0, while the
// other kinds need a positive index. A plot button ignores which positive index it has; for the
// rest 24 gives the printer and, say, 7 the arrow.
TButtonGlyph ButtonGlyph(const TPlotButton& b) {
    if (b.ButtonKind == ButtonPrint) return TButtonGlyph::Print;
    if (b.GlyphIndex <= 0) return TButtonGlyph::None;
    if (b.ButtonKind == ButtonPlot) return TButtonGlyph::Plot;
    return b.GlyphIndex == PrintGlyphIndex ? TButtonGlyph::Print : TButtonGlyph::Link;
}

void DrawButtonGlyph(platform::DrawingSurface& s, TButtonGlyph glyph, int32_t x, int32_t y) {
    auto box = [&](int32_t l, int32_t t, int32_t r, int32_t b, uint32_t fill) {
        s.SetPen(Black, 1, platform::PenStyle::Solid);
        s.SetBrush(fill, platform::BrushStyle::Solid);
        s.DrawRectangle(x + l, y + t, x + r, y + b);
    };
    auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
        s.SetPen(colour, 1, platform::PenStyle::Solid);
        s.DrawLine(x + x1, y + y1, x + x2, y + y2);
    };
    switch (glyph) {
        // Returns at once, so the surface keeps its brush as well.
        case TButtonGlyph::None: return;
        case TButtonGlyph::Calculate:
            box(2, 0, 14, 16, Silver);
            box(4, 2, 12, 6, Screen);
            // Keys are 2 pixels wide at steps of 3: the columns start at 4, 7 and 10, the rows at
            // 7, 10 and 13.
            for (int32_t row = 0; row < 3; ++row)
                for (int32_t col = 0; col < 3; ++col) box(4 + 3 * col, 7 + 3 * row, 6 + 3 * col, 9 + 3 * row, White);
            break;
        case TButtonGlyph::Help: {
            s.SetPen(Navy, 1, platform::PenStyle::Solid);
            s.SetBrush(Yellow, platform::BrushStyle::Solid);
            s.DrawEllipse(x, y, x + 16, y + 16);
            platform::FontRequest font;
            font.Face = "Arial";
            font.HeightPixels = 13;
            font.StyleBits = 1;
            s.SelectFont(font);
            s.SetColor(Navy);
            s.SetTextOpaque(false);
            // Half the measured size is taken from the square's middle: a mark 7 wide and 14 high
            // starts at (x + 5, y + 1).
            s.DrawText(x + 8 - s.TextWidth("?") / 2, y + 8 - s.TextHeight("?") / 2, "?");
            break;
        }
        case TButtonGlyph::Plot:
            box(0, 0, 16, 16, White);
            line(3, 2, 3, 13, Black);
            line(3, 13, 14, 13, Black);
            s.SetPen(Red, 1, platform::PenStyle::Solid);
            s.DrawPolyline({{x + 4, y + 11}, {x + 7, y + 7}, {x + 10, y + 8}, {x + 13, y + 3}});
            break;
        case TButtonGlyph::Link:
            line(1, 8, 10, 8, Blue);
            line(1, 7, 10, 7, Blue);
            s.SetPen(Blue, 1, platform::PenStyle::Solid);
            s.SetBrush(Blue, platform::BrushStyle::Solid);
            s.DrawPolygon({{x + 9, y + 2}, {x + 15, y + 8}, {x + 9, y + 13}});
            break;
        case TButtonGlyph::Print:
            box(4, 1, 12, 7, White);
            // The grey body covers the foot of the upper sheet, and the lower sheet then covers
            // part of the body, so these boxes must stay in this order.
            box(1, 6, 15, 12, Grey);
            box(4, 10, 12, 15, White);
            line(5, 12, 11, 12, Black);
            break;
    }
    // Later drawing starts from a solid white brush; the pen is left as the glyph set it.
    s.SetBrush(White, platform::BrushStyle::Solid);
}

}  // namespace qel::diagram
