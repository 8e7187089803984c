/*
 * Turns palette, font and style codes into colours, names and sizes, and works out small drawings
 * as plain data for a caller to paint. The functions keep no state, so they can be called in any
 * order. Two helpers shape the numbers: RoundPixels makes whole pixels from scaled lengths, and
 * Clamp16 holds the edges of small rectangles in 16 bits. Codes outside the tables get a default
 * instead of an error.
 */
#include "core/base/DrawingHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "core/base/NumericHelpers.h"

namespace qel {

std::string ColorIndexToName(int32_t index) {
    static constexpr const char* Names[ColorNameCount] = {"Black", "Blue",   "Red",  "Green", "Purple", "Maroon",
                                                          "Yellow", "Lime",  "Olive", "Aqua", "Gray",   "Fuchsia",
                                                          "Navy",   "Teal",  "Silver", "ltGray", "White"};
    return index >= 1 && index < ColorNameCount ? Names[index] : "Black";
}

uint32_t ColorIndexToRGB(int32_t index) {
    switch (index) {
        case 1: return 0x0000FF;   // blue
        case 2: return 0xFF0000;   // red
        case 3: return 0x008000;   // green
        case 4: return 0x800080;   // purple
        case 5: return 0x800000;   // maroon
        case 6: return 0xFFFF00;   // yellow
        case 7: return 0x00FF00;   // lime
        case 8: return 0x808000;   // olive
        case 9: return 0x00FFFF;   // aqua
        case 10: return 0x808080;  // gray
        case 11: return 0xFF00FF;  // fuchsia
        case 12: return 0x000080;  // navy
        case 13: return 0x008080;  // teal
        case 14: return 0xC0C0C0;  // silver
        case 15: return 0xFF8040;  // orange
        case 16: return RGBWhite;
        default: return RGBBlack;
    }
}

std::string FontFaceName(int32_t code) {
    switch (code) {
        case 2: return "Times New Roman";
        case 3: return "Courier New";
        case 4:
        case 8: return "Symbol";
        case 5: return "Century SchoolBk";
        case 6: return "Bookman Old Style";
        case 7: return "MS Sans Serif";
        default: return "Arial";
    }
}

bool UsesSymbolFace(int32_t faceCode, int32_t styleCode) {
    return faceCode == SymbolFaceCode || styleCode == SymbolStyleCode;
}

int32_t FontPointsForSize(int32_t code) {
    switch (code) {
        case 1: return 8;
        case 3: return 10;
        case 4: return 11;
        case 5: return 12;
        case 6: return 14;
        default: return 9;
    }
}

int32_t FontHeightForSize(int32_t code, int32_t pixelsPerInch) {
    // The product is formed in Extended before the division, so the fraction lasts until the
    // rounding: code 3 at 96 pixels per inch gives 10 * 96 / 72 = 13.33, returned as -13.
    Extended pixels = static_cast<Extended>(FontPointsForSize(code)) * pixelsPerInch / 72;
    return -static_cast<int32_t>(RoundToWhole(pixels));
}

int32_t EncodeFontStyle(const TFontStyle& style) {
    return (style.Bold ? 1 : 0) | (style.Italic ? 2 : 0) | (style.Underline ? 4 : 0);
}

// Tests the three bits separately, so 5 gives bold and underline. Higher bits are ignored: 8 gives
// a plain style.
TFontStyle DecodeFontStyle(int32_t code) {
    TFontStyle style;
    style.Bold = (code & 1) != 0;
    style.Italic = (code & 2) != 0;
    style.Underline = (code & 4) != 0;
    return style;
}

namespace {

// Takes 64 bits so that a caller can add a 32-bit offset to an edge and have the true sum clamped,
// without overflow on the way.
int16_t Clamp16(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int32_t RoundPixels(double v) {
    return static_cast<int32_t>(std::lround(v));
}

}  // namespace

TIntRect SmallRectToRect(const TSmallRect& r) {
    return TIntRect{r.Left, r.Top, r.Right, r.Bottom};
}

TSmallRect RectToSmallRect(const TIntRect& r) {
    return TSmallRect{Clamp16(r.Left), Clamp16(r.Top), Clamp16(r.Right), Clamp16(r.Bottom)};
}

// Each edge is clamped by itself, so a rectangle pushed against the limit loses width: edges 32000
// and 32700 moved by 500 become 32500 and 32767.
void OffsetSmallRect(TSmallRect& r, int32_t dx, int32_t dy) {
    r.Left = Clamp16(static_cast<int64_t>(r.Left) + dx);
    r.Right = Clamp16(static_cast<int64_t>(r.Right) + dx);
    r.Top = Clamp16(static_cast<int64_t>(r.Top) + dy);
    r.Bottom = Clamp16(static_cast<int64_t>(r.Bottom) + dy);
}

void SetSmallRect(TSmallRect& r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    r = RectToSmallRect(TIntRect{left, top, right, bottom});
}

TArrowHead ComputeArrowHead(TPoint start, TPoint end, double size, double scale, int32_t style,
                            int32_t colorIndex) {
    TArrowHead head;
    head.LineRGB = ColorIndexToRGB(colorIndex);
    head.FillRGB = style == 2 ? RGBWhite : head.LineRGB;
    head.Center = end;
    if (style == 3) {
        head.Circle = true;
        head.Radius = RoundPixels(size * scale);
        return head;
    }
    // An unknown style returns with colours and centre set, but with neither circle nor polygon.
    if (style != 1 && style != 2 && style != 4) return head;

    // For a line from (0,0) to (100,0) with size 2 and scale 2, length is 12 and halfWidth 4,
    // which puts the back corners at (88,4) and (88,-4).
    const double length = RoundPixels(3 * size * scale);
    const double halfWidth = RoundPixels(size * scale);
    // Widened before subtracting, since the difference of two 32-bit coordinates may not fit in 32
    // bits.
    const double dx = static_cast<double>(end.X) - start.X;
    const double dy = static_cast<double>(end.Y) - start.Y;
    const double distance = std::hypot(dx, dy);
    // A line of no length has no direction: the head shrinks to its tip.
    const double ux = distance > 0 ? dx / distance : 0;
    const double uy = distance > 0 ? dy / distance : 0;
    // Steps d back from the tip along the unit direction (ux, uy) and side along its perpendicular
    // (-uy, ux). Rounding comes last, once per coordinate.
    auto back = [&](double d, double side) {
        return TPoint{RoundPixels(end.X - d * ux - side * uy), RoundPixels(end.Y - d * uy + side * ux)};
    };
    const TPoint left = back(length, halfWidth);
    const TPoint right = back(length, -halfWidth);
    if (style == 4) {
        // On a horizontal or vertical line the notch lies at half the length, 6 of 12 pixels; on a
        // slanted one at 0.7 of it, 8.4 before rounding.
        const bool axial = dx == 0 || dy == 0;
        const TPoint notch = back(axial ? length / 2 : 0.7 * length, 0);
        head.Polygon = {end, left, notch, right};
    } else {
        head.Polygon = {end, left, right};
    }
    return head;
}

bool IsCapitalCharacter(char c) {
    // A plain char may be signed, which would make codes from 0xC0 negative and fail the range
    // test. In Latin-1 that range holds accented capitals, except 0xD7, the multiplication sign.
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7);
}

TStroke OverbarStroke(bool capital, int32_t x, int32_t charWidth, int32_t y, double scale) {
    TStroke bar;
    bar.PenWidth = RoundPixels(scale / 2);
    const int32_t barY = capital ? y : y + RoundPixels(scale);
    // At scale 2 the least length is 10, so a character 6 wide at x 100 gets a bar from 98 to 108.
    const int32_t length = std::max(charWidth, RoundPixels(5 * scale));
    // A narrow character gets the minimum bar centred over it.
    const int32_t left = x - (length - charWidth) / 2;
    bar.From = {left, barY};
    bar.To = {left + length, barY};
    return bar;
}

std::vector<TStroke> HatStrokes(bool capital, int32_t x, int32_t charWidth, int32_t y, int32_t textHeight,
                                double scale) {
    const int32_t pen = RoundPixels(scale / 2);
    const int32_t baseY = capital ? y : y + RoundPixels(scale);
    // Both strokes share this point, so they join: a capital at x 10, y 50, 8 wide with text
    // height 20 has its apex at (14,46).
    const TPoint apex{x + charWidth / 2, baseY - textHeight / 5};
    return {TStroke{{x, baseY}, apex, pen}, TStroke{apex, {x + charWidth, baseY}, pen}};
}

TLineStyleSample DescribeLineStyleSample(int32_t style, const TIntRect& rect, int32_t state) {
    TLineStyleSample sample;
    sample.Y = (rect.Top + rect.Bottom) / 2;
    if (style == 0) {
        sample.ShowNoneText = true;
        sample.TextX = rect.Left + 10;
        return sample;
    }
    if (style < 0) return sample;
    sample.FillWhite = true;
    sample.FrameBlack = state == SampleFramedState;
    int32_t dash = 0, period = 0;
    switch (style) {
        case 1: sample.PenWidth = 1; break;
        case 3: sample.PenWidth = 2; break;
        case 2: sample.PenWidth = 1; dash = 5; period = 8; break;
        case 5: sample.PenWidth = 2; dash = 5; period = 8; break;
        case 4: sample.PenWidth = 1; dash = 12; period = 16; break;
        case 6: sample.PenWidth = 2; dash = 12; period = 16; break;
        // An unknown positive style keeps the fill and any frame, but PenWidth stays 0.
        default: return sample;
    }
    const int32_t x1 = rect.Left + 5;
    const int32_t x2 = rect.Right - 5;
    if (x2 <= x1) return sample;
    if (period == 0) {
        sample.Segments.push_back({x1, x2});
    } else {
        // The last dash is cut at x2: from 5 to 25 with dash 5 and period 8, the segments are
        // 5-10, 13-18 and 21-25.
        for (int32_t x = x1; x < x2; x += period) sample.Segments.push_back({x, std::min(x + dash, x2)});
    }
    return sample;
}

}  // namespace qel
