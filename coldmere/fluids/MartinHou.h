// TMartinHou: the Martin-Hou family that evaluates the same equation of state in SI
// units (K, Pa, m3/kg, J/kg) with an ideal-gas cp0 polynomial. It has no saturation
// data of its own: every member supplies its dew curve, its slope and its liquid
// volume. A member whose stored coefficients were never found leaves SetKnown false:
// its equation of state then raises "data not available" instead of computing with
// coefficients that are not there.
#pragma once
#include "coldmere/fluids/MartinHouSets.h"
#include "coldmere/fluids/Refrigerant.h"

namespace coldmere {

class TMartinHou : public TRefrigerant {
public:
    double PTV(uint8_t xLiqGas, double T, double V) override;
    double HGTV(uint8_t xLiqGas, double T, double V) override;
    double SGTV(uint8_t xLiqGas, double T, double V) override;

protected:
    // Raises TDataNotAvailable for a member without a stored set.
    void RequireSet() const;
    // The liquid volume 1/rho of a density series rho = rho0 + sum D_i (1 - T/Tck)^(i/3).
    double VolumeOfDensitySeries(double T, double rho0, const double (&D)[4]) const;

    TMartinHouFields Set{};
    bool SetKnown = false;
};

}  // namespace coldmere
