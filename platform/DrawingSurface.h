// Our layer in place of a device context for drawing mathematics: text runs in a
// face, size and style, lines, elliptic arcs and filled circles, in device pixels,
// with text measurement. The screen, the printer, a PDF file and a copied picture
// stand behind it; tests use the recording surface with fixed metrics.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel::platform {

// Style codes of a text run: 0 plain, 1 bold, 2 italic, 4 underlined, 5 the Symbol
// face (its code points show Greek and mathematical characters).
enum TextStyleCode : int32_t { tsPlain = 0, tsBold = 1, tsItalic = 2, tsUnderline = 4, tsSymbol = 5 };

// A point of a polyline or polygon, in device pixels.
struct SurfacePoint {
    int32_t X = 0, Y = 0;
    bool operator==(const SurfacePoint&) const = default;
};

// How a pen draws a line: a plain line, dots or dashes of the device's own pattern.
enum class PenStyle : int32_t { Solid = 0, Dot = 1, Dash = 2 };
// How shapes are filled: solid, the four hatches, or not at all.
enum class BrushStyle : int32_t { Solid = 0, DiagonalCross, BackDiagonal, ForwardDiagonal, Cross, Hollow, Vertical, Horizontal };

// A font by face name, character height in pixels, style bits (1 bold, 2 italic,
// 4 underline) and the angle of the text line in degrees, counter-clockwise.
struct FontRequest {
    std::string Face = "Arial";
    int32_t HeightPixels = 13;
    int32_t StyleBits = 0;
    int32_t AngleDegrees = 0;
    bool operator==(const FontRequest&) const = default;
};

// Where a drawing given in a window's pixels lands on a device: the window's point
// (x, y) at (OriginX + Scale x, OriginY + Scale y), with every length, font and pen
// Scale times its size in the window. A page or a copied bitmap gets the window's own
// drawing this way, only larger.
struct SurfaceFrame {
    double OriginX = 0, OriginY = 0, Scale = 1;
    bool operator==(const SurfaceFrame&) const = default;
};

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;
    // Selects the font of a size in pixels and a style code for the next text.
    virtual void SetFont(int32_t sizePixels, int32_t style) = 0;
    // Width and height of a Windows-1252 text in the current font.
    virtual int32_t TextWidth(const std::string& text) = 0;
    virtual int32_t TextHeight(const std::string& text) = 0;
    virtual void SetColor(uint32_t rgb) = 0;
    // The text's top-left corner at (x, y).
    virtual void DrawText(int32_t x, int32_t y, const std::string& text) = 0;
    virtual void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    // Half of the ellipse inside the rectangle: the left half (top to bottom through
    // the left) or the right half.
    virtual void DrawHalfEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom, bool leftHalf) = 0;
    virtual void FillCircle(int32_t cx, int32_t cy, int32_t radius) = 0;
    // The selection mark: the rectangle shown inverted.
    virtual void InvertRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    // Pixels per inch of the device (96 on a plain screen).
    virtual int32_t DotsPerInch() { return 96; }

    // The operations of charts. Each has a plain fallback in terms of the ones above,
    // so a surface that draws only mathematics still shows a chart in outline.
    // A font of any face, height, style and angle; a turned text is drawn about its
    // top-left corner, which DrawText places.
    virtual void SelectFont(const FontRequest& font);
    virtual void SetPen(uint32_t rgb, int32_t width, PenStyle style);
    // The fill of polygons, ellipses and rectangles.
    virtual void SetBrush(uint32_t, BrushStyle) {}
    // Texts drawn on a white box of their own size, or on what lies beneath.
    virtual void SetTextOpaque(bool) {}
    virtual void DrawPolyline(const std::vector<SurfacePoint>& points);
    // Outlined with the pen and filled with the brush.
    virtual void DrawPolygon(const std::vector<SurfacePoint>& points);
    virtual void DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom);
    virtual void DrawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // A rectangle whose corners are quarters of a corner x corner ellipse.
    virtual void DrawRoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t corner);
    // Fills without an outline.
    virtual void FillRect(int32_t, int32_t, int32_t, int32_t, uint32_t) {}
    // Nothing is drawn outside the rectangle until ResetClip.
    virtual void SetClipRect(int32_t, int32_t, int32_t, int32_t) {}
    virtual void ResetClip() {}
    // A bitmap of width x height pixels (0xRRGGBB, rows from the top) stretched over
    // the rectangle; a surface without images draws nothing.
    virtual void DrawBitmap(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const std::vector<uint32_t>&) {}
};

// Half an ellipse and a filled circle as short lines, for surfaces that draw lines only.
void DrawHalfEllipseAsLines(DrawingSurface& surface, int32_t left, int32_t top, int32_t right, int32_t bottom,
                            bool leftHalf);
void FillCircleAsLines(DrawingSurface& surface, int32_t cx, int32_t cy, int32_t radius);

}  // namespace qel::platform
