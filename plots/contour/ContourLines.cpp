/*
 * Turns a square grid of surface heights into plot curves, either line segments for a series of
 * levels or one curve carrying the whole grid, and makes the text labels of the lines. For lines,
 * BuildContourLines steps through the levels, has each one traced into x and y lists, and cuts
 * those lists into stored curves. The levels list it fills grows in step with the curves, and
 * PlaceContourLabels relies on that pairing. The code here writes one global, FormatDigits, and
 * puts it back once a label's text is made.
 */
#include "plots/contour/ContourLines.h"
#include <algorithm>
#include <cmath>
#include "core/settings/Settings.h"
#include "core/text/NumberFormat.h"
#include "plots/model/LabelLayout.h"

namespace qel {

namespace {

struct Vertex {
    Extended x, y, z;
};

// The point at level on the edge from a to b.
void InterpolateEdge(const Vertex& a, const Vertex& b, Extended level, std::vector<Extended>& xs,
                     std::vector<Extended>& ys) {
    Extended t;
    // The clamp keeps rounding from pushing the point past an end of the edge. With heights 1 and
    // 5 and level 3, t is 0.5, the midpoint. Equal heights would divide by zero, so such an edge
    // gives one of its ends instead.
    if (a.z != b.z) t = std::clamp((level - a.z) / (b.z - a.z), 0.0L, 1.0L);
    else t = b.z >= level ? 0 : 1;
    xs.push_back(a.x + t * (b.x - a.x));
    ys.push_back(a.y + t * (b.y - a.y));
}

// Adds either nothing or exactly two points, which keeps the lists even so that they can be read
// as pairs. The vertices come by value because they are reordered here.
void CutTriangle(Vertex v1, Vertex v2, Vertex v3, Extended level, std::vector<Extended>& xs, std::vector<Extended>& ys) {
    // Three swaps sort the vertices by height, so the edge from v1 to v3 spans the full range and
    // is crossed by each level that meets the triangle.
    if (v1.z > v2.z) std::swap(v1, v2);
    if (v1.z > v3.z) std::swap(v1, v3);
    if (v3.z < v2.z) std::swap(v2, v3);
    // A corner without a finite height leaves a gap in the line, since nothing can be interpolated
    // towards it.
    if (v1.z == InfiniteValue || v2.z == InfiniteValue || v3.z == InfiniteValue) return;
    if (level > v3.z || level < v1.z) return;
    InterpolateEdge(v1, v3, level, xs, ys);
    // The second crossing lies on the lower or the upper short edge, depending on v2. With heights
    // 1, 2 and 5 and level 3 it is on v2 to v3, at a third of the way.
    if (level < v2.z) InterpolateEdge(v1, v2, level, xs, ys);
    else InterpolateEdge(v2, v3, level, xs, ys);
}

// The largest even point count a stored curve holds.
constexpr std::size_t MaxSegmentPoints = MaxStoredCurveCount - 1;

}  // namespace

// The first grid index runs along X and the second along Y. Points are appended, so the caller
// passes empty lists to get one level alone.
void TraceContourLevel(const TContourGrid& grid, Extended level, std::vector<Extended>& xs, std::vector<Extended>& ys) {
    const int32_t n = grid.N();
    const TContourRange& r = grid.Range;
    auto vertex = [&](int32_t i, int32_t j) {
        return Vertex{r.XMin + (static_cast<Extended>(i) / n) * (r.XMax - r.XMin),
                      r.YMin + (static_cast<Extended>(j) / n) * (r.YMax - r.YMin), grid.Z[i][j]};
    };
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            // Both triangles of a cell share the diagonal from (i, j) to (i + 1, j + 1), so a line
            // crossing it continues from one to the other.
            CutTriangle(vertex(i, j), vertex(i + 1, j), vertex(i + 1, j + 1), level, xs, ys);
            CutTriangle(vertex(i, j), vertex(i, j + 1), vertex(i + 1, j + 1), level, xs, ys);
        }
}

