#include "shell/ui/ScreenFontMeasure.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "platform/qt/FontFaces.h"

namespace qel {

bool MeasureQtScreenFont(const TScreenFontDesc& font, TScreenFontMetrics& metrics) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return false;
    // The described height is in pixels at 96 dots per inch, as the measuring side
    // scales the metrics to the screen itself.
    const int pixels = std::abs(font.Height) > 0 ? std::abs(font.Height) : 13;
    const QFontMetrics measured(platform::FaceFont(font.Face, pixels, font.Weight >= 700, font.Italic));
    metrics = TScreenFontMetrics{};
    metrics.AverageCharWidth = measured.averageCharWidth();
    metrics.Height = measured.height();
    metrics.ExternalLeading = std::max(0, measured.leading());
    // The room above the characters' em square within the cell height.
    metrics.InternalLeading = std::max(0, measured.height() - pixels);
    metrics.PixelsPerInch = static_cast<int32_t>(std::lround(screen->logicalDotsPerInch()));
    return metrics.AverageCharWidth > 0 && metrics.Height > 0;
}

void InstallQtScreenFontMeasure() {
    MeasureScreenFontHook = &MeasureQtScreenFont;
    MeasureScreenFont();
}

}  // namespace qel
