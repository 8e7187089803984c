// The temperature at which a saturation curve P(T) reaches a pressure: Newton from a
// start with the forward-difference slope over 0.05 K, steps damped to a fifth in the
// first five, a zero slope moving T up 0.02 K (or to Tck - 0.01 where that would pass
// Tck); done when the full step is below 0.01 K and the curve within 0.1 % of P.
#pragma once
#include <functional>

namespace coldmere {

// The temperature, or ErrorValue after 51 steps without meeting the tests.
double SaturationTemperature(const std::function<double(double)>& curve, double P, double start, double Tck);

}  // namespace coldmere
