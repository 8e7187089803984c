// A drawing surface that writes an SVG picture of what is drawn; text is measured by
// another surface (the device the picture stands for). Charts come out whole: turned
// texts turned about their corner, pens, fills, clipping.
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
    void SelectFont(const FontRequest& font) override;
    void SetPen(uint32_t rgb, int32_t width, PenStyle style) override;
    void SetBrush(uint32_t rgb, BrushStyle style) override;
    void SetTextOpaque(bool opaque) override { opaque_ = opaque; }
    void DrawPolyline(const std::vector<SurfacePoint>& points) override;
    void DrawPolygon(const std::vector<SurfacePoint>& points) override;
    void DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void DrawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void DrawRoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t corner) override;
    void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t rgb) override;
    void SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void ResetClip() override;
    // The whole document, UTF-8.
    std::string Document() const;

private:
    // The stroke of the pen in force, and the fill of the brush.
    std::string Stroke() const;
    std::string Fill();
    DrawingSurface& measurer_;
    int32_t width_, height_;
    int32_t size_ = 13, style_ = 0;
    // The font of SelectFont: face, style bits and the angle of the line of text.
    std::string face_ = "Arial";
    int32_t styleBits_ = 0, angle_ = 0;
    bool symbol_ = false, opaque_ = false;
    std::string colour_ = "#000000";
    int32_t penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
    std::string brush_ = "#FFFFFF";
    BrushStyle brushStyle_ = BrushStyle::Solid;
    std::string defs_, body_;
    int32_t clips_ = 0, patterns_ = 0;
    bool clipped_ = false;
};

// The UTF-8 text of a Windows-1252 text; in the Symbol face the letters stand for
// Greek and mathematical characters.
std::string ShownUtf8(const std::string& text, bool symbolFace);

}  // namespace qel::platform
