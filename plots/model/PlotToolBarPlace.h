// Where a plot window's drawing tool bar stands (plot coordinates, kept in the
// window's settings block): beside the plot when a new plot opens it, so that it
// covers neither the plot nor its labels, and inside the visible part of the window
// when the user asks for it again.
#pragma once
#include <cstdint>
#include <vector>
#include "core/base/DrawingHelpers.h"
#include "plots/model/PlotSettings.h"
#include "plots/model/PlotTextItem.h"

namespace qel {

// Gap between the plot area's right edge and the tool bar of a new plot.
inline constexpr int32_t ToolBarRightOfPlot = 50;

// The tool bar's size as the window draws it, at most.
inline constexpr int32_t ToolBarWidth = 34, ToolBarHeight = 150;

// Shows the tool bar right of the plot area, level with its top.
void PlaceToolBarBesidePlot(TPlotSettings& settings);
// Moves the tool bar right, past every text it would cover (a right-axis title,
// a legend outside the frame), so that it hides none.
void KeepToolBarOffTexts(TPlotSettings& settings, const std::vector<TPlotTextItem>& texts);
// Moves a tool bar of that size so that it lies wholly inside the visible rectangle
// (plot coordinates): past the right or bottom edge it ends there, above or left of
// it it starts there, and never at a negative place.
void KeepToolBarInside(TPlotSettings& settings, const TIntRect& visible, int32_t width, int32_t height);

}  // namespace qel
