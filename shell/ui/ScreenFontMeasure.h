// The screen fonts measured as the desktop draws them, in place of the estimated
// proportions that a program without a display goes by.
#pragma once
#include "core/settings/ScreenFonts.h"

namespace qel {

// The metrics of a screen font as drawn on the primary screen.
bool MeasureQtScreenFont(const TScreenFontDesc& font, TScreenFontMetrics& metrics);
// Puts MeasureQtScreenFont into the font-measuring hook and measures the normal
// screen font again with it.
void InstallQtScreenFontMeasure();

}  // namespace qel
