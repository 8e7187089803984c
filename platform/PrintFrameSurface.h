// A frame of a printed page for a print device that draws only texts and lines: the
// window's coordinates are mapped onto the page point by point, fonts asked at their
// window size times the frame's scale, measured texts given back in window pixels.
// Devices with a painter of their own scale the painter instead (QtPrintDevice).
#pragma once
#include "platform/DrawingSurface.h"
#include "platform/PrintDevice.h"

namespace qel::platform {

class PrintFrameSurface : public DrawingSurface {
public:
    PrintFrameSurface(PrintDevice& device, const SurfaceFrame& frame);
    void SetFont(int32_t sizePixels, int32_t style) override;
    void SelectFont(const FontRequest& font) override;
    int32_t TextWidth(const std::string& text) override;
    int32_t TextHeight(const std::string& text) override;
    void SetColor(uint32_t rgb) override { device_.SetColor(rgb); }
    void DrawText(int32_t x, int32_t y, const std::string& text) override;
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void DrawHalfEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom, bool leftHalf) override {
        DrawHalfEllipseAsLines(*this, left, top, right, bottom, leftHalf);
    }
    void FillCircle(int32_t cx, int32_t cy, int32_t radius) override { FillCircleAsLines(*this, cx, cy, radius); }
    void InvertRect(int32_t, int32_t, int32_t, int32_t) override {}

private:
    int32_t X(double x) const;
    int32_t Y(double y) const;
    int32_t Scaled(double pixels) const;
    PrintDevice& device_;
    SurfaceFrame frame_;
};

}  // namespace qel::platform
