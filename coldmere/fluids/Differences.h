// The derivative of a smooth function of one variable by a central difference. The
// step is a small fraction of x: both its truncation (of the step squared) and the
// rounding it magnifies then stay near 1e-10 of the derivative, far below what a
// one-sided difference of a fixed step gives.
#pragma once

namespace coldmere {

inline constexpr double CentralStep = 1e-5;

template <class F>
double CentralDifference(F f, double x) {
    const double h = CentralStep * x;
    return (f(x + h) - f(x - h)) / (2 * h);
}

}  // namespace coldmere
