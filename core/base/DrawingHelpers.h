// The toolkit-free side of drawing: the colour palette, font tables, small
// rectangles and the geometry of arrow heads, accents and line-style samples. The
// windows turn these descriptions into drawing calls.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

// 0xRRGGBB of palette entry index (0 and unknown indices: black).
uint32_t ColorIndexToRGB(int32_t index);
inline constexpr uint32_t RGBBlack = 0x000000;
inline constexpr uint32_t RGBWhite = 0xFFFFFF;
// The name of a colour index in plot macro lines: Black, Blue, ... ltGray, White;
// "Black" outside 1..16.
std::string ColorIndexToName(int32_t index);
inline constexpr int32_t ColorNameCount = 17;

// Face name of a font face code ("Arial" for unknown codes).
std::string FontFaceName(int32_t code);
// The face code and style code that select the Symbol face.
inline constexpr int32_t SymbolFaceCode = 8;
inline constexpr int32_t SymbolStyleCode = 8;
bool UsesSymbolFace(int32_t faceCode, int32_t styleCode);
// Points of a size code (1: 8, 3: 10, 4: 11, 5: 12, 6: 14, other: 9).
int32_t FontPointsForSize(int32_t code);
// The negative character height in pixels of a size code: -round(points * ppi / 72).
int32_t FontHeightForSize(int32_t code, int32_t pixelsPerInch);

// Style codes: 1 bold, 2 italic, 3 bold italic, plus 4 for underline.
struct TFontStyle {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool operator==(const TFontStyle&) const = default;
};
int32_t EncodeFontStyle(const TFontStyle& style);
TFontStyle DecodeFontStyle(int32_t code);

struct TSmallRect {
    int16_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TSmallRect&) const = default;
};
struct TIntRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TIntRect&) const = default;
};
TIntRect SmallRectToRect(const TSmallRect& r);
// Coordinates outside the 16-bit range are held at its limits.
TSmallRect RectToSmallRect(const TIntRect& r);
void OffsetSmallRect(TSmallRect& r, int32_t dx, int32_t dy);
void SetSmallRect(TSmallRect& r, int32_t left, int32_t top, int32_t right, int32_t bottom);

struct TPoint {
    int32_t X = 0, Y = 0;
    bool operator==(const TPoint&) const = default;
};

// Arrow head styles: 1 filled triangle, 2 triangle filled white, 3 filled circle,
// 4 filled arrow with a notch; others draw nothing.
struct TArrowHead {
    std::vector<TPoint> Polygon;  // empty for a circle or nothing
    bool Circle = false;
    TPoint Center;                // the circle's centre (the end point)
    int32_t Radius = 0;
    uint32_t FillRGB = RGBBlack;  // the palette colour, or white for style 2
    uint32_t LineRGB = RGBBlack;  // outline in the palette colour
};
// The head sits at end and points along the line from start.
TArrowHead ComputeArrowHead(TPoint start, TPoint end, double size, double scale, int32_t style,
                            int32_t colorIndex);

// A line at height Y from X1 to X2 with the given pen width.
struct TStroke {
    TPoint From, To;
    int32_t PenWidth = 1;
};
// The bar over a character of width charWidth drawn at x; y is the bar's height
// over a capital (other characters get it round(scale) lower).
TStroke OverbarStroke(bool capital, int32_t x, int32_t charWidth, int32_t y, double scale);
// The two strokes of a "^" over the character; textHeight is the font's height.
std::vector<TStroke> HatStrokes(bool capital, int32_t x, int32_t charWidth, int32_t y, int32_t textHeight,
                                double scale);
// True for the characters that get their accent at the capital height.
bool IsCapitalCharacter(char c);

// What a line-style sample draws into rect.
struct TLineStyleSample {
    bool FillWhite = false;
    bool FrameBlack = false;
    bool ShowNoneText = false;      // "None" at TextX
    int32_t TextX = 0;
    int32_t PenWidth = 0;           // 0: no line
    std::vector<std::pair<int32_t, int32_t>> Segments;  // x ranges of the line at Y
    int32_t Y = 0;
};
inline constexpr int32_t SampleFramedState = 17;
TLineStyleSample DescribeLineStyleSample(int32_t style, const TIntRect& rect, int32_t state);

}  // namespace qel
