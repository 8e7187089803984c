// The shapes the transport correlations of the refrigerants are written in.
#pragma once
#include "coldmere/CheckedMath.h"

namespace coldmere {

// The Fahrenheit-like temperature of the correlations: 1.8 T - 457.67 (not 459.67).
inline double FahrenheitLike(double T) { return 1.8 * T - 457.67; }

// c3 x^3 + c2 x^2 + c1 x + c0.
inline double Cubic(double x, double c3, double c2, double c1, double c0) { return ((c3 * x + c2) * x + c1) * x + c0; }

// A low-pressure gas viscosity, Pa s: 1e-6 sqrt(T) / (a/T + b + c/T^2).
inline double KineticViscosity(double T, double a, double b, double c) {
    return CheckedDivide(1e-6 * CheckedSqrt(T), a / T + b + c / (T * T));
}

// A viscosity given in mPa s, to Pa s.
inline double FromMillipascalSeconds(double eta) { return eta / 1000; }

}  // namespace coldmere
