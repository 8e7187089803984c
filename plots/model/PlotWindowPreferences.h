// The plot settings of the preferences reach the windows that hold no plot: such a
// window takes the new plot area, scale-label fonts, border, grid and ticks, as a
// window made at start-up would; a window holding a plot keeps its own.
#pragma once
#include "plots/model/PlotWindowModel.h"

namespace qel {

void ApplyPlotPreferences(const TPreferences& preferences, TScreenSize screen = {});

}  // namespace qel
