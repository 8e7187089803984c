// A plot window on paper: drawn into the open print job at its current line, scaled to
// the page's width (never larger than 8/7 of its size on a 96-pixel-per-inch screen)
// and centred between the margins. The window itself is not changed.
#pragma once
#include <cstdint>
#include <functional>
#include "core/base/DrawingHelpers.h"
#include "plots/model/PlotWindowModel.h"

namespace qel {

// The scale of a plot drawnWidth screen pixels wide (texts included) on a page of
// pageWidth dots with the margins, on a printer of printerDpi dots per inch.
double PlotPrintScale(int32_t pageWidth, int32_t leftMargin, int32_t rightMargin, int32_t drawnWidth, int32_t printerDpi,
                      int32_t screenPpi = 96);

// The box a plot covers on screen: its plot area grown to every text's extent.
TIntRect PlotDrawnExtent(TPlotWindow& window);

// A copy of the window placed on another device: its plot area and texts' corners
// through the two mappings (texts measured again when drawn), objects moved with
// their first corner.
TPlotWindow PlotOnDevice(const TPlotWindow& window, const std::function<int32_t(int32_t)>& mapX,
                         const std::function<int32_t(int32_t)>& mapY);

// Prints the window into the open job (PrintCanvas) from the current line; does
// nothing without a job.
void PrintPlotWindow(TPlotWindow& window);

}  // namespace qel
