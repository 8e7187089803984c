// TPengRobinson: blends by the Peng-Robinson equation (c = b) with the Stryjek-Vera
// temperature function alpha = (1 + kappa (1 - sqrt Tr))^2, whose kappa carries a
// term in kappa1 below Tr = 0.7, and per-component ideal-gas heat capacities
// cp = C1 + C2 T + C3 T^2 + C4 T^3 + C5 T^4 + C6 T^5, kJ/kmol-K.
#pragma once
#include "coldmere/mixture/Mixture.h"

namespace coldmere {

class TPengRobinson : public TMixture {
public:
    void MixParameters(TComponentVector x, int n, double T) override;
    double IdealGasEnergy(TComponentVector x, int n, double T) override;
    double AlphaFunction(int i, double T) override;
    double AlphaDerivative(int i, double T) override;
    double AttractionParameter(TComponentVector x, int n, double T) override;
    double AttractionDerivative(TComponentVector x, int n, double T) override;
    double IdealGasEntropy(TComponentVector x, int n, double T) override;

    double Kappa(int i, double T);
    double KappaDerivative(int i, double T);

    TComponentVector ComponentOmega;
    TComponentVector ComponentKappa1;
    double ComponentCp[6][7] = {};  // component i, coefficient k: [i - 1][k - 1]; C7 unused

protected:
    // Fills the fluid from the blend's data.
    // The blend of catalogue row `number`.
    void Store(int32_t number, const TPengRobinsonBlend& data);
};

}  // namespace coldmere
