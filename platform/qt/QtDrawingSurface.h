// The drawing surface on a QPainter: the screen, a printer or PDF page, or a picture.
// Arial and the Symbol face's characters (shown as their Unicode letters).
#pragma once
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include "platform/DrawingSurface.h"

namespace qel::platform {

class QtDrawingSurface : public DrawingSurface {
public:
    // dotsPerInch scales the sizes (given at 96 pixels per inch) to the device.
    explicit QtDrawingSurface(QPainter& painter, int32_t dotsPerInch = 96);
    void SetFont(int32_t sizePixels, int32_t style) override;
    int32_t TextWidth(const std::string& text) override;
    int32_t TextHeight(const std::string& text) override;
    void SetColor(uint32_t rgb) override;
    void DrawText(int32_t x, int32_t y, const std::string& text) override;
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void DrawHalfEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom, bool leftHalf) override;
    void FillCircle(int32_t cx, int32_t cy, int32_t radius) override;
    void InvertRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    int32_t DotsPerInch() override { return dpi_; }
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
    void DrawBitmap(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width, int32_t height,
                    const std::vector<uint32_t>& pixels) override;

private:
    QString Shown(const std::string& text) const;

    QPainter& painter_;
    QFont font_;
    // The metrics of font_ on the device, made again only when the font changes: the
    // layout measures every box of every paint.
    QFontMetrics metrics_;
    bool symbol_ = false;
    int32_t dpi_;
    QColor colour_{Qt::black};
    // Chart text: the angle of the line of text and its background.
    int32_t angle_ = 0;
    bool opaque_ = false;
};

// The surface in a frame of the painter's device: for the surface's life the painter
// is moved and scaled so that a window's drawing lands in the frame, texts, pens and
// pictures scaled with it; then the painter is given back as it was.
class QtFrameSurface : public QtDrawingSurface {
public:
    QtFrameSurface(QPainter& painter, const SurfaceFrame& frame);
    ~QtFrameSurface() override;

private:
    QPainter& framed_;
};

}  // namespace qel::platform
