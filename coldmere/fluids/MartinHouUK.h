// TMartinHouUK: the Martin-Hou family that evaluates its equations in English units
// (R, psia, ft3/lb, Btu/lb) and converts at the boundary of every operation. It adds
// the equation of state with its enthalpy and entropy, the common-logarithm dew
// curve and the saturated-liquid density series; each member's constructor stores
// its 40 fields and constants, and the member adds its transport correlations.
#pragma once
#include "coldmere/fluids/MartinHouSets.h"
#include "coldmere/fluids/Refrigerant.h"

namespace coldmere {

class TMartinHouUK : public TRefrigerant {
public:
    double PDewT(double T) override;
    double DPDewDT(double T) override;
    double PTV(uint8_t xLiqGas, double T, double V) override;
    double HGTV(uint8_t xLiqGas, double T, double V) override;
    double SGTV(uint8_t xLiqGas, double T, double V) override;
    double VBubT(double T) override;

    // The boundary conversions, with exactly these constants.
    static constexpr double CubicFeetPerPound = 0.062437961;  // m3/kg of one ft3/lb
    static constexpr double PascalPerPsia = 6894.76;
    static constexpr double KgPerM3PerLbPerFt3 = 16.01891;
    static constexpr double JoulePerKgPerBtuPerLb = 2326;
    static constexpr double JoulePerKgKPerBtuPerLbR = 4186.8;
    static constexpr double BtuPerPsiaCubicFoot = 0.185053;

protected:
    // K to R with the member's own offset.
    double Rankine(double T) const;
    // The saturated-liquid density 1/(rho' 16.01891) from rho' in lb/ft3.
    static double VolumeOfDensity(double rho);
    // The equation of state in psia of T in R and v in ft3/lb.
    double PressurePsia(double TR, double v) const;

    TMartinHouUKFields Set{};
};

}  // namespace coldmere
