// TRedlichKwongSoave: blends by the Soave-Redlich-Kwong equation (c = 0) with a
// polar term in the temperature function,
//   alpha = (1 + m (1 - sqrt Tr) - p (1 - Tr)(0.7 - Tr))^2,
// and one ideal-gas heat capacity C(T) = sum C_k T^(k-5) for the whole blend,
// kJ/kmol-K, with the base's H0, S0 and T0.
//
// C is the ideal-gas cv: the internal energy is H0 plus its integral, and the
// entropy at 1 Pa adds R' ln(T/T0) to S0 and the integral of C/T, so that the
// entropy agrees with the enthalpy (T ds = dh at constant P); without that term
// the two would differ by R.
#pragma once
#include "coldmere/mixture/Mixture.h"

namespace coldmere {

class TRedlichKwongSoave : public TMixture {
public:
    void MixParameters(TComponentVector x, int n, double T) override;
    double IdealGasEnergy(TComponentVector x, int n, double T) override;
    double AlphaFunction(int i, double T) override;
    double AlphaDerivative(int i, double T) override;
    double AttractionParameter(TComponentVector x, int n, double T) override;
    double AttractionDerivative(TComponentVector x, int n, double T) override;
    double IdealGasEntropy(TComponentVector x, int n, double T) override;

    TComponentVector ComponentOmega;
    TComponentVector ComponentPolar;
    double BlendHeatCapacity[11] = {};  // C_0 .. C_10

protected:
    // Fills the fluid from the blend's data.
    // The blend of catalogue row `number`.
    void Store(int32_t number, const TRedlichKwongSoaveBlend& data);

private:
    double M(int i) const;
};

}  // namespace coldmere
