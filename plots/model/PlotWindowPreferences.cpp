/*
 * Assigns a freshly made window over each one without plot lines, so pointers got from PlotWindow
 * stay valid.
 */
#include "plots/model/PlotWindowPreferences.h"

namespace qel {

void ApplyPlotPreferences(const TPreferences& preferences, TScreenSize screen) {
    for (int32_t n = 1; n <= PlotWindowCount; ++n) {
        TPlotWindow* w = PlotWindow(n);
        if (!w || w->HasPlot()) continue;
        *w = TPlotWindow(n, preferences, screen);
        PlotWindowChanged(n);
    }
}

}  // namespace qel
