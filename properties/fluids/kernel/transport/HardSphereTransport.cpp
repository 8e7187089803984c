/*
 * Evaluates dense-liquid viscosity and conductivity by the same route: a polynomial in v0 / vm
 * gives the logarithm of the reduced property, and a factor in temperature, molar mass and molar
 * volume turns it into SI units. The molar mass multiplies under the root for viscosity but
 * divides for conductivity.
 */
#include "properties/fluids/kernel/transport/HardSphereTransport.h"

#include <cmath>
#include <iterator>

namespace qel::transport {

namespace {

// The universal curves, log10 of the reduced property as polynomials of V0 / Vm.
constexpr long double HardSphereViscosityCoeffs[] = {1.0945L,    -9.26324L, 71.0385L,  -301.9012L,
                                                     797.69L,    -1221.977L, 987.5574L, -319.4636L};
constexpr long double HardSphereConductivityCoeffs[] = {1.0655L, -3.538L, 12.12L, -12.469L, 4.562L};

template <std::size_t N>
long double Polynomial(const long double (&coeffs)[N], long double x) {
    long double sum = 0;
    // Horner's rule from the highest power down, so the tables list the constant term first.
    for (auto c = std::rbegin(coeffs); c != std::rend(coeffs); ++c) sum = sum * x + *c;
    return sum;
}

}  // namespace

long double HardSphereViscosity(long double v0, long double vm, long double T, long double m, long double r) {
    const long double s = Polynomial(HardSphereViscosityCoeffs, v0 / vm);
    return std::pow(10.0L, s) * std::sqrt(m * r * T) / (6.035E8L * std::cbrt(vm * vm));
}

long double HardSphereConductivity(long double v0, long double vm, long double T, long double m, long double r,
                                   long double rk) {
    const long double s = Polynomial(HardSphereConductivityCoeffs, v0 / vm);
    return rk * std::pow(10.0L, s) * std::sqrt(r * T / m) / (1.936E7L * std::cbrt(vm * vm));
}

}  // namespace qel::transport
