// The curve fit's view of a plot window: the window's curves and texts for the fit,
// and the hand-back that adds the fitted curve and its equation to the window.
#pragma once
#include <cstdint>
#include "tables/fit/CurveFitSource.h"

namespace qel {

class TPlotWindow;

// The curves of window n (1 to 10), each described by its Y and X names, and the
// hand-back that adds to that window (the document is then marked changed).
TCurveFitSource CurveFitSourceOf(int32_t windowNumber);

}  // namespace qel
