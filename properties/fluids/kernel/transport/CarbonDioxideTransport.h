// Viscosity and thermal conductivity of carbon dioxide: the Vesovic zero-density
// viscosity with a density series and a dense-liquid term joined by switching
// functions, and the Vesovic conductivity with the Olchowy-Sengers critical
// enhancement. The enhancement needs derivatives of the equation of state, which the
// caller supplies.
#pragma once

namespace qel::transport {

// Micropascal-seconds at T (K) and density rho (kg/m3).
long double CarbonDioxideViscosity(long double T, long double rho);

// The dilute-gas conductivity and the excess term, in mW/(m K).
long double CarbonDioxideDiluteConductivity(long double T);
long double CarbonDioxideExcessConductivity(long double rho);

// The temperature below which the enhancement uses the state's own temperature (above
// it, that of this temperature, fading out), and the reference temperature.
inline constexpr long double CarbonDioxideEnhancementLimit = 445;
inline constexpr long double CarbonDioxideReferenceTemperature = 450;

// The correlation length in metres, from the isothermal derivatives d rho / d P (kg/m3
// per MPa) at min(T, 445 K) and at the reference temperature; 0 where the
// susceptibility difference is not positive, which leaves no enhancement.
long double CarbonDioxideCorrelationLength(long double T, long double rho, long double tCritical, long double zNear,
                                           long double zReference);

// The enhancement in mW/(m K) for a positive correlation length xi, with cp and cv in
// kJ/(kg K) and the viscosity eta in micropascal-seconds.
long double CarbonDioxideCriticalEnhancement(long double T, long double rho, long double xi, long double cp,
                                             long double cv, long double eta);

}  // namespace qel::transport
