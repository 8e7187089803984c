/*
 * Turns drawing calls into QPainter calls, keeping font, metrics, colour, text angle and
 * background between them. Setters change that state and the painter's pen, brush or font; drawing
 * methods use whatever was set last. Text is converted by Shown() both for measuring and for
 * drawing, so the two agree. The painter is borrowed and must stay active for the surface's life.
 * The frame variant adds a move and a scale, undone when it is destroyed.
 */
#include "platform/qt/QtDrawingSurface.h"

#include <algorithm>
#include <QImage>
#include "platform/qt/SymbolText.h"
#include "platform/qt/TextCodec.h"

namespace qel::platform {

QtDrawingSurface::QtDrawingSurface(QPainter& painter, int32_t dotsPerInch)
    : painter_(painter), font_("Arial"), metrics_(font_, painter.device()), dpi_(dotsPerInch) {
    SetFont(13, tsPlain);
    // Line width follows the device in whole pixels: 1 at 96 dots per inch, 6 at 600, and at least
    // 1 below that.
    painter_.setPen(QPen(colour_, std::max(1, dpi_ / 96)));
}

QtFrameSurface::QtFrameSurface(QPainter& painter, const SurfaceFrame& frame) : QtDrawingSurface(painter), framed_(painter) {
    framed_.save();
    // The move comes before the scale, so the origin itself is not scaled: with origin 100 and
    // scale 2, x = 10 lands at 120. A scale of 0 or less leaves sizes alone.
    framed_.translate(frame.OriginX, frame.OriginY);
    if (frame.Scale > 0) framed_.scale(frame.Scale, frame.Scale);
    // Hatched fills grow with the drawing, as the window shows them.
    framed_.setRenderHint(QPainter::NonCosmeticBrushPatterns);
}

QtFrameSurface::~QtFrameSurface() { framed_.restore(); }

namespace {

// Takes 0xRRGGBB and ignores the top byte: 0x80FF00 gives red 128, green 255, blue 0.
QColor FromRgb(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

QPolygon ToPolygon(const std::vector<SurfacePoint>& points) {
    QPolygon polygon;
    polygon.reserve(static_cast<int>(points.size()));
    for (const SurfacePoint& p : points) polygon << QPoint(p.X, p.Y);
    return polygon;
}

}  // namespace

// The style is one value, not a set of bits, so styles do not combine. The size is held to 6 to 28
// before scaling: 13 at 600 dots per inch gives 81 pixels. A text angle left by SelectFont is
// cleared.
void QtDrawingSurface::SetFont(int32_t sizePixels, int32_t style) {
    angle_ = 0;
    font_ = QFont("Arial");
    font_.setPixelSize(std::max(1, std::clamp(sizePixels, 6, 28) * dpi_ / 96));
    symbol_ = style == tsSymbol;
    font_.setBold(style == tsBold);
    font_.setItalic(style == tsItalic);
    font_.setUnderline(style == tsUnderline);
    painter_.setFont(font_);
    // The metrics must be remade with each font change, or widths would belong to the former font.
    metrics_ = QFontMetrics(font_, painter_.device());
}

QString QtDrawingSurface::Shown(const std::string& text) const {
    return symbol_ ? SymbolText(text) : FromWindows1252(text);
}

int32_t QtDrawingSurface::TextWidth(const std::string& text) {
    return metrics_.horizontalAdvance(Shown(text));
}

// The height is that of the font's line, the same for any text, even an empty one.
int32_t QtDrawingSurface::TextHeight(const std::string&) { return metrics_.height(); }

void QtDrawingSurface::SetColor(uint32_t rgb) {
    colour_ = FromRgb(rgb);
    // This also replaces a width or dash style set by SetPen.
    painter_.setPen(QPen(colour_, std::max(1, dpi_ / 96)));
}

void QtDrawingSurface::DrawText(int32_t x, int32_t y, const std::string& text) {
    painter_.setFont(font_);
    const QString shown = Shown(text);
    if (opaque_ && angle_ == 0)
        painter_.fillRect(QRect(x, y, metrics_.horizontalAdvance(shown), metrics_.height()), Qt::white);
    if (angle_ == 0) {
        // y is the top of the text, while Qt draws from the baseline, so the ascent is added.
        painter_.drawText(QPoint(x, y + metrics_.ascent()), shown);
        return;
    }
    // A turned text turns about its top-left corner.
    painter_.save();
    painter_.translate(x, y);
    // Qt turns clockwise for positive angles, so the sign is reversed: 90 makes the text read
    // upwards.
    painter_.rotate(-angle_);
    if (opaque_) painter_.fillRect(QRect(0, 0, metrics_.horizontalAdvance(shown), metrics_.height()), Qt::white);
    painter_.drawText(QPoint(0, metrics_.ascent()), shown);
    painter_.restore();
}

// Unlike SetFont, the height is already in device pixels and is not scaled by dpi_. Style bits 1,
// 2 and 4 combine, so 3 is bold italic; the Symbol face ignores them.
void QtDrawingSurface::SelectFont(const FontRequest& font) {
    font_ = QFont(QString::fromStdString(font.Face));
    font_.setPixelSize(std::clamp(font.HeightPixels, 1, 2000));
    symbol_ = font.Face == "Symbol";
    font_.setBold(!symbol_ && (font.StyleBits & 1));
    font_.setItalic(!symbol_ && (font.StyleBits & 2));
    font_.setUnderline(!symbol_ && (font.StyleBits & 4));
    // Symbol text is converted to Unicode letters by Shown(), so it needs an ordinary face.
    if (symbol_) font_.setFamily("Arial");
    angle_ = font.AngleDegrees;
    painter_.setFont(font_);
    metrics_ = QFontMetrics(font_, painter_.device());
}

void QtDrawingSurface::SetPen(uint32_t rgb, int32_t width, PenStyle style) {
    colour_ = FromRgb(rgb);
    // Width 0 is Qt's cosmetic pen, one pixel wide at any scale; a negative width becomes 0.
    QPen pen(colour_, std::max(0, width));
    pen.setStyle(style == PenStyle::Dot ? Qt::DotLine : style == PenStyle::Dash ? Qt::DashLine : Qt::SolidLine);
    painter_.setPen(pen);
}

void QtDrawingSurface::SetBrush(uint32_t rgb, BrushStyle style) {
    // A style without a case below fills solid.
    Qt::BrushStyle pattern = Qt::SolidPattern;
    switch (style) {
        case BrushStyle::Solid: pattern = Qt::SolidPattern; break;
        case BrushStyle::DiagonalCross: pattern = Qt::DiagCrossPattern; break;
        case BrushStyle::BackDiagonal: pattern = Qt::BDiagPattern; break;
        case BrushStyle::ForwardDiagonal: pattern = Qt::FDiagPattern; break;
        case BrushStyle::Cross: pattern = Qt::CrossPattern; break;
        case BrushStyle::Hollow: pattern = Qt::NoBrush; break;
        case BrushStyle::Vertical: pattern = Qt::VerPattern; break;
        case BrushStyle::Horizontal: pattern = Qt::HorPattern; break;
    }
    painter_.setBrush(QBrush(FromRgb(rgb), pattern));
}

void QtDrawingSurface::DrawPolyline(const std::vector<SurfacePoint>& points) {
    painter_.drawPolyline(ToPolygon(points));
}

void QtDrawingSurface::DrawPolygon(const std::vector<SurfacePoint>& points) {
    painter_.drawPolygon(ToPolygon(points));
}

void QtDrawingSurface::DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // A QRect made from two points includes both corners, so 1 is taken off: 10 to 20 makes it 10
    // wide, not 11.
    painter_.drawEllipse(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void QtDrawingSurface::DrawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    painter_.drawRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void QtDrawingSurface::DrawRoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t corner) {
    // Qt wants radii while corner is the full width of the rounding: 5 gives 2.5.
    const double r = corner / 2.0;
    painter_.drawRoundedRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), r, r);
}

