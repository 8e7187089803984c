/*
 * Evaluates nitrogen's reduced Helmholtz energy and its first derivatives in closed form, so the
 * base class's numeric differences are not needed. The three residual functions walk one shared
 * coefficient table: a changed coefficient reaches them all, but a changed term form must be
 * carried into each by hand. Saturation values come from the ancillary catalogue, which is handed
 * the equation itself.
 */
#include "properties/fluids/kernel/highaccuracy/NitrogenEquation.h"

#include <cmath>
#include "properties/fluids/kernel/highaccuracy/AncillaryCatalogue.h"

namespace qel::highaccuracy {

namespace {

struct ResidualTerm {
    Real n;
    int d;
    Real t;
    int l;  // 0: polynomial term; else the exponent of delta in exp(-delta^l)
};

constexpr ResidualTerm kResidual[28] = {
    {0.9499541827L, 1, 0.25L, 0},      {0.2481718513L, 2, 0.25L, 0},     {-0.2046287122L, 3, 0.25L, 0},
    {-0.1748429008L, 2, 0.5L, 0},      {0.6387017148L, 3, 0.5L, 0},      {-0.5272986168L, 3, 0.75L, 0},
    {-2.049741504L, 1, 1, 0},          {0.05551383553L, 4, 1, 0},        {-0.0008191106396L, 6, 1, 0},
    {0.2650110798L, 1, 1.5L, 0},       {0.07311459372L, 2, 2, 0},        {-0.02813080718L, 4, 2, 0},
    {0.001659823569L, 6, 2, 0},        {-0.3785445194L, 1, 3, 0},        {0.1895290433L, 2, 3, 0},
    {-0.007001895093L, 4, 3, 0},       {-0.05032519699L, 2, 1, 2},       {0.06012817812L, 2, 2, 2},
    {-0.04927710927L, 1, 3, 3},        {0.06512013679L, 4, 4, 2},        {0.1138121942L, 1, 4, 3},
    {-0.0955140963197L, 2, 5, 2},      {0.0211835414L, 4, 6, 2},         {-0.01100721771L, 2, 8, 4},
    {0.0128443221L, 4, 14, 4},         {-0.0105447491L, 4, 18, 4},       {-0.0001484600538L, 2, 20, 4},
    {-0.005806483467L, 3, 22, 3},
};

// Ideal part.
constexpr Real kA1 = 10.26835183L, kA2 = -8.27236253L, kA3 = 2.50418363823L, kA4 = 0.0047683932094094L;
// kTheta is reduced by TCritical: 26.5736 * 126.193 K is about 3353 K.
constexpr Real kB = 1.00773735767L, kTheta = 26.573630074568L;
constexpr Real kPowerC[5] = {6.9424036722816E-05L, -0.0011904392277274L, 0.00055206639361281L,
                             -3.9535259257331E-05L, 4.2933110331017E-07L};
constexpr int kPowerT[5] = {3, 2, -1, -2, -3};

}  // namespace

NitrogenEquation::NitrogenEquation()
    : HelmholtzEquation(HelmholtzConstants{8.314344L, 126.193L, 3397.8L, 1 / 313.1057718L, 28.0134L, 63.148L, 2000,
                                           1000000}) {}

// Needs tau > 0 and delta > 0; at zero density log(delta) is minus infinity.
Real NitrogenEquation::Phi0(Real tau, Real delta) const {
    Real sum = std::log(delta) + kA1 + kA2 * tau + kA3 * std::log(tau) + kA4 * (tau * std::log(tau) - tau) +
               kB * std::log(1 - std::exp(-kTheta * tau));
    for (int k = 0; k < 5; ++k) sum += kPowerC[k] * IntPow(tau, kPowerT[k]);
    return sum;
}

// Delta is unnamed because it enters Phi0 only through log(delta), which has no tau derivative.
Real NitrogenEquation::Phi0Tau(Real tau, Real) const {
    const Real e = std::exp(-kTheta * tau);
    // The kA4 part reduces to log(tau) because tau * log(tau) - tau differentiates to just that.
    Real sum = kA2 + kA3 / tau + kA4 * std::log(tau) + kB * kTheta * e / (1 - e);
    for (int k = 0; k < 5; ++k) sum += kPowerC[k] * kPowerT[k] * IntPow(tau, kPowerT[k] - 1);
    return sum;
}

Real NitrogenEquation::PhiR(Real tau, Real delta) const {
    Real sum = 0;
    for (const ResidualTerm& term : kResidual) {
        Real value = term.n * IntPow(delta, term.d) * RealPow(tau, term.t);
        // Without the test a polynomial term, l = 0, would be scaled by exp(-1), about 0.368,
        // since IntPow(delta, 0) is 1.
        if (term.l > 0) value *= std::exp(-IntPow(delta, term.l));
        sum += value;
    }
    return sum;
}

Real NitrogenEquation::PhiRDelta(Real tau, Real delta) const {
    Real sum = 0;
    for (const ResidualTerm& term : kResidual) {
        // For d = 1 the power is 0 and IntPow gives 1 even at delta = 0, so the slope stays finite
        // at vanishing density.
        const Real base = term.n * IntPow(delta, term.d - 1) * RealPow(tau, term.t);
        if (term.l == 0) {
            sum += base * term.d;
        } else {
            const Real dl = IntPow(delta, term.l);
            // Product rule with delta^(d - 1) factored out: for d = 2, l = 2 and delta = 1 the
            // bracket is 2 - 2 * 1 = 0, the term's peak.
            sum += base * std::exp(-dl) * (term.d - term.l * dl);
        }
    }
    return sum;
}

Real NitrogenEquation::PhiRTau(Real tau, Real delta) const {
    Real sum = 0;
    for (const ResidualTerm& term : kResidual) {
        Real value = term.n * term.t * RealPow(tau, term.t - 1) * IntPow(delta, term.d);
        if (term.l > 0) value *= std::exp(-IntPow(delta, term.l));
        sum += value;
    }
    return sum;
}

namespace {

// Looked up once, on first use; the catalogue must hold an entry under this exact name, as the
// pointer is dereferenced directly.
const SaturationAncillaries& NitrogenAncillaries() {
    static const SaturationAncillaries& a = *FindAncillaries("Nitrogen");
    return a;
}

}  // namespace

Real NitrogenEquation::SatPressure(Real T) const { return AncillarySatPressure(NitrogenAncillaries().Pressure, *this, T); }

// Passing *this lets a density be refined on this equation. SaturationDensity asks for
// SatPressure, not for a density, so it does not call back into this method.
Real NitrogenEquation::SatLiquidDensity(Real T) const {
    return AncillarySatDensity(NitrogenAncillaries().Liquid, *this, T);
}

Real NitrogenEquation::SatVaporDensity(Real T) const {
    return AncillarySatDensity(NitrogenAncillaries().Vapour, *this, T);
}

}  // namespace qel::highaccuracy
