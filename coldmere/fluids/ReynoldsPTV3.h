// TReynoldsEquationPTV3: the 19-term pressure equation with two exponential
// groups, with a vapour-pressure series, a saturated-liquid density series and
// an ideal-gas cv0 = sum(i=1..8) CVi T^(i-1).
#pragma once
#include "coldmere/fluids/ReynoldsFamily.h"
#include "coldmere/fluids/ReynoldsSets.h"

namespace coldmere {

class TReynoldsEquationPTV3 : public TReynoldsFamily<TReynoldsPTV3Fields> {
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
