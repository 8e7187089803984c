// TRefrigR718: Water (R718), by the 1969 Keenan-Keyes-Hill-Moore fundamental equation
// with density in kg/m3: psi = psi0(T) + R T [ln rho + rho Q(rho, tau)], tau = 1000/T.
#pragma once
#include "coldmere/fluids/Member.h"
#include "coldmere/fluids/Refrigerant.h"
#include "coldmere/fluids/WithoutTransport.h"

namespace coldmere {

class TRefrigR718 : public TWithoutTransport<TMember<TRefrigerant>> {
public:
    TRefrigR718();
    double PDewT(double T) override;
    double DPDewDT(double T) override;
    double PTV(uint8_t xLiqGas, double T, double V) override;
    double HGTV(uint8_t xLiqGas, double T, double V) override;
    double SGTV(uint8_t xLiqGas, double T, double V) override;
    // Within 0.01 K of Tck, on either side, exactly Vck.
    double VBubT(double T) override;

    // The ideal-gas integrals from T0 (exactly 0 there), public for the tests.
    double IdealEnergy(double T) const;
    double IdealEntropy(double T) const;

private:
    double Q(double rho, double T) const;
    double DQDRho(double rho, double T) const;
    double DQDT(double rho, double T) const;
};

}  // namespace coldmere
