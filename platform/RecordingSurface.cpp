/*
 * Turns each drawing call into one entry at the end of Drawings, in call order. The setters add no
 * entry: they only change the current font, colour, pen and brush, which later entries pick up. A
 * setting must therefore be made before the drawing it is meant for, and stays in force until it
 * is changed.
 */
#include "platform/RecordingSurface.h"

namespace qel::platform {

void RecordingSurface::SetFont(int32_t sizePixels, int32_t style) {
    size_ = sizePixels;
    style_ = style;
    // Face and angle exist only for SelectFont, so they are cleared here; otherwise text drawn
    // after this call would still be recorded as turned or in the earlier face.
    state_.Face.clear();
    state_.Angle = 0;
}

void RecordingSurface::SelectFont(const FontRequest& font) {
    size_ = font.HeightPixels;
    style_ = font.StyleBits;
    state_.Face = font.Face;
    state_.Angle = font.AngleDegrees;
}

void RecordingSurface::SetPen(uint32_t rgb, int32_t width, PenStyle style) {
    // The pen shares color_ with SetColor, so it also colours the texts and circles that follow.
    color_ = rgb;
    state_.PenWidth = width;
    state_.Pen = style;
}

void RecordingSurface::SetBrush(uint32_t rgb, BrushStyle style) {
    state_.BrushColor = rgb;
    state_.Brush = style;
}

RecordedDrawing& RecordingSurface::Add(RecordedDrawing::Kind kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Starts from a copy of state_, so later setter calls leave this entry unchanged. The returned
    // reference is good only until the next Add, which may move the vector's elements.
    RecordedDrawing& d = Drawings.emplace_back(state_);
    d.What = kind;
    d.X1 = x1;
    d.Y1 = y1;
    d.X2 = x2;
    d.Y2 = y2;
    d.Color = color_;
    return d;
}

void RecordingSurface::DrawPolyline(const std::vector<SurfacePoint>& points) {
    Add(RecordedDrawing::Kind::Polyline, 0, 0, 0, 0).Points = points;
}

void RecordingSurface::DrawPolygon(const std::vector<SurfacePoint>& points) {
    Add(RecordedDrawing::Kind::Polygon, 0, 0, 0, 0).Points = points;
}

void RecordingSurface::DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Add(RecordedDrawing::Kind::Ellipse, left, top, right, bottom);
}

void RecordingSurface::DrawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Add(RecordedDrawing::Kind::Rectangle, left, top, right, bottom);
}

void RecordingSurface::DrawRoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t corner) {
    Add(RecordedDrawing::Kind::Rectangle, left, top, right, bottom).Corner = corner;
}

void RecordingSurface::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t rgb) {
    // Replaces the current colour in this entry alone; color_ stays as it was.
    Add(RecordedDrawing::Kind::FillRect, left, top, right, bottom).Color = rgb;
}

void RecordingSurface::SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Add(RecordedDrawing::Kind::Clip, left, top, right, bottom);
}

void RecordingSurface::ResetClip() { Add(RecordedDrawing::Kind::Unclip, 0, 0, 0, 0); }

int32_t RecordingSurface::TextWidth(const std::string& text) {
    // Counts bytes, not glyphs: at size 13 a character is 13 / 2 = 6 wide, so "abc" gives 18.
    return static_cast<int32_t>(text.size()) * CharWidth(size_);
}

int32_t RecordingSurface::TextHeight(const std::string&) { return LineHeightOf(size_); }

void RecordingSurface::DrawText(int32_t x, int32_t y, const std::string& text) {
    RecordedDrawing& d = Add(RecordedDrawing::Kind::Text, x, y, 0, 0);
    d.Text = text;
    d.Size = size_;
    d.Style = style_;
}

void RecordingSurface::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Add(RecordedDrawing::Kind::Line, x1, y1, x2, y2);
}

void RecordingSurface::DrawHalfEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom, bool leftHalf) {
    Add(RecordedDrawing::Kind::HalfEllipse, left, top, right, bottom).LeftHalf = leftHalf;
}

void RecordingSurface::FillCircle(int32_t cx, int32_t cy, int32_t radius) {
    Add(RecordedDrawing::Kind::Circle, cx, cy, radius, 0);
}

void RecordingSurface::InvertRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Add(RecordedDrawing::Kind::Invert, left, top, right, bottom);
}

void RecordingSurface::DrawBitmap(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width,
                                  int32_t height, const std::vector<uint32_t>& pixels) {
    RecordedDrawing& d = Add(RecordedDrawing::Kind::Bitmap, left, top, right, bottom);
    d.Size = width;
    d.Style = height;
    // An empty pixel list is recorded as colour 0, since front() needs at least one element.
    d.Color = pixels.empty() ? 0 : pixels.front();
}

}  // namespace qel::platform
