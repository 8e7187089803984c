// The scales of a property diagram: round default line values, the scale of each
// axis (stored in every curve of the window) and the pixel of a data value.
#pragma once
#include <cstdint>
#include <vector>
#include "core/base/Types.h"
#include "plots/model/PlotCurve.h"
#include "plots/model/PlotTextItem.h"

namespace qel {

// x rounded down to n + 1 significant digits, and above 20 up to the next multiple
// of 5: (1, 123.456) 120, (2, 123.456) 125, (2, 1.234) 1.23, (1, 23) 25.
Extended RoundToNiceValue(int32_t n, Extended x);

// Scales axis (1 X, 2 Y) over the points of every curve (only the first on the
// psychrometric chart, whose temperature axis keeps exactly its data range). The
// last curve carries the settings; afterwards every curve has the axis limits and
// the last curve's intervals, label formats and digits of both axes.
void ScalePropAxis(std::vector<TPlotCurve>& curves, int32_t axis, bool psychrometric = false,
                   bool temperatureAxis = false);

// The window pixel of a data value on axis (1 X, 2 Y) by the last curve's scale and
// the plot area; clamped to -32766..32766.
int32_t PropToPixel(const TPlotCurve& scale, const TSmallRectArray& plotArea, int32_t axis, Extended value);

}  // namespace qel
