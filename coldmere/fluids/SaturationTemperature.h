// The temperature at which a saturation curve P(T) reaches a pressure: Newton from a
// start with the forward-difference slope over 0.05 K, steps damped to a fifth in the
// first five, a zero slope moving T up 0.02 K (or to Tck - 0.01 where that would pass
// Tck); done when the full step is below 0.01 K and the curve within 0.1 % of P.
//
// Those tests leave the temperature up to 0.01 K off; the saturation inverses then
// refine it to the precision of the curve, so that a curve's value at its own
// inverse gives the pressure back.
#pragma once
#include <functional>

namespace coldmere {

// The temperature, or ErrorValue after 51 steps without meeting the tests.
double SaturationTemperature(const std::function<double(double)>& curve, double P, double start, double Tck);

// T moved by full Newton steps (central-difference slope) until curve(T) = P to the
// precision of the curve; the steps stop where they no longer shrink or the curve
// cannot be evaluated, T keeping its best value.
double RefineSaturationTemperature(const std::function<double(double)>& curve, double P, double T);

// The inverse of a saturation curve that rises with T over (0.2 Tck, Tck]: Newton on
// ln P safeguarded by bisection, to the precision of the curve. ErrorValue where P
// lies outside the curve's values there.
double InverseSaturationCurve(const std::function<double(double)>& curve, double P, double Tck);

}  // namespace coldmere
