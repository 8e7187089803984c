// Ordinary water substance by the 1995 IAPWS formulation, with the IAPWS saturation
// equations and the 1985 viscosity and thermal-conductivity formulations.
#pragma once
#include "properties/fluids/kernel/highaccuracy/HelmholtzEquation.h"

namespace qel::highaccuracy {

// A Helmholtz part and its derivatives by delta (d) and tau (t).
struct HelmholtzDerivatives {
    Real Value = 0, D = 0, DD = 0, T = 0, TT = 0, DT = 0;
};
// Which of them to compute; the others stay 0.
enum HelmholtzParts : unsigned {
    hpValue = 1, hpD = 2, hpDD = 4, hpT = 8, hpTT = 16, hpDT = 32, hpAll = 63,
};

// The specific gas constant of the formulation (kJ/kg-K), used by cp and transport;
// the flash solver uses GasConstant / MolarWeight like every other fluid.
inline constexpr Real SteamSpecificGasConstant = 0.46151805L;

class SteamIAPWSEquation : public HelmholtzEquation {
public:
    SteamIAPWSEquation();
    Real Phi0(Real tau, Real delta) const override;
    Real PhiR(Real tau, Real delta) const override;
    Real PhiRDelta(Real tau, Real delta) const override;
    Real Phi0Tau(Real tau, Real delta) const override;
    Real PhiRTau(Real tau, Real delta) const override;
    Real SatPressure(Real T) const override;
    Real SatLiquidDensity(Real T) const override;
    Real SatVaporDensity(Real T) const override;
    // Newton's method on ln P against 1/theta from a start clamped to 0.422..0.9996;
    // after 201 passes NotConverged.
    Real SatTemperature(Real P, KernelStatus& status) const override;

    static HelmholtzDerivatives IdealPart(Real tau, Real delta, unsigned parts);
    static HelmholtzDerivatives ResidualPart(Real tau, Real delta, unsigned parts);
    // Psat / Pc at theta = T / Tc, and its derivative by theta.
    static Real ReducedSatPressure(Real theta, Real& slope);
};

// cp and cv (kJ/kg-K) at T (K) and rho (kg/m3).
void SteamHeatCapacities(Real T, Real rho, Real& cp, Real& cv);

// The background parts of the reduced viscosity and conductivity of the 1985
// formulations, mu0 mu1 and lambda0 lambda1, at Tr = T / 647.226 K and rhor =
// rho / 317.763 kg/m3 (no critical terms).
Real SteamViscosityBackground(Real tr, Real rhor);
Real SteamConductivityBackground(Real tr, Real rhor);

// Viscosity (Pa s) and thermal conductivity (W/m-K) at T (K) and rho (kg/m3), from
// the isothermal compressibility kappaT (1/MPa) and dP/dT at constant rho (MPa/K).
void SteamTransportReduced(Real T, Real rho, Real kappaT, Real dPdT, Real& mu, Real& lambda);
// Both transport properties at T and rho, the derivatives taken from the equation.
void SteamTransport(Real T, Real rho, Real& mu, Real& lambda);

}  // namespace qel::highaccuracy
