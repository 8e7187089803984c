#include "properties/fluids/kernel/highaccuracy/NitrogenEquation.h"

#include <cmath>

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
constexpr Real kB = 1.00773735767L, kTheta = 26.573630074568L;
constexpr Real kPowerC[5] = {6.9424036722816E-05L, -0.0011904392277274L, 0.00055206639361281L,
                             -3.9535259257331E-05L, 4.2933110331017E-07L};
constexpr int kPowerT[5] = {3, 2, -1, -2, -3};

// Ancillaries.
constexpr Real kVapourN[6] = {-5.072183802L, 13.67990776L, -11.94002133L, 2.641788411L, -0.3781265428L, 0.07593697713L};
constexpr Real kVapourT[6] = {1, 1.9L, 2.4L, 3.5L, 5.5L, 7};
constexpr Real kLiquidN[10] = {17.80437699L, 0, 1202.958313L, -4601.087081L, 10512.65347L,
                               -11885.82325L, 0, 17409.12806L, -19342.02934L, 7191.464655L};
constexpr Real kLiquidN0325 = 0.8015275102L, kLiquidM = -189.571751L;
constexpr Real kGasN[10] = {1.345167397L, 27.21335451L, 118.9562787L, -268.1972897L, 329.2110413L,
                            -138.1052419L, 0, 0, 0, 34.47426258L};
constexpr Real kGasN0325 = -1.592975033L, kGasM = -57.24027229L;

// Sum over k = 2..11 of n_k theta^(k/3) + n0325 theta^0.325 + m ln(Tc/T).
Real DensitySeries(const Real (&n)[10], Real n0325, Real m, Real theta, Real tcOverT) {
    Real sum = n0325 * RealPow(theta, 0.325L) + m * std::log(tcOverT);
    for (int k = 2; k <= 11; ++k) sum += n[k - 2] * RealPow(theta, k / 3.0L);
    return sum;
}

}  // namespace

NitrogenEquation::NitrogenEquation()
    : HelmholtzEquation(HelmholtzConstants{8.314344L, 126.193L, 3397.8L, 1 / 313.1057718L, 28.0134L, 63.148L, 2000,
                                           1000000}) {}

Real NitrogenEquation::Phi0(Real tau, Real delta) const {
    Real sum = std::log(delta) + kA1 + kA2 * tau + kA3 * std::log(tau) + kA4 * (tau * std::log(tau) - tau) +
               kB * std::log(1 - std::exp(-kTheta * tau));
    for (int k = 0; k < 5; ++k) sum += kPowerC[k] * IntPow(tau, kPowerT[k]);
    return sum;
}

Real NitrogenEquation::Phi0Tau(Real tau, Real) const {
    const Real e = std::exp(-kTheta * tau);
    Real sum = kA2 + kA3 / tau + kA4 * std::log(tau) + kB * kTheta * e / (1 - e);
    for (int k = 0; k < 5; ++k) sum += kPowerC[k] * kPowerT[k] * IntPow(tau, kPowerT[k] - 1);
    return sum;
}

Real NitrogenEquation::PhiR(Real tau, Real delta) const {
    Real sum = 0;
    for (const ResidualTerm& term : kResidual) {
        Real value = term.n * IntPow(delta, term.d) * RealPow(tau, term.t);
        if (term.l > 0) value *= std::exp(-IntPow(delta, term.l));
        sum += value;
    }
    return sum;
}

Real NitrogenEquation::PhiRDelta(Real tau, Real delta) const {
    Real sum = 0;
    for (const ResidualTerm& term : kResidual) {
        const Real base = term.n * IntPow(delta, term.d - 1) * RealPow(tau, term.t);
        if (term.l == 0) {
            sum += base * term.d;
        } else {
            const Real dl = IntPow(delta, term.l);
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

Real NitrogenEquation::SatPressure(Real T) const {
    const Real x = C.TCritical / T - 1;
    Real sum = 1;
    for (int i = 0; i < 6; ++i) sum += kVapourN[i] * RealPow(x, kVapourT[i]);
    return C.PCritical * (T / C.TCritical) * sum;
}

Real NitrogenEquation::SatLiquidDensity(Real T) const {
    const Real theta = 1 - T / C.TCritical;
    return (1 + DensitySeries(kLiquidN, kLiquidN0325, kLiquidM, theta, C.TCritical / T)) / C.VCritical;
}

Real NitrogenEquation::SatVaporDensity(Real T) const {
    const Real theta = 1 - T / C.TCritical;
    return std::exp(DensitySeries(kGasN, kGasN0325, kGasM, theta, C.TCritical / T)) / C.VCritical;
}

}  // namespace qel::highaccuracy
