// Plot lines that follow their tables: a window's lines with automatic update take
// their points again from their table columns (blank rows skipped), and each axis
// with automatic scaling is fitted again to its data by the scale rule, the new
// scale being shared by the window's other lines. Runs when a plot window is
// activated, after the plot dialogs and after an overlay; never while printing.
#pragma once
#include "plots/model/PlotWindowModel.h"

namespace qel {

// Updates the window; true when anything changed, so that it is to be repainted.
// A line whose source column has gone ends the update of the whole window there,
// without a message: lines before it keep what they got, no axis is rescaled. An
// Integral-table line reads the values of its own run; the Integral table shows the
// run it showed before afterwards.
bool CheckHotWire(TPlotWindow& window);

// Copies the new scale of axis code 1 (X), 2 (left Y) or 3 (right Y) from the
// axis's source line to the window's other lines: X limits to every line after the
// first, Y limits and intervals to every line on the same side.
void CopyAxisScale(TPlotWindow& window, int32_t axisCode);

}  // namespace qel
