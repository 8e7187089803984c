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

// The equation as the plot writes it: a blank on each side of its "=" and every
// minus between two terms as the dash (character 150), so that it reads
// "eta = 0.32206 + 1.0805E-05.P_high - 3.1032E-10.P_high^2" (dots, dash and power drawn).
std::string PlotEquationText(const std::string& equation);

// Adds the equation (in its plot form) as a legend entry of the new curve, and
// arranges the legend where no curve runs.
void PlaceEquationOnPlot(TPlotWindow& window, const std::string& equation, int16_t legendCurve,
                         const TPreferences& preferences);

}  // namespace qel
