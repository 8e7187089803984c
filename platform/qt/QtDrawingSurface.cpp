#include "platform/qt/QtDrawingSurface.h"

#include <algorithm>
#include "platform/qt/SymbolText.h"
#include "platform/qt/TextCodec.h"

namespace qel::platform {

QtDrawingSurface::QtDrawingSurface(QPainter& painter, int32_t dotsPerInch)
    : painter_(painter), font_("Arial"), metrics_(font_, painter.device()), dpi_(dotsPerInch) {
    SetFont(13, tsPlain);
    painter_.setPen(QPen(colour_, std::max(1, dpi_ / 96)));
}

void QtDrawingSurface::SetFont(int32_t sizePixels, int32_t style) {
    font_ = QFont("Arial");
    font_.setPixelSize(std::max(1, std::clamp(sizePixels, 6, 28) * dpi_ / 96));
    symbol_ = style == tsSymbol;
    font_.setBold(style == tsBold);
    font_.setItalic(style == tsItalic);
    font_.setUnderline(style == tsUnderline);
    painter_.setFont(font_);
    metrics_ = QFontMetrics(font_, painter_.device());
}

QString QtDrawingSurface::Shown(const std::string& text) const {
    return symbol_ ? SymbolText(text) : FromWindows1252(text);
}

int32_t QtDrawingSurface::TextWidth(const std::string& text) {
    return metrics_.horizontalAdvance(Shown(text));
}

int32_t QtDrawingSurface::TextHeight(const std::string&) { return metrics_.height(); }

void QtDrawingSurface::SetColor(uint32_t rgb) {
    colour_ = QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    painter_.setPen(QPen(colour_, std::max(1, dpi_ / 96)));
}

void QtDrawingSurface::DrawText(int32_t x, int32_t y, const std::string& text) {
    painter_.setFont(font_);
    painter_.drawText(QPoint(x, y + metrics_.ascent()), Shown(text));
}

void QtDrawingSurface::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { painter_.drawLine(x1, y1, x2, y2); }

void QtDrawingSurface::DrawHalfEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom, bool leftHalf) {
    // Angles in 1/16 degree, counter-clockwise from three o'clock.
    painter_.drawArc(QRect(left, top, right - left, bottom - top), leftHalf ? 90 * 16 : -90 * 16, 180 * 16);
}

void QtDrawingSurface::FillCircle(int32_t cx, int32_t cy, int32_t radius) {
    painter_.save();
    painter_.setBrush(colour_);
    painter_.drawEllipse(QPoint(cx, cy), radius, radius);
    painter_.restore();
}

void QtDrawingSurface::InvertRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_Difference);
    painter_.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), Qt::white);
    painter_.restore();
}

}  // namespace qel::platform
