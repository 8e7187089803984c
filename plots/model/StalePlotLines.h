// Plot lines that show other values than their source holds now. A line drawn from a
// table is stale when its points (and error bars) are not the values of the rows it
// names in the columns it names, or when that table or column has gone; a fitted line
// is stale with the line it was fitted to. Nothing is stored: the check is made
// again from the lines and the tables, so a study read back tells the same.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "plots/model/PlotWindowModel.h"

namespace qel {

// Whether line index (0-based) of the window is stale.
bool IsStalePlotLine(const TPlotWindow& window, std::size_t index);
// The numbers of the window's stale lines, in order.
std::vector<int16_t> StalePlotLineNumbers(const TPlotWindow& window);
// Whether another line of the window was fitted to line index.
bool HasFittedLine(const TPlotWindow& window, std::size_t index);
// The note the window and its printed page show over stale lines; empty when none is.
std::string StalePlotLinesNote(const TPlotWindow& window);

}  // namespace qel
