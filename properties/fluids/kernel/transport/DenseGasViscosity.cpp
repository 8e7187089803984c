#include "properties/fluids/kernel/transport/DenseGasViscosity.h"

#include <cmath>

namespace qel::transport {

namespace {

long double MiddleBand(long double rr) { return 0.0607L * std::pow(9.045L * rr + 0.63L, 1.739L); }

// The upper bands as published: log10(4 - log10(D)) = 0.6439 - 0.1005 rr, less
// 0.000475 (rr^3 - 10.65)^2 past the break. The break is taken where that square
// vanishes (the cube root of 10.65, which the correlation rounds to 2.2), so the two
// upper bands meet exactly.
constexpr long double Intercept = 0.6439L, Slope = 0.1005L;
long double Break() {
    static const long double at = std::cbrt(10.65L);
    return at;
}

// The published upper band misses the middle band at 0.9 by about 0.1 %; this much is
// added to its exponent at 0.9 and faded out linearly by the break, so the bands join
// exactly and the published form stands from the break on.
long double JoinOffset() {
    static const long double offset = std::log10(4 - std::log10(MiddleBand(0.9L))) - (Intercept - Slope * 0.9L);
    return offset;
}

}  // namespace

long double DenseGasViscosityTerm(long double rr) {
    if (rr <= 0.1L) return 1.656L * std::pow(rr, 1.111L);
    if (rr <= 0.9L) return MiddleBand(rr);
    long double exponent = Intercept - Slope * rr;
    if (rr < Break())
        exponent += JoinOffset() * (Break() - rr) / (Break() - 0.9L);
    else
        exponent -= 0.000475L * std::pow(rr * rr * rr - 10.65L, 2);
    return std::pow(10.0L, 4 - std::pow(10.0L, exponent));
}

}  // namespace qel::transport
