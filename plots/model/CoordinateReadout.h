// The crosshair readout of a plot window: the plot coordinates under the mouse as the
// caption shows them while Ctrl is held ("X=... Y=...", "Y1=... Y2=..." when the
// right axis has a scale of its own, "Z=..." on a banded contour plot).
#pragma once
#include <cstdint>
#include <string>
#include "core/base/Types.h"
#include "plots/model/PlotWindowModel.h"

namespace qel {

// A coordinate's text: fixed with Trunc(5 - ln|axisMax| / 2.3025) decimals on a
// linear axis when |axisMax| > 1E-4 and that lies in 0..5, else exponential with 4
// digits (always on a log axis).
std::string ReadoutNumber(Extended value, Extended axisMax, bool logAxis);

// The caption for the point (plot coordinates, clamped to the plot area); empty when
// the window has no curves or a banded plot's value cannot be found there.
std::string ReadoutCaption(const TPlotWindow& window, int32_t x, int32_t y);

// The banded contour grid's value at plot values (x, y): the plane through the
// nearest node and its neighbours towards the point; false outside the grid.
bool BandedValueAt(const TPlotCurve& grid, Extended x, Extended y, Extended& z);

}  // namespace qel
