/*
 * Evaluates the ideal and residual parts of a reduced Helmholtz energy with their first
 * derivatives, and three saturation curves that depend on T alone. The constants come from one
 * record, whose residual coefficients are a single array cut into three blocks. PhiR, PhiRDelta
 * and PhiRTau walk the same exponent tables and differentiate term by term, so a change to the
 * form in one must be carried into the other two.
 */
#include "properties/fluids/kernel/highaccuracy/AlkaneEquation.h"

#include <cmath>

namespace qel::highaccuracy {

namespace {

// The exponents of the form, the same for every fluid: group A (terms 1-3) has tau
// exponents only and multiplies exp(-delta^2) - 1; group B (4-22) is polynomial;
// group C (23-37) multiplies exp(-delta^2).
constexpr Real kTauA[3] = {3, 4, 5};
constexpr int kDeltaB[19] = {1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 5, 5, 6, 7, 7, 8};
constexpr Real kTauB[19] = {0, 0.5L, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 1, 2, 3, 2, 2, 3, 3};
constexpr int kDeltaC[15] = {2, 2, 2, 4, 4, 4, 6, 6, 6, 8, 8, 8, 10, 10, 10};
constexpr Real kTauC[15] = {3, 4, 5, 3, 4, 5, 3, 4, 5, 3, 4, 5, 3, 4, 5};
constexpr int kIdealExponents[5] = {3, 2, -1, -2, -3};

// Offsets of groups B and C in ResidualCoeffs: 3 + 19 = 22, and 22 + 15 = 37 is the array's
// length.
constexpr int kFirstB = 3, kFirstC = 22;

}  // namespace

// R is a reference, so the record must outlive the equation.
AlkaneEquation::AlkaneEquation(const AlkaneRecord& record)
    : HelmholtzEquation(HelmholtzConstants{record.GasConstant, record.TCritical, record.PCritical, record.VCritical,
                                           record.MolarWeight, record.TMin, record.TMax, record.PMax}),
      R(record) {}

Real AlkaneEquation::Phi0(Real tau, Real delta) const {
    const Real* I = R.IdealCoeffs;
    // The logarithms need delta > 0 and tau > 0, and the last one needs I[10] * tau > 0 to keep
    // its argument above zero.
    Real sum = std::log(delta) + I[0] + I[1] * tau + I[2] * std::log(tau) + I[3] * (tau * std::log(tau) - tau) +
               I[4] * std::log(1 - std::exp(-I[10] * tau));
    for (int k = 0; k < 5; ++k) sum += I[5 + k] * IntPow(tau, kIdealExponents[k]);
    return sum;
}

// Delta has no name here because it enters Phi0 only through ln(delta), which the tau derivative
// removes.
Real AlkaneEquation::Phi0Tau(Real tau, Real) const {
    const Real* I = R.IdealCoeffs;
    const Real e = std::exp(-I[10] * tau);
    // The bracket tau ln(tau) - tau differentiates to ln(tau) alone, and ln(1 - e) to I[10] e / (1
    // - e).
    Real sum = I[1] + I[2] / tau + I[3] * std::log(tau) + I[4] * I[10] * e / (1 - e);
    for (int k = 0; k < 5; ++k) sum += I[5 + k] * kIdealExponents[k] * IntPow(tau, kIdealExponents[k] - 1);
    return sum;
}

Real AlkaneEquation::PhiR(Real tau, Real delta) const {
    const Real* n = R.ResidualCoeffs;
    const Real e = std::exp(-delta * delta);
    Real a = 0, b = 0, c = 0;
    for (int i = 0; i < 3; ++i) a += n[i] * RealPow(tau, kTauA[i]);
    for (int i = 0; i < 19; ++i) b += n[kFirstB + i] * IntPow(delta, kDeltaB[i]) * RealPow(tau, kTauB[i]);
    for (int i = 0; i < 15; ++i) c += n[kFirstC + i] * IntPow(delta, kDeltaC[i]) * RealPow(tau, kTauC[i]);
    // At delta = 0 the factor e - 1 is zero and the terms of b and c carry a positive power of
    // delta, so the residual vanishes as for an ideal gas.
    return a * (e - 1) + b + e * c;
}

Real AlkaneEquation::PhiRDelta(Real tau, Real delta) const {
    const Real* n = R.ResidualCoeffs;
    const Real e = std::exp(-delta * delta);
    Real a = 0, b = 0, c = 0;
    for (int i = 0; i < 3; ++i) a += n[i] * RealPow(tau, kTauA[i]);
    for (int i = 0; i < 19; ++i)
        b += n[kFirstB + i] * kDeltaB[i] * IntPow(delta, kDeltaB[i] - 1) * RealPow(tau, kTauB[i]);
    for (int i = 0; i < 15; ++i) {
        const int d = kDeltaC[i];
        // Product rule on delta^d exp(-delta^2), with the exponential left to the return line: d =
        // 2 gives 2 delta - 2 delta^3.
        c += n[kFirstC + i] * RealPow(tau, kTauC[i]) * (d * IntPow(delta, d - 1) - 2 * IntPow(delta, d + 1));
    }
    return a * (-2 * delta * e) + b + e * c;
}

Real AlkaneEquation::PhiRTau(Real tau, Real delta) const {
    const Real* n = R.ResidualCoeffs;
    const Real e = std::exp(-delta * delta);
    Real a = 0, b = 0, c = 0;
    for (int i = 0; i < 3; ++i) a += n[i] * kTauA[i] * RealPow(tau, kTauA[i] - 1);
    // Terms with tau exponent 0 vanish through the factor kTauB[i], but their power is still
    // evaluated with exponent -1, so tau must not be 0.
    for (int i = 0; i < 19; ++i)
        b += n[kFirstB + i] * kTauB[i] * IntPow(delta, kDeltaB[i]) * RealPow(tau, kTauB[i] - 1);
    for (int i = 0; i < 15; ++i) c += n[kFirstC + i] * kTauC[i] * IntPow(delta, kDeltaC[i]) * RealPow(tau, kTauC[i] - 1);
    return a * (e - 1) + b + e * c;
}

Real AlkaneEquation::SatPressure(Real T) const {
    if (T == 0) return -999;
    const Real* a = R.VaporPressureCoeffs;
    // x is 0 at the triple point and 1 at the critical point. Above the critical temperature 1 -
    // x, the base of the a[4] term, turns negative.
    const Real x = (1 - R.TripleTemperature / T) / (1 - R.TripleTemperature / R.TCritical);
    const Real rest = a[0] * x + a[1] * x * x + a[2] * x * x * x + a[3] * x * x * x * x +
                      a[4] * x * RealPow(1 - x, R.VaporPressureExponent);
    // Pt exp(rest) is exp(ln Pt + rest), exactly Pt at the triple point.
    return 1000 * R.TriplePressure * std::exp(rest);
}

Real AlkaneEquation::SatVaporDensity(Real T) const {
    const Real* b = R.VaporDensityCoeffs;
    // m3/kg times kg/kmol gives m3/kmol, whose inverse is in mol/L, the unit of the triple-point
    // densities.
    const Real rhoC = 1 / (R.VCritical * R.MolarWeight);
    const Real c = (R.TCritical - T) / (R.TCritical - R.TripleTemperature);
    // f is the share of the way from critical to triple-point density on a logarithmic scale: f =
    // 0 gives rhoC, f = 1 gives TripleVaporDensity.
    const Real f = b[0] * c * R.TCritical / T + b[1] * RealPow(c, R.VaporDensityExponent) + b[2] * c +
                   b[3] * RealPow(c, 4.0L / 3) + b[4] * RealPow(c, 5.0L / 3) + b[5] * c * c;
    return R.MolarWeight * std::exp(std::log(rhoC) - f * std::log(rhoC / R.TripleVaporDensity));
}

Real AlkaneEquation::SatLiquidDensity(Real T) const {
    const Real* k = R.LiquidDensityCoeffs;
    const Real rhoC = 1 / (R.VCritical * R.MolarWeight);
    const Real c = (R.TCritical - T) / (R.TCritical - R.TripleTemperature);
    // At the critical temperature the sum's limit is the critical density; its terms
    // (ln c, 1/c) cannot be evaluated there.
    if (c <= 0) return R.MolarWeight * rhoC;
    // At the triple point c = 1, so the logarithm and the brackets are all zero and g = 0.
    const Real g = k[0] * std::log(c) + k[1] * (1 - 1 / c) + k[2] * (1 - RealPow(c, -2.0L / 3)) +
                   k[3] * (1 - RealPow(c, -1.0L / 3)) + k[4] * (1 - RealPow(c, 1.0L / 3)) +
                   k[5] * (1 - RealPow(c, 2.0L / 3)) + k[6] * (1 - c);
    // rho_c + e^G (rho_tl - rho_c), written so that G = 0 gives rho_tl exactly.
    const Real e = std::exp(g);
    return R.MolarWeight * (e * R.TripleLiquidDensity + (1 - e) * rhoC);
}

}  // namespace qel::highaccuracy