Extended ContourLevel(Extended first, Extended step, int32_t i) {
    const Extended level = first + i * step;
    // A zero step or a level that is not finite cannot be expressed in steps, so it is returned as
    // computed.
    if (!(step != 0) || !std::isfinite(level)) return level;
    const Extended steps = level / step, whole = std::nearbyint(steps);
    // From -0.3 in steps of 0.1, level 3 may come out as a tiny residue; it is nearly 0 steps and
    // becomes 0. A series from 0.25 sits at half steps and is left alone.
    return std::fabs(steps - whole) < 1E-9L ? whole * step : level;
}

std::vector<TPlotCurve> BuildContourLines(const TContourGrid& grid, const TPlotCurve& pattern, Extended min,
                                          Extended max, Extended interval, std::vector<Extended>* levels) {
    std::vector<TPlotCurve> curves;
    if (!(interval > 0) || grid.N() < 1) return curves;
    // The last level may come out a rounding residue above the maximum it equals.
    const Extended top = max + 1E-9L * interval;
    // The count is capped here as well, so a tiny interval cannot make the loop run on.
    for (int32_t k = 0; k <= MaxContourBandLevels; ++k) {
        const Extended level = ContourLevel(min, interval, k);
        if (!(level <= top)) break;
        std::vector<Extended> xs, ys;
        TraceContourLevel(grid, level, xs, ys);
        // A single segment, two points, is dropped along with an empty level.
        if (xs.size() < 3) continue;
        // The piece size is even, so a cut never separates the two ends of a segment.
        for (std::size_t from = 0; from < xs.size(); from += MaxSegmentPoints) {
            const std::size_t to = std::min(xs.size(), from + MaxSegmentPoints);
            TPlotCurve c = pattern;
            c.Kind = 4;
            c.XData.assign(xs.begin() + static_cast<std::ptrdiff_t>(from), xs.begin() + static_cast<std::ptrdiff_t>(to));
            c.YData.assign(ys.begin() + static_cast<std::ptrdiff_t>(from), ys.begin() + static_cast<std::ptrdiff_t>(to));
            c.PointCount = static_cast<int32_t>(c.XData.size());
            c.CurveNumber = static_cast<int16_t>(curves.size() + 1);
            curves.push_back(std::move(c));
            // One entry per curve, not per level: a level split into three curves is listed three
            // times.
            if (levels) levels->push_back(level);
        }
    }
    return curves;
}

// The curve needs at least one point and axis limits that differ, because both are used without a
// check.
TPlotTextItem MakeContourLabel(const TPlotCurve& c, Extended level, const TSmallRectArray& area) {
    const int32_t saved = FormatDigits;
    // FormatDigits is shared by the program, so it is set only around the formatting and then
    // restored.
    FormatDigits = 3;
    TPlotTextItem t;
    t.Text = FormatNumber(level, TNumberFormat{FormatAutomatic, 3});
    FormatDigits = saved;
    const int32_t size = Preferences.PlotTextSizes[0];
    t.Font = Preferences.PlotTextFonts[0];
    t.Size = static_cast<int16_t>(size - 1);
    t.Style = 0;
    t.Color = 0;
    t.Opaque = 1;
    // PointCount 10 gives index 4, and the lower bound of 1 keeps a very short curve at index 0.
    const int32_t k = std::max(1, c.PointCount / 2) - 1;
    const Extended fx = (c.XData[k] - c.AxisMin[0]) / (c.AxisMax[0] - c.AxisMin[0]);
    const Extended fy = (c.YData[k] - c.AxisMin[1]) / (c.AxisMax[1] - c.AxisMin[1]);
    const int32_t left = area[0] + static_cast<int32_t>(std::nearbyint(fx * (area[2] - area[0])));
    // Pixel rows grow downwards, so the axis minimum lies at area[3]. For an area from 50 to 350,
    // a quarter of the way up is 275, and size 12 lifts the text by 7 to 268.
    const int32_t top = area[3] + static_cast<int32_t>(std::nearbyint(fy * (area[1] - area[3]))) - (size / 2 + 1);
    // The limits keep the position inside 16 bits when a point lies far outside the axes.
    t.Extent = {static_cast<int16_t>(std::clamp(left, -32600, 32600)), static_cast<int16_t>(std::clamp(top, -32600, 32600)),
                UnmeasuredExtent, UnmeasuredExtent};
    t.SavedExtent = t.Extent;
    return t;
}

