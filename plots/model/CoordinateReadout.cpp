/*
 * Turns a pixel position in a plot window into the caption text with its coordinates.
 * ReadoutCaption clamps the point to the plot area, builds one ReadoutAxis per axis from the curve
 * limits, and lets ValueAt and ReadoutNumber make value and text. For a curve of kind 5 the X and
 * Y values found this way go on to BandedValueAt, which interpolates the grid. Nothing is kept
 * between calls.
 */
#include "plots/model/CoordinateReadout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include "core/text/NumberFormat.h"
#include "plots/model/PlotAreaMapping.h"

namespace qel {

namespace {

// The readout's own constant for ln 10, kept as the decimals rule has it.
constexpr double DecimalsLn10 = 2.3025;

// A linear map from pixels to values. With Log set, Origin and Factor are in powers of ten, and
// ValueAt raises 10 to the result.
struct ReadoutAxis {
    Extended Factor = 0, Origin = 0, Max = 0;
    bool Log = false;
};

// A log axis needs both limits above 0; otherwise it is read as linear, which also brings back
// fixed decimals. Limits 1 to 1000 over 300 pixels give Factor 0.01, so pixel 100 reads 10. A span
// of 0 becomes 1 to avoid dividing by zero.
ReadoutAxis AxisOf(const TPlotCurve& c, std::size_t i, int32_t span) {
    ReadoutAxis a;
    a.Log = c.LogAxis[i] != 0;
    a.Max = c.AxisMax[i];
    if (span == 0) span = 1;
    if (a.Log && c.AxisMin[i] > 0 && c.AxisMax[i] > 0) {
        a.Factor = (std::log10(c.AxisMax[i]) - std::log10(c.AxisMin[i])) / span;
        a.Origin = std::log10(c.AxisMin[i]);
    } else {
        a.Log = false;
        a.Factor = (c.AxisMax[i] - c.AxisMin[i]) / span;
        a.Origin = c.AxisMin[i];
    }
    return a;
}

Extended ValueAt(const ReadoutAxis& a, int32_t pixelsFromOrigin) {
    const Extended v = a.Origin + a.Factor * pixelsFromOrigin;
    return a.Log ? std::pow(10.0L, v) : v;
}

std::string Text(const ReadoutAxis& a, Extended v) { return ReadoutNumber(v, a.Max, a.Log); }

// XData starts with three header values, so node (0, 0) is XData[3]. The formula counts from 1,
// hence the final - 1: with nx = 2, node (1, 0) is XData[6].
Extended Node(const TPlotCurve& c, int32_t nx, int32_t i, int32_t j) {
    const std::size_t k = static_cast<std::size_t>(4 + (nx + 1) * i + j) - 1;
    return k < c.XData.size() ? c.XData[k] : 0;
}

}  // namespace

std::string ReadoutNumber(Extended value, Extended axisMax, bool logAxis) {
    TNumberFormat f;
    f.Kind = FormatExponential;
    f.Digits = 4;
    if (!logAxis && std::fabs(axisMax) > 1E-4L) {
        // The decimals depend on the axis limit and not on the value, so they stay the same as the
        // mouse moves. A limit of 50 gives 5 - 1.70 = 3.30, so 3 decimals. The divisor lies just
        // below ln 10, which pushes 100 down to 2.9999 and so to 2 decimals.
        const double d = std::trunc(5 - std::log(std::fabs(static_cast<double>(axisMax))) / DecimalsLn10);
        if (d >= 0 && d <= 5) {
            f.Kind = FormatFixed;
            f.Digits = static_cast<int16_t>(d);
        }
    }
    return FormatNumber(value, f);
}

bool BandedValueAt(const TPlotCurve& c, Extended x, Extended y, Extended& z) {
    if (c.XData.size() < 4 || c.YData.size() < 3) return false;
    // Both arrays open with the same header: the interval count, then the lower and upper limit of
    // that direction.
    const int32_t nx = static_cast<int32_t>(c.XData[0]), ny = static_cast<int32_t>(c.YData[0]);
    const Extended xmin = c.XData[1], xmax = c.XData[2], ymin = c.YData[1], ymax = c.YData[2];
    if (nx < 1 || ny < 1 || xmax == xmin || ymax == ymin) return false;
    // Every node the grid's indices reach must be held.
    if (c.XData.size() < static_cast<std::size_t>(4 + (nx + 1) * nx + ny)) return false;
    const Extended fx = (x - xmin) / (xmax - xmin) * nx, fy = (y - ymin) / (ymax - ymin) * ny;
    // Tested before the casts below, since converting NaN or infinity to an integer is undefined.
    if (!std::isfinite(static_cast<double>(fx)) || !std::isfinite(static_cast<double>(fy))) return false;
    const int32_t i = static_cast<int32_t>(std::nearbyint(static_cast<double>(fx)));
    const int32_t j = static_cast<int32_t>(std::nearbyint(static_cast<double>(fy)));
    // The neighbour lies on the side of the point: fx = 2.4 gives i = 2 and i2 = 3, while fx = 1.7
    // gives i = 2 and i2 = 1.
    const int32_t i2 = fx > i ? i + 1 : i - 1, j2 = fy > j ? j + 1 : j - 1;
    auto in = [](int32_t k, int32_t n) { return k >= 0 && k <= n; };
    if (!in(i, nx) || !in(i2, nx) || !in(j, ny) || !in(j2, ny)) return false;
    // The plane through (i, j), (i2, j) and (i2, j2): z = z0 + a (fx - i) + b (fy - j),
    // a along X from (i, j) to (i2, j), b along Y from (i2, j) to (i2, j2).
    const Extended z0 = Node(c, nx, i, j), z1 = Node(c, nx, i2, j), z2 = Node(c, nx, i2, j2);
    // The divisors are 1 or -1, so they only set the sign of the slope. With z0 = 10, z1 = 14 and
    // fx = 1.7, a is -4 and adds -4 * -0.3 = 1.2.
    const Extended a = (z1 - z0) / (i2 - i), b = (z2 - z1) / (j2 - j);
    z = z0 + a * (fx - i) + b * (fy - j);
    return std::isfinite(static_cast<double>(z));
}

std::string ReadoutCaption(const TPlotWindow& w, int32_t x, int32_t y) {
    if (w.Curves.empty()) return {};
    const TIntRect p = PlotAreaOf(w);
    // The plot area's sides may come in either order, but std::clamp requires its lower bound not
    // to exceed the upper one.
    x = std::clamp(x, std::min(p.Left, p.Right), std::max(p.Left, p.Right));
    y = std::clamp(y, std::min(p.Top, p.Bottom), std::max(p.Top, p.Bottom));
    const TPlotCurve& first = w.Curves.front();
    const ReadoutAxis ax = AxisOf(first, 0, p.Right - p.Left);
    // The span runs from bottom to top, the same direction as y - p.Bottom below, so the bottom
    // edge reads AxisMin and the top edge AxisMax.
    const ReadoutAxis ay = AxisOf(first, 1, p.Top - p.Bottom);
    const Extended vx = ValueAt(ax, x - p.Left), vy = ValueAt(ay, y - p.Bottom);
    std::string caption = "X=" + Text(ax, vx) + "   ";
    // The right axis takes part when one of its curves shows another scale.
    const TPlotCurve* right = nullptr;
    for (std::size_t k = 1; k < w.Curves.size() && !right; ++k) {
        const TPlotCurve& c = w.Curves[k];
        if (c.AxisSide != 2) continue;
        const ReadoutAxis r = AxisOf(c, 1, p.Top - p.Bottom);
        if (r.Factor != ay.Factor || r.Origin != ay.Origin) right = &c;
    }
    if (right) {
        const ReadoutAxis ar = AxisOf(*right, 1, p.Top - p.Bottom);
        caption += "Y1=" + Text(ay, vy) + "   Y2=" + Text(ar, ValueAt(ar, y - p.Bottom));
    } else {
        caption += "Y=" + Text(ay, vy);
    }
    if (first.Kind == 5) {
        Extended z = 0;
        if (!BandedValueAt(first, vx, vy, z)) return {};
        TNumberFormat f;
        f.Kind = FormatAutomatic;
        f.Digits = 4;
        caption += "   Z=" + FormatNumber(z, f);
    }
    return caption;
}

}  // namespace qel
