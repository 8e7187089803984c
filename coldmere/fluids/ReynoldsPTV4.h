// TReynoldsEquationPTV4: the 32-term modified Benedict-Webb-Rubin equation,
// with its own vapour-pressure equation (no guard at the critical point), a
// saturated-liquid density series and a Planck-Einstein ideal-gas cv0.
#pragma once
#include "coldmere/fluids/ReynoldsFamily.h"
#include "coldmere/fluids/ReynoldsSets.h"

namespace coldmere {

class TReynoldsEquationPTV4 : public TReynoldsFamily<TReynoldsPTV4Fields> {
public:
    double PDewT(double T) override;
    double DPDewDT(double T) override;
    // The ideal-gas integrals from T0 to T: of cv0 dT with Selector 1, of cv0/T
    // dT otherwise.
    virtual double IdealGasPart(uint8_t Selector, double T);

protected:
    TDensityTerms Terms(double T, double V) const override;
    double IdealIntegral(uint8_t Selector, double T) override;
};

}  // namespace coldmere
