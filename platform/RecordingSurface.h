// A drawing surface that draws nothing and keeps every call, with fixed metrics, so
// that layout and drawing are checked without a display or installed fonts: a
// character is size / 2 pixels wide (at least 1), a text is size + 2 pixels high.
#pragma once
#include <string>
#include <vector>
#include "platform/DrawingSurface.h"

namespace qel::platform {

struct RecordedDrawing {
    enum class Kind { Text, Line, HalfEllipse, Circle, Invert, Polyline, Polygon, Ellipse, Rectangle, FillRect, Clip, Unclip, Bitmap } What = Kind::Text;
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // text: its corner; circle: centre and radius in X2
    std::string Text;
    int32_t Size = 0, Style = 0;             // the font of a text
    uint32_t Color = 0;
    bool LeftHalf = false;
    // Chart drawing: the points of a polyline or polygon (rectangles and ellipses use
    // X1..Y2, a fill its colour in Color), the pen and brush in force, and a text's
    // face, angle and background.
    std::vector<SurfacePoint> Points;
    int32_t PenWidth = 1;
    PenStyle Pen = PenStyle::Solid;
    uint32_t BrushColor = 0xFFFFFF;
    BrushStyle Brush = BrushStyle::Solid;
    std::string Face;
    int32_t Angle = 0;
    bool Opaque = false;
    int32_t Corner = 0;                      // a rectangle's corner ellipse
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
    void SelectFont(const FontRequest& font) override;
    void SetPen(uint32_t rgb, int32_t width, PenStyle style) override;
    void SetBrush(uint32_t rgb, BrushStyle style) override;
    void SetTextOpaque(bool opaque) override { state_.Opaque = opaque; }
    void DrawPolyline(const std::vector<SurfacePoint>& points) override;
    void DrawPolygon(const std::vector<SurfacePoint>& points) override;
    void DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void DrawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void DrawRoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t corner) override;
    void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t rgb) override;
    void SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void ResetClip() override;
    // Kept with the rectangle, the bitmap's size in Size (width) and Style (height),
    // and its first pixel in Color.
    void DrawBitmap(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width, int32_t height,
                    const std::vector<uint32_t>& pixels) override;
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
    // The pen, brush and text settings in force, copied into each drawing.
    RecordedDrawing state_;

    // A drawing of a kind with the pen and brush in force.
    RecordedDrawing& Add(RecordedDrawing::Kind kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
};

}  // namespace qel::platform
