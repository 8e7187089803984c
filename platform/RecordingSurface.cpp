#include "platform/RecordingSurface.h"

namespace qel::platform {

void RecordingSurface::SetFont(int32_t sizePixels, int32_t style) {
    size_ = sizePixels;
    style_ = style;
}

int32_t RecordingSurface::TextWidth(const std::string& text) {
    return static_cast<int32_t>(text.size()) * CharWidth(size_);
}

int32_t RecordingSurface::TextHeight(const std::string&) { return LineHeightOf(size_); }

void RecordingSurface::DrawText(int32_t x, int32_t y, const std::string& text) {
    RecordedDrawing d;
    d.What = RecordedDrawing::Kind::Text;
    d.X1 = x;
    d.Y1 = y;
    d.Text = text;
    d.Size = size_;
    d.Style = style_;
    d.Color = color_;
    Drawings.push_back(d);
}

void RecordingSurface::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Drawings.push_back({RecordedDrawing::Kind::Line, x1, y1, x2, y2, {}, 0, 0, color_, false});
}

void RecordingSurface::DrawHalfEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom, bool leftHalf) {
    Drawings.push_back({RecordedDrawing::Kind::HalfEllipse, left, top, right, bottom, {}, 0, 0, color_, leftHalf});
}

void RecordingSurface::FillCircle(int32_t cx, int32_t cy, int32_t radius) {
    Drawings.push_back({RecordedDrawing::Kind::Circle, cx, cy, radius, 0, {}, 0, 0, color_, false});
}

void RecordingSurface::InvertRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Drawings.push_back({RecordedDrawing::Kind::Invert, left, top, right, bottom, {}, 0, 0, color_, false});
}

}  // namespace qel::platform
