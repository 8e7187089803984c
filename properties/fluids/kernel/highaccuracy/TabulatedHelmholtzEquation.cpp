/*
 * Evaluates a fluid's reduced Helmholtz energy and its first derivatives by tau and delta from
 * data tables. The residual side runs through ResidualTerm, which puts what the terms share at one
 * (tau, delta) into a SharedFactors and adds up TermValue over the table. The ideal side is either
 * a closed sum or is built from integrals of the heat capacity, as IdealPart.form says. The three
 * derivative overrides pick the exact or the central-difference version by the fluid's slots. The
 * equations read tables and saturation lines they do not own, and SharedEquation keeps one
 * equation per fluid.
 */
#include "properties/fluids/kernel/highaccuracy/TabulatedHelmholtzEquation.h"

#include <array>
#include <cmath>
#include <iterator>
#include "properties/fluids/kernel/highaccuracy/SaturationLine.h"

namespace qel::highaccuracy {

namespace {

// An ordinary return value and not an error state, so a caller has to ask HasAncillaries() before
// using a saturation result.
constexpr Real kNoAncillary = -999;

// Whole delta exponents by repeated multiplication, R152a's real ones by powers. The
// exponent is told whole through a double (exact for these), whose conversion to int
// needs none of the x87 rounding-mode switches that floor and a long double's
// conversion cost, which made this test most of the time of a Helmholtz sum.
Real DeltaPow(Real delta, Real d) {
    const double shortD = static_cast<double>(d);
    // The bound keeps the conversion to int within range; a NaN fails the comparison too and goes
    // on to RealPow.
    if (std::fabs(shortD) < 1e9) {
        const int whole = static_cast<int>(shortD);
        // The conversion truncates, so the comparison rejects fractions: d = 2 gives 2 and is
        // multiplied out, d = 0.5 gives 0 and is left to RealPow.
        if (static_cast<Real>(whole) == d) return IntPow(delta, whole);
    }
    return RealPow(delta, d);
}
// d delta^(d - 1); 0 for d = 0, also at delta = 0.
Real DeltaPowSlope(Real delta, Real d) { return d == 0 ? 0 : d * DeltaPow(delta, d - 1); }
Real TauPowSlope(Real tau, Real t) { return t == 0 ? 0 : t * RealPow(tau, t - 1); }

// One critical-region term of carbon dioxide's kind with its two derivatives.
Real NonAnalyticTerm(const ResidualTermData& term, int part, Real tau, Real delta) {
    const Real dm1 = delta - 1;
    const Real s = dm1 * dm1;
    // As s is already a square, this power is |delta - 1|^(1/betaN): with betaN = 0.5 and delta =
    // 1.1, s = 0.01 and the exponent is 1, giving 0.01 = 0.1^2.
    const Real w = (1 - tau) + term.A * RealPow(s, 1 / (2 * term.betaN));
    const Real Delta = w * w + term.B * RealPow(s, term.a);
    const Real psi = std::exp(-term.C * s - term.D * (tau - 1) * (tau - 1));
    const Real Db = RealPow(Delta, term.b);
    if (part == 0) return term.n * Db * delta * psi;
    const Real Dbm1 = RealPow(Delta, term.b - 1);
    if (part == 1) {
        // w falls by 1 per unit of tau and the B part does not depend on tau, so Delta has the tau
        // slope -2 w.
        const Real dDbdTau = -2 * w * term.b * Dbm1;
        const Real dPsidTau = -2 * term.D * (tau - 1) * psi;
        return term.n * delta * (dDbdTau * psi + Db * dPsidTau);
    }
    // Chain rule through s, whose delta slope is 2 dm1; that factor is taken out in front, which
    // leaves 2 / betaN in the first part and 2 B a in the second.
    const Real dDeltadDelta =
        dm1 * (term.A * w * (2 / term.betaN) * RealPow(s, 1 / (2 * term.betaN) - 1) +
               2 * term.B * term.a * RealPow(s, term.a - 1));
    const Real dDbdDelta = term.b * Dbm1 * dDeltadDelta;
    const Real dPsidDelta = -2 * term.C * dm1 * psi;
    return term.n * (Db * (psi + delta * dPsidDelta) + dDbdDelta * delta * psi);
}

// What every term of one evaluation shares, computed once per sum instead of once per
// term: log(tau) for the powers of tau, and exp(-delta^l) for each exponent l. Powers
// taken as exp(t log(tau)) give the same values as RealPow.
struct SharedFactors {
    Real tau, delta, logTau;
    // Filled on demand, hence mutable under the const reference TermValue gets. An entry depends
    // on delta as well as l, so delta must not change once the object is in use.
    mutable std::array<Real, 12> expOfDeltaPow{};
    mutable std::array<bool, 12> known{};
    // The 0 stored for a tau that is not positive is never used as a logarithm, since TauPow tests
    // tau first.
    SharedFactors(Real t, Real d) : tau(t), delta(d), logTau(t > 0 ? std::log(t) : 0) {}
    Real TauPow(Real t) const { return tau > 0 ? std::exp(t * logTau) : 0; }
    Real TauPowSlope(Real t) const { return t == 0 ? 0 : t * TauPow(t - 1); }
    Real ExpOfDeltaPow(int l) const {
        // Exponents without a slot in the arrays are computed afresh at each call.
        if (l < 0 || l >= static_cast<int>(known.size())) return std::exp(-IntPow(delta, l));
        if (!known[l]) {
            expOfDeltaPow[l] = std::exp(-IntPow(delta, l));
            known[l] = true;
        }
        return expOfDeltaPow[l];
    }
};

// part = 0: the term; 1: its tau derivative; 2: its delta derivative.
Real TermValue(const ResidualTermData& term, int part, const SharedFactors& shared) {
    const Real tau = shared.tau, delta = shared.delta;
    if (term.kind == TermKind::NonAnalytic) return NonAnalyticTerm(term, part, tau, delta);
    const Real tp = shared.TauPow(term.t);
    const Real tSlope = part == 1 ? shared.TauPowSlope(term.t) : 0;
    // This kind has no delta^d factor, so it returns before dp is formed. The -1 makes the term
    // vanish at delta = 0 and drops out of the delta derivative.
    if (term.kind == TermKind::BwrBoundary) {
        const Real e = std::exp(-term.gamma * delta * delta);
        if (part == 0) return term.n * tp * (e - 1);
        if (part == 1) return term.n * tSlope * (e - 1);
        return term.n * tp * (-2 * term.gamma * delta * e);
    }
    const Real dp = DeltaPow(delta, term.d);
    // The factor of delta^d tau^t and its delta slope; for the Gaussian bell also its tau slope.
    Real factor = 1, factorDeltaSlope = 0, factorTauSlope = 0;
    switch (term.kind) {
        case TermKind::Polynomial:
            break;
        case TermKind::Exponential: {
            factor = shared.ExpOfDeltaPow(term.l);
            // For l = 2 and delta = 0.5 the factor is exp(-0.25) = 0.7788 and its slope -2 * 0.5 *
            // 0.7788 = -0.7788.
            factorDeltaSlope = -term.l * IntPow(delta, term.l - 1) * factor;
            break;
        }
        case TermKind::BwrExponential:
            factor = std::exp(-term.gamma * delta * delta);
            factorDeltaSlope = -2 * term.gamma * delta * factor;
            break;
        case TermKind::Gaussian: {
            // Here gamma is the centre of the bell in tau, while in the two Bwr kinds it is the
            // coefficient of delta^2.
            const Real de = delta - term.epsilon, tg = tau - term.gamma;
            factor = std::exp(-term.alpha * de * de - term.beta * tg * tg);
            factorDeltaSlope = -2 * term.alpha * de * factor;
            factorTauSlope = -2 * term.beta * tg * factor;
            break;
        }
        // Both kinds have returned above; they are listed so that the switch names each kind.
        case TermKind::BwrBoundary:
        case TermKind::NonAnalytic:
            break;
    }
    if (part == 0) return term.n * dp * tp * factor;
    if (part == 1) return term.n * dp * (tSlope * factor + tp * factorTauSlope);
    return term.n * tp * (DeltaPowSlope(delta, term.d) * factor + dp * factorDeltaSlope);
}

// The integrals from T0 to T of cp0 dT (kJ/kg) and of cp0 / T dT (kJ/kg-K).
void HeatCapacityIntegrals(const IdealPartData& ideal, Real tc, Real T, Real& H, Real& S) {
    const Real T0 = ideal.T0;
    H = 0;
    S = 0;
    for (size_t k = 0; k < ideal.cp.size(); ++k) {
        const Real c = ideal.cp[k];
        const int kk = static_cast<int>(k);
        if (!ideal.cpInTau) {
            // Both integrals are 0 at T = T0, which makes h0 and s0 the values at the reference
            // temperature. For k = 1 they are c (T^2 - T0^2) / 2 and c (T - T0); for k = 0 the
            // entropy integrand is c / T and needs the logarithm.
            H += c * (IntPow(T, kk + 1) - IntPow(T0, kk + 1)) / (kk + 1);
            S += kk == 0 ? c * std::log(T / T0) : c * (IntPow(T, kk) - IntPow(T0, kk)) / kk;
            continue;
        }
        // c (Tc / T)^k: integrals of T^-k and T^-(k+1).
        const Real ck = c * IntPow(tc, kk);
        // k = 1 needs its own branch because the general formula would divide by 1 - k = 0. For k
        // = 2 that formula gives ck (1 / T0 - 1 / T).
        if (kk == 0) H += ck * (T - T0);
        else if (kk == 1) H += ck * std::log(T / T0);
        else H += ck * (IntPow(T, 1 - kk) - IntPow(T0, 1 - kk)) / (1 - kk);
        S += kk == 0 ? ck * std::log(T / T0) : ck * (IntPow(T, -kk) - IntPow(T0, -kk)) / -kk;
    }
}

}  // namespace

TabulatedHelmholtzEquation::TabulatedHelmholtzEquation(HelmholtzFluid fluid)
    : TabulatedHelmholtzEquation(DefinitionOf(fluid), ResidualTable(fluid), SaturationLineOf(fluid)) {}

// The ideal part is copied, but its spans, the terms and the ancillaries still point to the
// caller's data, which must outlive the equation.
TabulatedHelmholtzEquation::TabulatedHelmholtzEquation(const FluidDefinition& definition,
                                                       std::span<const ResidualTermData> terms,
                                                       const SaturationLine* ancillaries)
    : HelmholtzEquation(definition.constants),
      IdealPart(definition.ideal),
      Slots(definition.numeric),
      Terms(terms),
      Ancillaries(ancillaries) {}

Real TabulatedHelmholtzEquation::Phi0(Real tau, Real delta) const {
    if (IdealPart.form == IdealForm::HeatCapacity) {
        const Real R = C.GasConstant, M = C.MolarWeight, T = C.TCritical / tau;
        // The density M P / (R T0) times the critical volume, with P = 1 kPa as the unwritten
        // factor.
        const Real delta0 = C.VCritical * M / (R * IdealPart.T0);
        Real H = 0, S = 0;
        HeatCapacityIntegrals(IdealPart, C.TCritical, T, H, S);
        // M turns the integrals per kg into values per kmol to match h0, s0 and R. At T = T0 and
        // delta = delta0 the logarithm and both integrals vanish, leaving h0 / (R T0) - s0 / R -
        // 1.
        return std::log(delta * T / (delta0 * IdealPart.T0)) + (IdealPart.h0 + M * H) / (R * T) -
               (IdealPart.s0 + M * S) / R - 1;
    }
    // With the guard a delta of 0 gives ln(1E-6), about -13.8, instead of minus infinity.
    const Real d = IdealPart.guardDelta && delta <= 0 ? 1E-6L : delta;
    Real sum = std::log(d) + IdealPart.a1 + IdealPart.a2 * tau + IdealPart.a3 * std::log(tau);
    for (const PlanckEinsteinTerm& pe : IdealPart.planckEinstein) sum += pe.b * std::log(1 - std::exp(-pe.theta * tau));
    for (const PowerTerm& p : IdealPart.powers) sum += p.c * RealPow(tau, p.t);
    return sum;
}

// Delta is unnamed because it enters the ideal part only through ln(delta), which has no tau
// derivative.
Real TabulatedHelmholtzEquation::ExactPhi0Tau(Real tau, Real) const {
    if (IdealPart.form == IdealForm::HeatCapacity) {
        // d/dtau of the heat-capacity form: -1/tau + (h0 + M H(T)) / (R T tau).
        const Real R = C.GasConstant, M = C.MolarWeight, T = C.TCritical / tau;
        Real H = 0, S = 0;
        HeatCapacityIntegrals(IdealPart, C.TCritical, T, H, S);
        // No cp term appears although H and S both change with tau: their contributions, -M cp /
        // (R tau) and +M cp / (R tau), cancel.
        return -1 / tau + (IdealPart.h0 + M * H) / (R * T * tau);
    }
    Real sum = IdealPart.a2 + IdealPart.a3 / tau;
    for (const PlanckEinsteinTerm& pe : IdealPart.planckEinstein) {
        const Real e = std::exp(-pe.theta * tau);
        sum += pe.b * pe.theta * e / (1 - e);
    }
    for (const PowerTerm& p : IdealPart.powers) sum += p.c * TauPowSlope(tau, p.t);
    return sum;
}

Real TabulatedHelmholtzEquation::ResidualTerm(int part, Real tau, Real delta) const {
    // TermValue takes whatever is neither 0 nor 1 as the delta derivative, so without this test a
    // part of 3 would return that.
    if (part < 0 || part > 2) return 0;
    Real sum = 0;
    const SharedFactors shared(tau, delta);
    for (const ResidualTermData& term : Terms) sum += TermValue(term, part, shared);
    return sum;
}

Real TabulatedHelmholtzEquation::PhiRDelta(Real tau, Real delta) const {
    return Slots.phiRDelta ? NumericPhiRDelta(tau, delta) : ExactPhiRDelta(tau, delta);
}

Real TabulatedHelmholtzEquation::Phi0Tau(Real tau, Real delta) const {
    return Slots.phi0Tau ? NumericPhi0Tau(tau, delta) : ExactPhi0Tau(tau, delta);
}

Real TabulatedHelmholtzEquation::PhiRTau(Real tau, Real delta) const {
    return Slots.phiRTau ? NumericPhiRTau(tau, delta) : ExactPhiRTau(tau, delta);
}

Real TabulatedHelmholtzEquation::SatPressure(Real T) const {
    return Ancillaries ? Ancillaries->SatPressure(*this, T) : kNoAncillary;
}

Real TabulatedHelmholtzEquation::SatLiquidDensity(Real T) const {
    return Ancillaries ? Ancillaries->SatLiquidDensity(*this, T) : kNoAncillary;
}

Real TabulatedHelmholtzEquation::SatVaporDensity(Real T) const {
    return Ancillaries ? Ancillaries->SatVaporDensity(*this, T) : kNoAncillary;
}

}  // namespace qel::highaccuracy

