// The Formatted Equations window's part of a print job: the whole view drawn on the
// job's device at its resolution, item offsets scaled to it, lines wider than the
// page continued below.
#pragma once
#include "platform/DrawingSurface.h"
#include "platform/PrintDevice.h"

namespace qel {

class TPrintJob;

// A drawing surface on a print device: sizes given at 96 pixels per inch grow with
// the device's resolution; arcs and circles are drawn as short lines.
class PrintDeviceSurface : public platform::DrawingSurface {
public:
    PrintDeviceSurface(platform::PrintDevice& device, int32_t dotsPerInch) : device_(device), dpi_(dotsPerInch) {}
    void SetFont(int32_t sizePixels, int32_t style) override;
    int32_t TextWidth(const std::string& text) override { return device_.TextWidth(text); }
    int32_t TextHeight(const std::string&) override { return device_.Metrics().Height; }
    void SetColor(uint32_t rgb) override { device_.SetColor(rgb); }
    void DrawText(int32_t x, int32_t y, const std::string& text) override { device_.DrawText(x, y, text); }
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override { device_.DrawLine(x1, y1, x2, y2); }
    void DrawHalfEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom, bool leftHalf) override;
    void FillCircle(int32_t cx, int32_t cy, int32_t radius) override;
    void InvertRect(int32_t, int32_t, int32_t, int32_t) override {}
    int32_t DotsPerInch() override { return dpi_; }

private:
    platform::PrintDevice& device_;
    int32_t dpi_;
};

// Prints the view into the open job from its current line.
void PrintFormattedEquations(TPrintJob& job);

}  // namespace qel
