// Nitrogen: ideal part with a tau ln tau term and five power terms, a residual part
// of 16 polynomial and 12 exponential terms, and its own ancillary forms.
#pragma once
#include "properties/fluids/kernel/highaccuracy/HelmholtzEquation.h"

namespace qel::highaccuracy {

class NitrogenEquation : public HelmholtzEquation {
public:
    NitrogenEquation();
    Real Phi0(Real tau, Real delta) const override;
    Real PhiR(Real tau, Real delta) const override;
    Real PhiRDelta(Real tau, Real delta) const override;
    Real Phi0Tau(Real tau, Real delta) const override;
    Real PhiRTau(Real tau, Real delta) const override;
    Real SatPressure(Real T) const override;
    Real SatLiquidDensity(Real T) const override;
    Real SatVaporDensity(Real T) const override;
};

}  // namespace qel::highaccuracy
