// Our layer in place of a device context for drawing mathematics: text runs in a
// face, size and style, lines, elliptic arcs and filled circles, in device pixels,
// with text measurement. The screen, the printer, a PDF file and a copied picture
// stand behind it; tests use the recording surface with fixed metrics.
#pragma once
#include <cstdint>
#include <string>

namespace qel::platform {

// Style codes of a text run: 0 plain, 1 bold, 2 italic, 4 underlined, 5 the Symbol
// face (its code points show Greek and mathematical characters).
enum TextStyleCode : int32_t { tsPlain = 0, tsBold = 1, tsItalic = 2, tsUnderline = 4, tsSymbol = 5 };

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
};

}  // namespace qel::platform