void QtDrawingSurface::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t rgb) {
    painter_.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), FromRgb(rgb));
}

void QtDrawingSurface::SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    painter_.setClipRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

// Clipping goes off altogether, including a clip the painter had before SetClipRect.
void QtDrawingSurface::ResetClip() { painter_.setClipping(false); }

void QtDrawingSurface::DrawBitmap(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width,
                                  int32_t height, const std::vector<uint32_t>& pixels) {
    // Too few pixels draw nothing, and extra ones are ignored. The product is taken in size_t so
    // that large sizes do not overflow int32_t.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return;
    QImage image(width, height, QImage::Format_RGB32);
    for (int32_t y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Format_RGB32 expects the top byte to be 0xFF, whatever the caller's pixels hold there.
        for (int32_t x = 0; x < width; ++x) line[x] = 0xFF000000u | pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
    // A rectangle given right to left or bottom to top shows the bitmap mirrored.
    const bool flipX = right < left, flipY = bottom < top;
    // With left 50 and right 10 the image is flipped and then drawn over columns 10 to 49.
    if (flipX || flipY) image = image.mirrored(flipX, flipY);
    painter_.drawImage(QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                             QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1)),
                       image);
}

void QtDrawingSurface::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { painter_.drawLine(x1, y1, x2, y2); }

void QtDrawingSurface::DrawHalfEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom, bool leftHalf) {
    // Angles in 1/16 degree, counter-clockwise from three o'clock.
    painter_.drawArc(QRect(left, top, right - left, bottom - top), leftHalf ? 90 * 16 : -90 * 16, 180 * 16);
}

void QtDrawingSurface::FillCircle(int32_t cx, int32_t cy, int32_t radius) {
    painter_.save();
    // The fill takes the last colour from SetColor or SetPen, not the brush, which restore()
    // brings back. The current pen still draws the outline.
    painter_.setBrush(colour_);
    painter_.drawEllipse(QPoint(cx, cy), radius, radius);
    painter_.restore();
}

void QtDrawingSurface::InvertRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    painter_.save();
    // Difference with white gives 255 minus each channel, so 32 becomes 223; inverting the same
    // rectangle again restores it.
    painter_.setCompositionMode(QPainter::CompositionMode_Difference);
    painter_.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), Qt::white);
    painter_.restore();
}

}  // namespace qel::platform