std::vector<TPlotTextItem> PlaceContourLabels(const std::vector<TPlotCurve>& curves,
                                              const std::vector<Extended>& levels, const TSmallRectArray& area) {
    std::vector<TLayoutLine> lines;
    std::vector<TLabelRequest> requests;
    for (std::size_t k = 0; k < curves.size() && k < levels.size(); ++k) {
        const TPlotCurve& c = curves[k];
        auto pixel = [&](Extended x, Extended y) {
            const Extended fx = (x - c.AxisMin[0]) / (c.AxisMax[0] - c.AxisMin[0]);
            const Extended fy = (y - c.AxisMin[1]) / (c.AxisMax[1] - c.AxisMin[1]);
            return TLayoutPoint{static_cast<double>(area[0] + fx * (area[2] - area[0])),
                                static_cast<double>(area[3] + fy * (area[1] - area[3]))};
        };
        TLayoutLine line;
        line.Pairs = true;
        const std::size_t n = std::min(c.XData.size(), c.YData.size());
        for (std::size_t i = 0; i < n; ++i) line.Points.push_back(pixel(c.XData[i], c.YData[i]));
        // Even a curve without points adds its line, because each request refers to its line by
        // the index k.
        lines.push_back(std::move(line));
        if (n == 0) continue;
        const std::size_t middle = static_cast<std::size_t>(std::max(1, c.PointCount / 2) - 1);
        requests.push_back({MakeContourLabel(c, levels[k], area), static_cast<int32_t>(k),
                            pixel(c.XData[std::min(middle, n - 1)], c.YData[std::min(middle, n - 1)])});
    }
    return ArrangeLineLabels(requests, lines, TIntRect{area[0], area[1], area[2], area[3]});
}

// Both arrays have the same length although Y uses only its first six elements; the rest stay 0.
// The grid must have N of at least 1 for those six to exist.
TPlotCurve StoreBandGrid(const TContourGrid& grid, const TPlotCurve& pattern, Extended min, Extended max,
                         Extended interval) {
    const int32_t n = grid.N();
    const std::size_t size = static_cast<std::size_t>((n + 1) * (n + 1) + 3);
    TPlotCurve c = pattern;
    c.Kind = 5;
    c.CurveNumber = 1;
    c.XData.assign(size, 0);
    c.YData.assign(size, 0);
    c.XData[0] = c.YData[0] = n;
    c.XData[1] = grid.Range.XMin;
    c.XData[2] = grid.Range.XMax;
    c.YData[1] = grid.Range.YMin;
    c.YData[2] = grid.Range.YMax;
    c.YData[3] = min;
    c.YData[4] = max;
    c.YData[5] = interval;
    // X holds the height of grid point (r, s) at 3 + r × (N + 1) + s, so a reader needs N from
    // element 0 to find it.
    for (int32_t r = 0; r <= n; ++r)
        for (int32_t s = 0; s <= n; ++s) c.XData[static_cast<std::size_t>(3 + r * (n + 1) + s)] = grid.Z[r][s];
    c.PointCount = static_cast<int32_t>(size);
    return c;
}

// The product is formed before the whole-number division. Resolution 15 gives 50 + 23 = 73 for
// lines and 30 + 9 = 39 for bands.
int32_t ContourGridSize(int32_t p, bool bands) { return bands ? 30 + (20 * p) / 32 : 50 + (50 * p) / 32; }

}  // namespace qel
