// A drawing surface that draws nothing and keeps every call, with fixed metrics, so
// that layout and drawing are checked without a display or installed fonts: a
// character is size / 2 pixels wide (at least 1), a text is size + 2 pixels high.
#pragma once
#include <string>
#include <vector>
#include "platform/DrawingSurface.h"

namespace qel::platform {

struct RecordedDrawing {
    enum class Kind { Text, Line, HalfEllipse, Circle, Invert } What = Kind::Text;
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // text: its corner; circle: centre and radius in X2
    std::string Text;
    int32_t Size = 0, Style = 0;             // the font of a text
    uint32_t Color = 0;
    bool LeftHalf = false;
};

class RecordingSurface : public DrawingSurface {
public:
    void SetFont(int32_t sizePixels, int32_t style) override;
    int32_t TextWidth(const std::string& text) override;
    int32_t TextHeight(const std::string& text) override;
    void SetColor(uint32_t rgb) override { color_ = rgb; }
    void DrawText(int32_t x, int32_t y, const std::string& text) override;
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void DrawHalfEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom, bool leftHalf) override;
    void FillCircle(int32_t cx, int32_t cy, int32_t radius) override;
    void InvertRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    int32_t DotsPerInch() override { return dpi_; }
    void SetDotsPerInch(int32_t dpi) { dpi_ = dpi; }

    // Fixed metrics of a size.
    static int32_t CharWidth(int32_t sizePixels) { return sizePixels / 2 > 0 ? sizePixels / 2 : 1; }
    static int32_t LineHeightOf(int32_t sizePixels) { return sizePixels + 2; }

    std::vector<RecordedDrawing> Drawings;
    int32_t Size() const { return size_; }
    int32_t Style() const { return style_; }

private:
    int32_t size_ = 13;
    int32_t style_ = 0;
    uint32_t color_ = 0;
    int32_t dpi_ = 96;
};

}  // namespace qel::platform
