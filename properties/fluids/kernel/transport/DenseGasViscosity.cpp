#include "properties/fluids/kernel/transport/DenseGasViscosity.h"

#include <cmath>

namespace qel::transport {

namespace {

long double MiddleBand(long double rr) { return 0.0607L * std::pow(9.045L * rr + 0.63L, 1.739L); }

// The upper bands: log10(4 - log10(D)) = 0.6439 - slope rr [- 0.000475 (rr^3 - 10.65)^2
// above 2.2]. The slope is the one that makes them meet the middle band at 0.9
// exactly (0.10044, where the published correlation rounds to 0.1005).
long double UpperSlope() {
    static const long double slope = (0.6439L - std::log10(4 - std::log10(MiddleBand(0.9L)))) / 0.9L;
    return slope;
}

}  // namespace

long double DenseGasViscosityTerm(long double rr) {
    if (rr <= 0.1L) return 1.656L * std::pow(rr, 1.111L);
    if (rr <= 0.9L) return MiddleBand(rr);
    long double exponent = 0.6439L - UpperSlope() * rr;
    if (rr >= 2.2L) exponent -= 0.000475L * std::pow(rr * rr * rr - 10.65L, 2);
    return std::pow(10.0L, 4 - std::pow(10.0L, exponent));
}

}  // namespace qel::transport
