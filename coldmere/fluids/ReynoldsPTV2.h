// TReynoldsEquationPTV2: the Benedict-Webb-Rubin equation with Starling's
// eleven constants, with a vapour-pressure series, a saturated-liquid density
// series and an ideal-gas cv0 = CV1/T + CV2 + CV3 T + ... + CV6 T^4.
#pragma once
#include "coldmere/fluids/ReynoldsFamily.h"
#include "coldmere/fluids/ReynoldsSets.h"

namespace coldmere {

class TReynoldsEquationPTV2 : public TReynoldsFamily<TReynoldsPTV2Fields> {
public:
    double PDewT(double T) override;
    double DPDewDT(double T) override;

protected:
    TDensityTerms Terms(double T, double V) const override;
    double IdealIntegral(uint8_t Selector, double T) override;
};

}  // namespace coldmere
