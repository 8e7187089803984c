// A plot window on paper: the window's own drawing laid into a frame of the page at
// the open print job's current line, scaled to the page's width (never larger than
// 8/7 of its size on a 96-pixel-per-inch screen) and centred between the margins.
// Texts, pens and turned titles scale with the geometry. The window is not changed.
#pragma once
#include <cstdint>
#include "core/base/DrawingHelpers.h"
#include "platform/DrawingSurface.h"
#include "plots/model/PlotWindowModel.h"

namespace qel {

class TPrintJob;

// The scale of a plot drawnWidth screen pixels wide (texts included) on a page of
// pageWidth dots with the margins, on a printer of printerDpi dots per inch.
double PlotPrintScale(int32_t pageWidth, int32_t leftMargin, int32_t rightMargin, int32_t drawnWidth, int32_t printerDpi,
                      int32_t screenPpi = 96);

// The box a plot covers on screen: its plot area grown to every text's extent. Texts
// not measured yet are measured with metrics (a device's fonts), else with fixed ones.
TIntRect PlotDrawnExtent(TPlotWindow& window, platform::DrawingSurface* metrics = nullptr);

// Where the window's drawing lands on the job's page: its drawn extent's corner at
// the left margin and a half, moved so that the plot area is centred, its top at top.
platform::SurfaceFrame PlotPageFrame(const TPrintJob& job, const TPlotWindow& window, const TIntRect& drawn, double scale,
                                     int32_t top);

// Prints the window into the job from its current line; does nothing unless the job
// is open.
void PrintPlotWindow(TPrintJob& job, TPlotWindow& window);

}  // namespace qel
