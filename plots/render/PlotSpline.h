// The smoothed line of a plot curve: knots chosen from the points, and the cubic
// spline through them with end conditions from the cubics through the first and last
// four knots (Forsythe, Malcolm and Moler, "Computer Methods for Mathematical
// Computations", SPLINE and SEVAL).
#pragma once
#include <cstdint>
#include <vector>
#include "core/base/Types.h"

namespace qel::plots {

// Curves of up to this many points use every point as a knot; longer ones take one
// point from each of SplineSteps + 1 bins of X.
inline constexpr int32_t SplineSteps = 50;

struct SplineKnots {
    std::vector<Extended> X, Y;
};

// The knots of a curve: every point in data order, or for longer curves the point of
// the smallest X, the one of the largest, and the first point of every other X bin,
// in bin order. scaleMin and scaleMax stand in when all X are equal.
SplineKnots SelectSplineKnots(const std::vector<Extended>& x, const std::vector<Extended>& y, Extended scaleMin,
                              Extended scaleMax);

class CubicSpline {
public:
    // Knots in either X order (a falling X is used reversed). Fewer than 2 knots give
    // a spline that is the one knot everywhere (or 0 without knots).
    explicit CubicSpline(SplineKnots knots);
    Extended operator()(Extended u) const;

private:
    std::vector<Extended> x_, y_, b_, c_, d_;
};

}  // namespace qel::plots
