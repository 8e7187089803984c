/*
 * Works out where a chart's legend column goes and writes that place into the extents of its
 * texts. ArrangeLegend measures the column with PlacedTextShape, gathers the curves as pixel lines
 * and the other texts and objects as outlines, and passes them to FreeLegendPlace, which tries the
 * kept place, then the four corners of the plot area, then the space right of the frame.
 * Everything is reckoned in window pixels from sizes that are estimated until a text has been
 * measured, so no display is needed. DrawnItemsCorner reads the extents left behind, so it belongs
 * after ArrangeLegend.
 */
#include "plots/model/LegendPlacement.h"

#include <algorithm>
#include <cmath>
#include "core/text/NumberFormat.h"
#include "plots/render/PlotScale.h"

namespace qel {

namespace {

constexpr double Gap = 2;

// The corner order, left top first and then by way of the right top, is relied on elsewhere:
// corners 0 and 3 are the left side, and corners 1 and 2 give the height.
TLabelShape Box(double left, double top, double right, double bottom) {
    return {TLayoutPoint{left, top}, TLayoutPoint{right, top}, TLayoutPoint{right, bottom},
            TLayoutPoint{left, bottom}};
}

// Takes the bounds of the four corners first, so a turned shape comes back as a larger upright
// box.
TLabelShape Grown(const TLabelShape& s, double by) {
    double left = s[0].X, top = s[0].Y, right = s[0].X, bottom = s[0].Y;
    for (const TLayoutPoint& p : s) {
        left = std::min(left, p.X);
        top = std::min(top, p.Y);
        right = std::max(right, p.X);
        bottom = std::max(bottom, p.Y);
    }
    return Box(left - by, top - by, right + by, bottom + by);
}

// The pixel of v on axis i (0 X, 1 Y) of a curve over the plot area, as the window
// draws it; not a number when the scale cannot be mapped.
double CurvePixel(const TPlotCurve& c, std::size_t i, const TIntRect& area, Extended v) {
    Extended lo = c.AxisMin[i], hi = c.AxisMax[i];
    if (c.LogAxis[i] == 1) {
        v = plots::Log10Clipped(v);
        lo = plots::Log10Clipped(lo);
        hi = plots::Log10Clipped(hi);
    }
    // The Y span is negative because pixels grow downwards. With an area from 100 to 500 across
    // and 50 to 350 down and an axis from 0 to 10, the value 2.5 falls at X = 100 + 0.25 * 400 =
    // 200, or at Y = 350 - 0.25 * 300 = 275.
    const double origin = i == 0 ? area.Left : area.Bottom;
    const double span = i == 0 ? area.Right - area.Left : area.Top - area.Bottom;
    const double p = static_cast<double>(origin + (v - lo) / (hi - lo) * span);
    // An axis whose ends coincide divides by zero and ends here as not a number, which callers
    // must test for. Finite pixels far outside the plot are only pulled in to the limit.
    return std::isfinite(p) ? std::clamp(p, -32600.0, 32600.0) : NAN;
}

// With legends set, gives the legend entries alone; otherwise the remaining texts and the objects.
// Keeping them apart stops the legend from being an obstacle to itself when it is placed again.
std::vector<TLabelShape> ItemShapes(const TPlotWindow& w, bool legends) {
    std::vector<TLabelShape> shapes;
    for (const TPlotTextItem& t : w.Texts) {
        const bool legend = t.LegendCurve > 0 && t.Orientation == 0;
        if (legend == legends && t.Pending >= 0 && !t.Text.empty()) shapes.push_back(PlacedTextShape(t));
    }
    if (legends) return shapes;
    for (const TDrawObject& o : w.Objects) {
        // Boxes and ellipses; the box around a slanted line is mostly empty.
        if (o.Kind == DrawLine) continue;
        const TSmallRect b = NormalizedBounds(o.Bounds);
        shapes.push_back(Box(b.Left, b.Top, b.Right, b.Bottom));
    }
    return shapes;
}

bool IsLegendEntry(const TPlotTextItem& t) { return t.LegendCurve > 0 && t.Orientation == 0 && t.Pending >= 0; }

// The widest label of the right axis's scale, as the window writes it.
double RightScaleWidth(const TPlotWindow& w) {
    // The first curve on the right axis stands for the whole scale; without one no room is needed.
    for (const TPlotCurve& c : w.Curves)
        if (c.AxisSide == 2) return YScaleLabelWidth(c, w.Settings.AxisTextSize[3]) + 3;
    return 0;
}

}  // namespace

int32_t YScaleLabelWidth(const TPlotCurve& c, int32_t size) {
    TNumberFormat f;
    f.Kind = c.LabelFormat[1] == 1 ? FormatFixed : c.LabelFormat[1] == 3 ? FormatAutomatic : FormatExponential;
    f.Digits = c.LabelDigits[1];
    TPlotTextItem label;
    label.Size = static_cast<int16_t>(std::max(1, size));
    int32_t widest = 0;
    // Only the labels of the two axis ends are measured, each cut down to whole pixels.
    for (Extended v : {c.AxisMin[1], c.AxisMax[1]}) {
        label.Text = FormatNumber(v, f);
        widest = std::max(widest, static_cast<int32_t>(EstimatedTextSize(label).X));
    }
    return widest;
}

TLabelShape PlacedTextShape(const TPlotTextItem& t) {
    TLabelShape s = TextShape(t);
    // The measured right and bottom can only enlarge the estimate, never shrink it. A text that
    // has not been drawn since it was moved has no measured extent and keeps the estimate.
    if (t.Orientation == 0 && t.Extent[2] != UnmeasuredExtent && t.Extent[3] != UnmeasuredExtent) {
        // The extent of the last drawing, when it is the larger.
        const double right = std::max<double>(s[1].X, t.Extent[2]), bottom = std::max<double>(s[2].Y, t.Extent[3]);
        s = Box(s[0].X, s[0].Y, right, bottom);
    }
    // A legend entry's extent starts at its text, so the left side is moved out to take in the
    // curve sample before it.
    if (t.LegendCurve > 0 && t.Orientation == 0) {
        s[0].X -= LegendSampleLength;
        s[3].X -= LegendSampleLength;
    }
    return s;
}

// Gives one line for each curve, even an empty one, and a second one of separate segments when it
// has bars or error bars.
std::vector<TLayoutLine> CurvePixelLines(const TPlotWindow& w, std::vector<std::size_t>* curveOf) {
    const TIntRect area{w.Settings.PlotArea[0], w.Settings.PlotArea[1], w.Settings.PlotArea[2], w.Settings.PlotArea[3]};
    std::vector<TLayoutLine> lines;
    for (const TPlotCurve& c : w.Curves) {
        const std::size_t n =
            std::min({c.XData.size(), c.YData.size(), static_cast<std::size_t>(std::max(0, c.PointCount))});
        // A bar stands from the plot's bottom up to its point.
        const bool bars = plots::IsBarSymbol(c.Symbol);
        TLayoutLine line;
        // Points alone are pairs of one point each.
        line.Pairs = c.LineStyle == 0 || bars;
        TLayoutLine extra{{}, true};
        // Bars fill three quarters of their share of the width: 10 points over 400 pixels give a
        // half width of 400 * 0.75 / 20 = 15, so bars of 30 in steps of 40.
        const double barHalf = n > 0 ? (area.Right - area.Left) * 0.75 / (2.0 * static_cast<double>(n)) : 0;
        for (std::size_t i = 0; i < n; ++i) {
            const TLayoutPoint p{CurvePixel(c, 0, area, c.XData[i]), CurvePixel(c, 1, area, c.YData[i])};
            // A point that cannot be mapped is left out with its bar and error bars; in a joined
            // line its neighbours are then linked directly.
            if (!std::isfinite(p.X) || !std::isfinite(p.Y)) continue;
            line.Points.push_back(p);
            // The point is stored twice, as a segment of no length, so that points 2k and 2k + 1
            // stay together.
            if (line.Pairs) line.Points.push_back(p);
            if (bars) {
                // The bar's outline: its two sides and its top.
                const double left = p.X - barHalf, right = p.X + barHalf, bottom = area.Bottom;
                // The last pair crosses the bar at half its height, to meet a shape that lies
                // inside the bar there without touching its edges.
                for (const auto& [a, b] : {std::pair{TLayoutPoint{left, p.Y}, TLayoutPoint{right, p.Y}},
                                           std::pair{TLayoutPoint{left, p.Y}, TLayoutPoint{left, bottom}},
                                           std::pair{TLayoutPoint{right, p.Y}, TLayoutPoint{right, bottom}},
                                           std::pair{TLayoutPoint{left, (p.Y + bottom) / 2},
                                                     TLayoutPoint{right, (p.Y + bottom) / 2}}}) {
                    extra.Points.push_back(a);
                    extra.Points.push_back(b);
                }
            }
            for (std::size_t axis = 0; axis < 2; ++axis) {
                if (!c.ErrorBars[axis] || c.ErrorData[axis].size() <= i) continue;
                const Extended u = c.ErrorData[axis][i];
                const Extended v = axis == 0 ? c.XData[i] : c.YData[i];
                const double from = CurvePixel(c, axis, area, v - u), to = CurvePixel(c, axis, area, v + u);
                if (!std::isfinite(from) || !std::isfinite(to)) continue;
                extra.Points.push_back(axis == 0 ? TLayoutPoint{from, p.Y} : TLayoutPoint{p.X, from});
                extra.Points.push_back(axis == 0 ? TLayoutPoint{to, p.Y} : TLayoutPoint{p.X, to});
            }
        }
        lines.push_back(std::move(line));
        if (!extra.Points.empty()) lines.push_back(std::move(extra));
        // Growing the list fills just the new places with this curve's index, one or two of them,
        // so curveOf has to come in empty to match the lines.
        if (curveOf) curveOf->resize(lines.size(), static_cast<std::size_t>(&c - w.Curves.data()));
    }
    return lines;
}

TLayoutPoint FreeLegendPlace(TLayoutPoint size, const TLegendSurroundings& around, const TLayoutPoint* kept) {
    const TIntRect& a = around.Area;
    const auto shapeAt = [&](TLayoutPoint at) { return Box(at.X, at.Y, at.X + size.X, at.Y + size.Y); };
    const auto clearOfItems = [&](const TLabelShape& s) {
        return std::none_of(around.Obstacles.begin(), around.Obstacles.end(),
                            [&](const TLabelShape& o) { return ShapesOverlap(s, o, Gap); });
    };
    const auto free = [&](TLayoutPoint at) {
        const TLabelShape s = shapeAt(at);
        if (!clearOfItems(s)) return false;
        const TLabelShape wide = Grown(s, around.CurveMargin);
        return std::none_of(around.Curves.begin(), around.Curves.end(),
                            [&](const TLayoutLine& l) { return LineTouchesShape(l, wide); });
    };
    // A kept place is not asked to fit the frame, so a legend already standing outside may stay
    // there.
    if (kept && free(*kept)) return *kept;
    const double inset = LegendInset;
    const TLayoutPoint corners[] = {{a.Left + inset, a.Top + inset},
                                    {a.Right - inset - size.X, a.Top + inset},
                                    {a.Right - inset - size.X, a.Bottom - inset - size.Y},
                                    {a.Left + inset, a.Bottom - inset - size.Y}};
    for (const TLayoutPoint& c : corners) {
        // A column too large for the area fails this at all four corners and goes outside.
        const bool fits = c.X >= a.Left + inset && c.Y >= a.Top + inset && c.X + size.X <= a.Right - inset &&
                          c.Y + size.Y <= a.Bottom - inset;
        if (fits && free(c)) return c;
    }
    // Outside the frame the curves are not drawn: only the other items count.
    TLayoutPoint at{std::max<double>(around.OutsideLeft, a.Right + inset), static_cast<double>(a.Top)};
    // Each step puts the column past the right edge of the item it met, then checks all items
    // again, since the new place may meet one passed earlier. This ends only while LegendInset is
    // larger than Gap; otherwise the same item could be met again.
    for (bool moved = true; moved;) {
        moved = false;
        const TLabelShape s = shapeAt(at);
        for (const TLabelShape& o : around.Obstacles)
            if (ShapesOverlap(s, o, Gap)) {
                at.X = std::max({o[0].X, o[1].X, o[2].X, o[3].X}) + inset;
                moved = true;
                break;
            }
    }
    return at;
}

void ArrangeLegend(TPlotWindow& w, std::size_t fresh) {
    std::vector<std::size_t> entries;
    for (std::size_t i = 0; i < w.Texts.size(); ++i)
        if (IsLegendEntry(w.Texts[i])) entries.push_back(i);
    if (entries.empty()) return;
    fresh = std::min(fresh, entries.size());
    // The column's size, and where its first older entry puts it.
    double width = 0, height = 0;
    std::vector<double> heights;
    for (std::size_t i : entries) {
        TPlotTextItem& t = w.Texts[i];
        const TLabelShape s = PlacedTextShape(t);
        width = std::max(width, s[1].X - s[0].X);
        heights.push_back(s[2].Y - s[1].Y);
        // Gaps stand only between entries: three entries count three heights and two gaps.
        height += heights.back() + (heights.size() > 1 ? LegendEntryGap : 0);
    }
    TLegendSurroundings around;
    around.Area = {w.Settings.PlotArea[0], w.Settings.PlotArea[1], w.Settings.PlotArea[2], w.Settings.PlotArea[3]};
    around.Curves = CurvePixelLines(w);
    int16_t largestSymbol = 0;
    for (const TPlotCurve& c : w.Curves)
        if (c.Symbol > 0 && !plots::IsBarSymbol(c.Symbol)) largestSymbol = std::max(largestSymbol, c.SymbolSize);
    // Curves are lines without thickness here, so half the largest symbol is added: a size of 9
    // gives 3 + 4.5 = 7.5 pixels. Bars are left out because their outlines are among the lines.
    around.CurveMargin = 3 + largestSymbol / 2.0;
    around.Obstacles = ItemShapes(w, false);
    around.OutsideLeft = around.Area.Right + LegendInset + RightScaleWidth(w);
    TLayoutPoint kept;
    // The fresh entries are taken to be the last ones in w.Texts, so the front entry is an older
    // one whenever there are more entries than fresh. When all are fresh, no place is kept.
    const bool keep = entries.size() > fresh;
    if (keep) {
        const TLabelShape first = PlacedTextShape(w.Texts[entries.front()]);
        kept = {first[0].X, first[0].Y};
    }
    const TLayoutPoint at = FreeLegendPlace({width, height}, around, keep ? &kept : nullptr);
    double top = at.Y;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        TPlotTextItem& t = w.Texts[entries[k]];
        const int16_t left = static_cast<int16_t>(std::lround(at.X + LegendSampleLength));
        const int16_t row = static_cast<int16_t>(std::lround(top));
        // The old right and bottom must not outlive a move, as PlacedTextShape would stretch the
        // box to them: a text measured from 300 to 360 and moved to 100 would seem 260 wide. An
        // entry that stays put keeps its measured size.
        if (t.Extent[0] != left || t.Extent[1] != row) t.Extent = {left, row, UnmeasuredExtent, UnmeasuredExtent};
        t.SavedExtent = t.Extent;
        top += heights[k] + LegendEntryGap;
    }
}

// Starts from the plot area's right and bottom, so the result never falls inside it, and rounds up
// so that a partly covered pixel counts.
TPoint DrawnItemsCorner(const TPlotWindow& w) {
    TPoint corner{w.Settings.PlotArea[2], w.Settings.PlotArea[3]};
    for (const bool legends : {false, true})
        for (const TLabelShape& s : ItemShapes(w, legends))
            for (const TLayoutPoint& p : s) {
                corner.X = std::max(corner.X, static_cast<int32_t>(std::ceil(p.X)));
                corner.Y = std::max(corner.Y, static_cast<int32_t>(std::ceil(p.Y)));
            }
    return corner;
}

}  // namespace qel
