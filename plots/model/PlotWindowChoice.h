// Which plot window a plot command works on, and emptying windows on request: the
// list entries of the Select Plot and Delete Plot dialogs, the choice that needs no
// dialog, and the deletion with its macro lines. The dialogs only show these.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "plots/model/PlotWindowModel.h"

namespace qel {

// The numbers of the windows that hold a plot, in window order.
std::vector<int32_t> WindowsWithPlots();

// "Plot Window 3:  eta vs P" (the Y and X names of the window's first line), or
// ": R134a property plot" for a property plot; the Delete Plot list puts one blank in
// front.
std::string PlotListEntry(const TPlotWindow& window, bool deleteList);

// The window a plot command takes without asking: the only window that holds a plot,
// whatever window is active; else the active plot window (its number, 0 when the
// active window is no plot window); 0 when the user must choose. The window taken
// becomes CurrentPlotWindow.
int32_t ChoosePlotWithoutDialog(int32_t activePlotWindow);

// Empties the windows (in the order given) and records "DeletePlot n" for each while
// a macro is recorded; the document is marked changed.
void DeletePlotWindows(const std::vector<int32_t>& numbers);

}  // namespace qel
