// A contour plot from the data the Contour Plot dialog chose: the points checked,
// merged, thinned and fitted, the surface's grid traced into level lines (with their
// labels) or kept as one band curve, and the whole put into the plot window at once,
// so that a refusal, an error or an Abort never leaves a half-built window.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/Types.h"
#include "plots/contour/ContourSurface.h"
#include "plots/model/PlotCurve.h"

namespace qel {

struct TContourRequest {
    TContourPoints Points;
    // The shown row of each point (the message of a missing value names it).
    std::vector<int32_t> Rows;
    // The template: axis limits, names, label formats, grid lines.
    TPlotCurve Template;
    bool Bands = false;
    bool Labels = true;
    int32_t Resolution = 15;
    int32_t Smoothing = 1;
    Extended ContourMin = 0, ContourMax = 1, ContourInterval = 1;
    std::string XTitle, YTitle;
};

enum class TContourOutcome {
    Plotted,   // the window holds the plot and is shown
    Empty,     // no level had points: the window stays empty and the dialog closes
    Refused,   // a message was shown; the dialog stays open
    Aborted    // the user stopped it; the dialog stays open
};

// The points of 2-D table data: cells[c][r] of columns spread evenly over the X axis
// and rows over the Y axis. Fewer than 20 cells: false with ErrorCode 433.
bool TableGridPoints(const std::vector<std::vector<Extended>>& cells, const TPlotCurve& axes,
                     int32_t firstShownRow, TContourRequest& request);

// Draws the plot into window. Shows messages 429 (a blank or infinite value, with its
// row), 433, 384 and 75 itself.
TContourOutcome RunContourPlot(const TContourRequest& request, int32_t window, const TContourProgress& progress = {});

// The checks of the contour levels: 0 < interval <= maximum - minimum, and at most 25
// levels for lines, 250 for bands. A count above the limit gives message 436 with the
// smallest interval allowed; the result then says so.
enum class TLevelCheck { Accepted, BadInterval, BadMaximum, TooManyLevels };
TLevelCheck CheckContourLevels(Extended min, Extended max, Extended interval, bool bands);

}  // namespace qel
