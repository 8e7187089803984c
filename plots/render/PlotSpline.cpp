/*
 * Turns the points of a curve into a smooth function of X in two steps. SelectSplineKnots thins a
 * long curve to at most 51 knots; the CubicSpline constructor then solves once for the cubic of
 * each interval, so that a later call has just to find its interval and evaluate it. The
 * constructor divides by the distance between neighbouring knots, so their X must strictly rise or
 * strictly fall.
 */
#include "plots/render/PlotSpline.h"

#include <algorithm>
#include <cmath>
#include "core/base/NumericHelpers.h"

namespace qel::plots {

SplineKnots SelectSplineKnots(const std::vector<Extended>& x, const std::vector<Extended>& y, Extended scaleMin,
                              Extended scaleMax) {
    const std::size_t n = std::min(x.size(), y.size());
    SplineKnots knots;
    if (n <= static_cast<std::size_t>(SplineSteps)) {
        knots.X.assign(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
        knots.Y.assign(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
        return knots;
    }
    std::size_t low = 0, high = 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (x[i] < x[low]) low = i;
        if (x[i] > x[high]) high = i;
    }
    Extended xmin = x[low], xmax = x[high];
    if (xmin == xmax) {
        xmin = scaleMin;
        xmax = scaleMax;
    }
    constexpr int32_t bins = SplineSteps + 1;
    std::vector<std::ptrdiff_t> bin(bins + 1, -1);
    // The two extreme points are entered first: the loop below fills empty bins only, so it cannot
    // replace them and the line reaches both ends of the data.
    bin[1] = static_cast<std::ptrdiff_t>(low);
    bin[bins] = static_cast<std::ptrdiff_t>(high);
    for (std::size_t m = 0; m < n; ++m) {
        // With X from 0 to 100, x = 30 gives 15 + 1, bin 16. Rounding makes the first and last
        // bins half as wide as the others.
        const Extended b = RoundToWhole((x[m] - xmin) / (xmax - xmin) * SplineSteps) + 1;
        if (!(b >= 1 && b <= bins)) continue;  // outside the scale, or no span at all
        const auto k = static_cast<std::size_t>(b);
        if (bin[k] < 0) bin[k] = static_cast<std::ptrdiff_t>(m);
    }
    for (int32_t k = 1; k <= bins; ++k) {
        if (bin[k] < 0) continue;
        knots.X.push_back(x[bin[k]]);
        knots.Y.push_back(y[bin[k]]);
    }
    return knots;
}

CubicSpline::CubicSpline(SplineKnots knots) : x_(std::move(knots.X)), y_(std::move(knots.Y)) {
    const std::size_t n = std::min(x_.size(), y_.size());
    x_.resize(n);
    y_.resize(n);
    // The first two knots alone decide the direction; the search in operator() needs X rising.
    if (n >= 2 && x_[1] < x_[0]) {
        std::reverse(x_.begin(), x_.end());
        std::reverse(y_.begin(), y_.end());
    }
    b_.assign(n, 0);
    c_.assign(n, 0);
    d_.assign(n, 0);
    if (n < 2) return;
    if (n == 2) {
        b_[0] = b_[1] = (y_[1] - y_[0]) / (x_[1] - x_[0]);
        return;
    }
    // SPLINE: tridiagonal system with b the diagonal, d the off-diagonal, c the right side.
    const std::size_t last = n - 1;
    d_[0] = x_[1] - x_[0];
    c_[1] = (y_[1] - y_[0]) / d_[0];
    for (std::size_t i = 1; i < last; ++i) {
        d_[i] = x_[i + 1] - x_[i];
        b_[i] = 2 * (d_[i - 1] + d_[i]);
        c_[i + 1] = (y_[i + 1] - y_[i]) / d_[i];
        c_[i] = c_[i + 1] - c_[i];
    }
    b_[0] = -d_[0];
    b_[last] = -d_[last - 1];
    c_[0] = 0;
    c_[last] = 0;
    // With three knots both end values stay 0, which makes the three c equal and the curve one
    // parabola.
    if (n > 3) {
        c_[0] = c_[2] / (x_[3] - x_[1]) - c_[1] / (x_[2] - x_[0]);
        c_[last] = c_[last - 1] / (x_[last] - x_[last - 2]) - c_[last - 2] / (x_[last - 1] - x_[last - 3]);
        c_[0] = c_[0] * d_[0] * d_[0] / (x_[3] - x_[0]);
        c_[last] = -c_[last] * d_[last - 1] * d_[last - 1] / (x_[last] - x_[last - 3]);
    }
    // Forward elimination clears the lower off-diagonal; the loop after it substitutes back from
    // the last knot.
    for (std::size_t i = 1; i <= last; ++i) {
        const Extended t = d_[i - 1] / b_[i - 1];
        b_[i] -= t * d_[i - 1];
        c_[i] -= t * c_[i - 1];
    }
    c_[last] /= b_[last];
    for (std::size_t ib = 1; ib <= last; ++ib) {
        const std::size_t i = last - ib;
        c_[i] = (c_[i] - d_[i] * c_[i + 1]) / b_[i];
    }
    // Taken before the loop, which overwrites c and d. The loop must run upward, as step i still
    // needs the unscaled c of i + 1.
    b_[last] = (y_[last] - y_[last - 1]) / d_[last - 1] + d_[last - 1] * (c_[last - 1] + 2 * c_[last]);
    for (std::size_t i = 0; i < last; ++i) {
        b_[i] = (y_[i + 1] - y_[i]) / d_[i] - d_[i] * (c_[i + 1] + 2 * c_[i]);
        d_[i] = (c_[i + 1] - c_[i]) / d_[i];
        c_[i] = 3 * c_[i];
    }
    c_[last] = 3 * c_[last];
    d_[last] = d_[last - 1];
}

Extended CubicSpline::operator()(Extended u) const {
    const std::size_t n = x_.size();
    if (n == 0) return 0;
    if (n == 1) return y_[0];
    // SEVAL: the interval by binary search (its first and last extend outwards).
    std::size_t i = 0, j = n;
    // A u at or beyond the last knot ends with i on that knot, which is why it has coefficients of
    // its own; a u below the first leaves i at 0.
    while (j > i + 1) {
        const std::size_t k = (i + j) / 2;
        if (u < x_[k]) j = k;
        else i = k;
    }
    const Extended dx = u - x_[i];
    return y_[i] + dx * (b_[i] + dx * (c_[i] + dx * d_[i]));
}

}  // namespace qel::plots
