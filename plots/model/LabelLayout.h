// Where the value labels of a chart's lines go: each label is moved along its own
// line, standing over it upright, turned along it, beside it or just past one of its
// ends, a little smaller if need be (or dropped), so that no two labels overlap, none
// leaves the plot area and none hides another line; where that cannot be, it hides
// only light lines. Display-free: texts are measured by the estimate of the drawn size
// below, lines are given in window pixels.
#pragma once
#include <array>
#include <cstdint>
#include <vector>
#include "core/base/DrawingHelpers.h"
#include "plots/model/PlotTextItem.h"

namespace qel {

struct TLayoutPoint {
    double X = 0, Y = 0;
};

// The outline of a placed text: four corners, in order around it (a turned text is
// a turned rectangle).
using TLabelShape = std::array<TLayoutPoint, 4>;

// The drawn size of a text at scale 1 as the plot window draws it: the width of the
// line of text and its height, in pixels (a vertical text is as wide as one line is
// high). An estimate that errs on the large side.
TLayoutPoint EstimatedTextSize(const TPlotTextItem& text);

// The outline of a text as it is drawn from its extent's left and top.
TLabelShape TextShape(const TPlotTextItem& text);

// True when the two outlines overlap, or come within margin pixels of each other.
bool ShapesOverlap(const TLabelShape& a, const TLabelShape& b, double margin = 0);
// True when every corner lies inside the rectangle.
bool ShapeInside(const TLabelShape& shape, const TIntRect& area);

// A line of the chart: a polyline through its points, or (contour lines) separate
// segments from point 2k to point 2k + 1.
struct TLayoutLine {
    std::vector<TLayoutPoint> Points;
    bool Pairs = false;
    // A heavy line (a saturation line, the user's line over a chart) never runs under
    // a label; a light one (1) only where the label has no other place.
    double Weight = 1;
};
inline constexpr double HeavyLineWeight = 3;

// True when some segment (or point) of the line lies inside or crosses the outline.
bool LineTouchesShape(const TLayoutLine& line, const TLabelShape& shape);

// One label to place: its text (orientation 0 horizontal, 1 vertical, 2 turned along
// the line), the index of its line in the lines given, and the point of the line
// where it would rather stand.
struct TLabelRequest {
    TPlotTextItem Text;
    int32_t Line = -1;
    TLayoutPoint Anchor;
};

// Places the labels in order, each where it overlaps no label placed before it nor
// any of the obstacles, lies inside area, hides no other line (else the fewest light
// lines and no heavy one) and stands closest to its anchor, upright on its line rather
// than turned, past an end or beside it. Returns the labels placed, their extents set
// (turned texts with their angle, smaller ones with their size); a label that fits
// nowhere is left out.
std::vector<TPlotTextItem> ArrangeLineLabels(const std::vector<TLabelRequest>& requests,
                                             const std::vector<TLayoutLine>& lines, const TIntRect& area,
                                             const std::vector<TLabelShape>& obstacles = {});

}  // namespace qel
