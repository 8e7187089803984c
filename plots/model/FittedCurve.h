// What a curve fit adds to a plot window: the fitted curve, drawn like the curve it
// was fitted to but red, without symbols and not updated from a table, and the
// equation as a text placed beside the plot area.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/Types.h"

namespace qel {

class TPlotWindow;
struct TPreferences;

// Appends the fitted curve of the window's curve at index chosen (0-based): a copy
// of it with table kind minus 1000 x the fit kind, the given points, colour 2, line
// style 1, no symbol. Returns the new curve's number, 0 when the curve does not exist.
int16_t AddFittedCurve(TPlotWindow& window, std::size_t chosen, int32_t fitKind, const std::vector<Extended>& x,
                       const std::vector<Extended>& y);

// Adds the equation as a text with the new curve as its legend curve, 30 pixels right
// of the plot area's left edge and at the first of the heights 12, 24, 36 ... below
// its top where no text of the window has its top-left corner.
void PlaceEquationOnPlot(TPlotWindow& window, const std::string& equation, int16_t legendCurve,
                         const TPreferences& preferences);

}  // namespace qel
