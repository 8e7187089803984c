// TPatelTejas: blends by the Patel-Teja equation, a free third parameter c per
// component, alpha = (1 + F (1 - sqrt Tr))^2, and per-component ideal-gas heat
// capacities cp = C1/T^2 + C2/T + C3 + C4 T + C5 T^2 + C6 T^3 + C7 T^4, kJ/kmol-K.
#pragma once
#include "coldmere/mixture/Mixture.h"

namespace coldmere {

class TPatelTejas : public TMixture {
public:
    void MixParameters(TComponentVector x, int n, double T) override;
    double IdealGasEnergy(TComponentVector x, int n, double T) override;
    double AlphaFunction(int i, double T) override;
    double AlphaDerivative(int i, double T) override;
    double AttractionParameter(TComponentVector x, int n, double T) override;
    double AttractionDerivative(TComponentVector x, int n, double T) override;
    double IdealGasEntropy(TComponentVector x, int n, double T) override;

    TComponentVector ComponentF;
    TComponentVector ComponentZetaC;  // kept with the data; no operation reads it
    double ComponentCp[6][7] = {};    // component i, coefficient k: [i - 1][k - 1]

protected:
    // Fills the fluid from the blend's data.
    // The blend of catalogue row `number`.
    void Store(int32_t number, const TPatelTejaBlend& data);
};

}  // namespace coldmere
