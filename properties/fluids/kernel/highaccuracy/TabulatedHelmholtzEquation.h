// A Helmholtz equation whose residual part is a table of terms (polynomial,
// exponential, Benedict-Webb-Rubin, Gaussian and non-analytic kinds) and whose ideal
// part is either a sum of logarithmic, Planck-Einstein and power terms or is built
// from a polynomial ideal-gas heat capacity and a reference state.
#pragma once
#include <span>
#include "properties/fluids/kernel/highaccuracy/HelmholtzEquation.h"
#include "properties/fluids/kernel/highaccuracy/HelmholtzFluids.h"
#include "properties/fluids/kernel/highaccuracy/HelmholtzResidualTables.h"

namespace qel::highaccuracy {

class SaturationLine;

struct PlanckEinsteinTerm {
    Real b, theta;  // b ln(1 - exp(-theta tau))
};

struct PowerTerm {
    Real c, t;  // c tau^t
};

enum class IdealForm {
    // ln(delta) + a1 + a2 tau + a3 ln(tau) + Planck-Einstein terms + power terms.
    Logarithmic,
    // ln(delta T / (delta0 T0)) + (h0 + M H(T)) / (R T) - (s0 + M S(T)) / R - 1, with H and
    // S the integrals of the ideal-gas cp from T0 and delta0 the ideal gas at T0 and 1 kPa.
    HeatCapacity,
};

struct IdealPartData {
    IdealForm form = IdealForm::Logarithmic;
    Real a1 = 0, a2 = 0, a3 = 0;
    std::span<const PlanckEinsteinTerm> planckEinstein{};
    std::span<const PowerTerm> powers{};
    // Neon takes 1E-6 for a delta that is not positive in ln(delta).
    bool guardDelta = false;
    // Heat-capacity form: T0 in K, h0 in kJ/kmol, s0 in kJ/kmol-K, and cp0 in kJ/kg-K as
    // the polynomial sum of cp[k] x^k, with x = T or, when cpInTau, x = TCritical / T.
    Real T0 = 0, h0 = 0, s0 = 0;
    std::span<const Real> cp{};
    bool cpInTau = false;
};

// The slots that use central differences instead of the exact derivative.
struct NumericSlots {
    bool phiRDelta = false, phi0Tau = false, phiRTau = false;
};

struct FluidDefinition {
    HelmholtzConstants constants;
    IdealPartData ideal;
    NumericSlots numeric;
};

const FluidDefinition& DefinitionOf(HelmholtzFluid fluid);

class TabulatedHelmholtzEquation : public HelmholtzEquation {
public:
    explicit TabulatedHelmholtzEquation(HelmholtzFluid fluid);
    // A fluid of its own, for fixtures; the ancillaries may be nullptr.
    TabulatedHelmholtzEquation(const FluidDefinition& definition, std::span<const ResidualTermData> terms,
                               const SaturationLine* ancillaries);

    Real Phi0(Real tau, Real delta) const override;
    Real PhiR(Real tau, Real delta) const override { return ResidualTerm(0, tau, delta); }
    // The fluid's slots: exact, or central differences where its equation has them.
    Real PhiRDelta(Real tau, Real delta) const override;
    Real Phi0Tau(Real tau, Real delta) const override;
    Real PhiRTau(Real tau, Real delta) const override;

    // One pass over the residual terms: part 0 phiR, 1 its tau derivative, 2 its delta
    // derivative; 0 for any other part.
    Real ResidualTerm(int part, Real tau, Real delta) const;
    // The exact derivatives, also for the fluids whose slots use differences.
    Real ExactPhiRDelta(Real tau, Real delta) const { return ResidualTerm(2, tau, delta); }
    Real ExactPhiRTau(Real tau, Real delta) const { return ResidualTerm(1, tau, delta); }
    Real ExactPhi0Tau(Real tau, Real delta) const;

    // The ancillaries; -999 for a fluid that has none (it is not offered then).
    Real SatPressure(Real T) const override;
    Real SatLiquidDensity(Real T) const override;
    Real SatVaporDensity(Real T) const override;
    bool HasAncillaries() const { return Ancillaries != nullptr; }

    const NumericSlots& Numeric() const { return Slots; }
    const IdealPartData& Ideal() const { return IdealPart; }

private:
    IdealPartData IdealPart;
    NumericSlots Slots;
    std::span<const ResidualTermData> Terms;
    const SaturationLine* Ancillaries;
};

// The equation of a fluid, made once and shared by all its property objects.
const TabulatedHelmholtzEquation& SharedEquation(HelmholtzFluid fluid);

}  // namespace qel::highaccuracy