namespace qel::highaccuracy {

// The first call builds the whole array, and the returned reference stays valid until the
// program's static objects are destroyed.
const TabulatedHelmholtzEquation& SharedEquation(HelmholtzFluid fluid) {
    // In the order of HelmholtzFluid.
    static const TabulatedHelmholtzEquation equations[] = {
        TabulatedHelmholtzEquation(HelmholtzFluid::AmmoniaHa),  TabulatedHelmholtzEquation(HelmholtzFluid::Helium),
        TabulatedHelmholtzEquation(HelmholtzFluid::Oxygen),     TabulatedHelmholtzEquation(HelmholtzFluid::Neon),
        TabulatedHelmholtzEquation(HelmholtzFluid::IsoPentane), TabulatedHelmholtzEquation(HelmholtzFluid::Ethylene),
        TabulatedHelmholtzEquation(HelmholtzFluid::Propylene),  TabulatedHelmholtzEquation(HelmholtzFluid::RC318),
        TabulatedHelmholtzEquation(HelmholtzFluid::R134aHa),    TabulatedHelmholtzEquation(HelmholtzFluid::R22Ha),
        TabulatedHelmholtzEquation(HelmholtzFluid::R32),        TabulatedHelmholtzEquation(HelmholtzFluid::R152a),
        TabulatedHelmholtzEquation(HelmholtzFluid::Methane),    TabulatedHelmholtzEquation(HelmholtzFluid::Ethane),
        TabulatedHelmholtzEquation(HelmholtzFluid::Argon),      TabulatedHelmholtzEquation(HelmholtzFluid::CarbonDioxide),
        TabulatedHelmholtzEquation(HelmholtzFluid::R23),
    };
    // This catches a missing or surplus entry but not a wrong order, which would silently return
    // another fluid's equation.
    static_assert(std::size(equations) == std::size(kHelmholtzFluids));
    return equations[static_cast<int>(fluid)];
}

}  // namespace qel::highaccuracy
