// Where the legend of a plot goes: its entries (and the fitted equations, which are
// entries too) stand as one column, placed where no curve runs and clear of every
// other text and drawing object: where the column stood when that is still free,
// else in a free corner of the plot area, else outside the plot frame on its right.
#pragma once
#include <vector>
#include "plots/model/LabelLayout.h"
#include "plots/model/PlotWindowModel.h"

namespace qel {

// The line and symbol drawn in front of a legend entry.
inline constexpr int32_t LegendSampleLength = 25;
// Between the legend's column and the plot frame, and between its entries.
inline constexpr int32_t LegendInset = 6;
inline constexpr int32_t LegendEntryGap = 2;

// The width of the widest end label of a curve's Y scale at a label size.
int32_t YScaleLabelWidth(const TPlotCurve& curve, int32_t size);

// The outline of a window text as drawn, with its legend sample in front when it has
// one; a text already measured keeps at least its measured extent.
TLabelShape PlacedTextShape(const TPlotTextItem& text);

// The curves of the window in window pixels, each on its own scales: the line through
// its points (or the points alone when no line is drawn), its error bars, and for bars
// the bar from the axis to the point. curveOf, when given, receives the index of the
// curve of each line.
std::vector<TLayoutLine> CurvePixelLines(const TPlotWindow& window, std::vector<std::size_t>* curveOf = nullptr);

// What the legend's column must keep clear of.
struct TLegendSurroundings {
    TIntRect Area;                         // the plot area
    std::vector<TLayoutLine> Curves;       // drawn inside the area only
    double CurveMargin = 4;                // kept between the column and any curve
    std::vector<TLabelShape> Obstacles;    // other texts and drawing objects
    double OutsideLeft = 0;                // the first column right of the frame and its labels
};

// The top-left corner of a column of the given size (width, height): kept when given
// and still free, else the first free one of the corners top left, top right, bottom
// right and bottom left (LegendInset inside the frame), else right of the frame from
// OutsideLeft, level with the plot's top and pushed right past obstacles.
TLayoutPoint FreeLegendPlace(TLayoutPoint size, const TLegendSurroundings& around, const TLayoutPoint* kept = nullptr);

// Arranges the window's legend entries (horizontal texts with a legend curve), in the
// order they were made, as one column at FreeLegendPlace. The last fresh entries are
// new (not placed yet); the column stays where its first older entry stands when it
// is still free there.
void ArrangeLegend(TPlotWindow& window, std::size_t fresh = 0);

// The right and bottom edges of everything the window draws beyond its plot area
// (texts and objects); at least the plot area's own.
TPoint DrawnItemsCorner(const TPlotWindow& window);

}  // namespace qel
