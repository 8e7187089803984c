// Measures texts as another surface would and draws nothing: where a window's texts
// end on a device is known before anything is drawn on it.
#pragma once
#include "platform/DrawingSurface.h"

namespace qel::platform {

class MeasuringSurface : public DrawingSurface {
public:
    explicit MeasuringSurface(DrawingSurface& metrics) : metrics_(metrics) {}
    void SetFont(int32_t sizePixels, int32_t style) override { metrics_.SetFont(sizePixels, style); }
    void SelectFont(const FontRequest& font) override { metrics_.SelectFont(font); }
    int32_t TextWidth(const std::string& text) override { return metrics_.TextWidth(text); }
    int32_t TextHeight(const std::string& text) override { return metrics_.TextHeight(text); }
    int32_t DotsPerInch() override { return metrics_.DotsPerInch(); }
    void SetColor(uint32_t) override {}
    void DrawText(int32_t, int32_t, const std::string&) override {}
    void DrawLine(int32_t, int32_t, int32_t, int32_t) override {}
    void DrawHalfEllipse(int32_t, int32_t, int32_t, int32_t, bool) override {}
    void FillCircle(int32_t, int32_t, int32_t) override {}
    void InvertRect(int32_t, int32_t, int32_t, int32_t) override {}

private:
    DrawingSurface& metrics_;
};

}  // namespace qel::platform
