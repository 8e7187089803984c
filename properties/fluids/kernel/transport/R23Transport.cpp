#include "properties/fluids/kernel/transport/R23Transport.h"

#include <cmath>

namespace qel::transport {

namespace {

long double PowerOrZero(long double x, long double y) { return x > 0 ? std::pow(x, y) : 0; }

// Integer powers of ln T* for either sign of the logarithm.
long double R23CollisionIntegral(long double T) {
    constexpr long double a[] = {0.4425728L, -0.5138403L, 0.1547566L, -0.02821844L, 0.001578286L};
    const long double L = std::log(T / 243.91L);
    return std::exp(a[0] + L * (a[1] + L * (a[2] + L * (a[3] + L * a[4]))));
}

// The blend of a dilute part x0 and a dense part with the limiting density rhoL.
long double Blend(long double x0, long double T, long double rhoM, long double rhoL, long double amplitude,
                  long double energy, long double exponent) {
    constexpr long double R = 8.31451L;
    const long double d =
        amplitude * std::sqrt(T) * rhoL * rhoL / (rhoL - rhoM) * std::exp(energy * rhoM / ((rhoL - rhoM) * R * T));
    return x0 * PowerOrZero(1 - rhoM / rhoL, exponent) + d * PowerOrZero(rhoM / rhoL, exponent);
}

}  // namespace

long double R23DiluteViscosity(long double T, long double molarWeight) {
    // 5/16 sqrt(m k T / pi) / sigma^2 Omega with m = M / (1000 N_A), sigma = 0.42781 nm.
    constexpr long double kBoltzmann = 1.380658E-23L;
    constexpr long double kPiTimesAvogadro = 1.891910135811252E27L;  // 1000 pi N_A
    return 0.3125L * 1E24L * std::sqrt(molarWeight * kBoltzmann * T / kPiTimesAvogadro) /
           (0.42781L * 0.42781L * R23CollisionIntegral(T));
}

long double R23Viscosity(long double T, long double rhoM, long double molarWeight) {
    return 1E-6L * Blend(R23DiluteViscosity(T, molarWeight), T, rhoM, 32.174L, 0.1832L, 771.23L, 1.3163L);
}

long double R23Conductivity(long double T, long double rhoM) {
    const long double k0 = 0.05366L * T - 2.537L;  // mW/(m K)
    return 0.001L * Blend(k0, T, rhoM, 68.345L, 0.14914L, 2508.58L, 0.94215L);
}

}  // namespace qel::transport
