// TRefrigR410B: the near-azeotropic blend R410B (R32/125 45/55), computed as one fluid by
// a Martin-Hou equation in kPa and kJ, with separate dew and bubble curves and its own
// saturated-liquid enthalpy.
#pragma once
#include "coldmere/fluids/MartinHouSets.h"
#include "coldmere/fluids/Member.h"
#include "coldmere/fluids/Refrigerant.h"
#include "coldmere/fluids/WithoutTransport.h"

namespace coldmere {

class TRefrigR410B : public TWithoutTransport<TMember<TRefrigerant>> {
public:
    TRefrigR410B();
    double PDewT(double T) override;
    // The dew curve's slope was never given for this blend.
    double DPDewDT(double T) override;
    double PBubT(double T) override;
    double PTV(uint8_t xLiqGas, double T, double V) override;
    double HGTV(uint8_t xLiqGas, double T, double V) override;
    double SGTV(uint8_t xLiqGas, double T, double V) override;
    double VBubT(double T) override;
    double HBubT(double T, double VGuess) override;
    // The inversion of the bubble curve (the generic one inverts the dew curve).
    double TBubP(double P, double TGuess) override;
    // From the liquid at the bubble temperature of the dew pressure of T to the vapour at T.
    double RT(double T) override;

private:
    TMartinHouFields Set{};
};

}  // namespace coldmere
