// A drawing surface that writes an SVG picture of what is drawn; text is measured by
// another surface (the device the picture stands for).
#pragma once
#include <string>
#include "platform/DrawingSurface.h"

namespace qel::platform {

class SvgSurface : public DrawingSurface {
public:
    SvgSurface(DrawingSurface& measurer, int32_t width, int32_t height);
    void SetFont(int32_t sizePixels, int32_t style) override;
    int32_t TextWidth(const std::string& text) override { return measurer_.TextWidth(text); }
    int32_t TextHeight(const std::string& text) override { return measurer_.TextHeight(text); }
    void SetColor(uint32_t rgb) override;
    void DrawText(int32_t x, int32_t y, const std::string& text) override;
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void DrawHalfEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom, bool leftHalf) override;
    void FillCircle(int32_t cx, int32_t cy, int32_t radius) override;
    // A picture shows no selection.
    void InvertRect(int32_t, int32_t, int32_t, int32_t) override {}
    // The whole document, UTF-8.
    std::string Document() const;

private:
    DrawingSurface& measurer_;
    int32_t width_, height_;
    int32_t size_ = 13, style_ = 0;
    std::string colour_ = "#000000";
    std::string body_;
};

// The UTF-8 text of a Windows-1252 text; in the Symbol face the letters stand for
// Greek and mathematical characters.
std::string ShownUtf8(const std::string& text, bool symbolFace);

}  // namespace qel::platform
