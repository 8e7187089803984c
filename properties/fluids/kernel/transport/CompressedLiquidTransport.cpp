/*
 * Scales a saturated liquid's viscosity or conductivity up for pressure through one exponential
 * form with two sets of constants. Callers check coverage separately, since the factors themselves
 * do not refuse a state.
 */
#include "properties/fluids/kernel/transport/CompressedLiquidTransport.h"

#include <algorithm>
#include <cmath>

namespace qel::transport {

namespace {

struct TRiseFit {
    long double a, n, b;
};

// Least largest relative deviation over the isobars' rows (see the header).
constexpr TRiseFit ViscosityRise{0.03398L, 0.70L, 0.16L};
constexpr TRiseFit ConductivityRise{0.01625L, 0.80L, 0.10L};

long double Factor(const TRiseFit& fit, long double Tr, long double dPr) {
    if (!(dPr > 0)) return 1;
    // The cap keeps 1 - t at 0.05 or more, so the power stays real and nonzero even at or above
    // Tc.
    const long double t = std::min(Tr, CompressedLiquidMaxTr);
    return std::exp(fit.a * dPr / (std::pow(1 - t, fit.n) * (1 + fit.b * dPr)));
}

}  // namespace

bool CompressedLiquidCovered(long double Tr, long double dPr, long double maxRise) {
    if (!(dPr > 0)) return true;
    return dPr <= maxRise && (Tr <= CompressedLiquidMaxTr || dPr <= CompressedLiquidNearCriticalRise);
}

long double CompressedLiquidViscosityFactor(long double Tr, long double dPr) { return Factor(ViscosityRise, Tr, dPr); }

long double CompressedLiquidConductivityFactor(long double Tr, long double dPr) {
    return Factor(ConductivityRise, Tr, dPr);
}

long double CompressedLiquidConductivityCapRise(long double Tr) {
    // ln F = a dPr / (m (1 + b dPr)) with m = (1 - Tr)^n, solved for dPr.
    const long double m = std::pow(1 - std::min(Tr, CompressedLiquidMaxTr), ConductivityRise.n);
    const long double L = std::log(CompressedLiquidConductivityMaxFactor) * m;
    // At Tr = 0.95, m is about 0.091 and L 0.0087, giving a dPr of about 0.56. The divisor stays
    // positive for Tr from 0 up, where m is at most 1.
    return L / (ConductivityRise.a - L * ConductivityRise.b);
}

}  // namespace qel::transport
