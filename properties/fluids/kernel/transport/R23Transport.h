// Viscosity and thermal conductivity of R23: a dilute-gas part blended with a dense
// term by powers of the density over a limiting liquid density.
#pragma once

namespace qel::transport {

// The dilute-gas viscosity in micropascal-seconds at T (K), molar weight in kg/kmol.
long double R23DiluteViscosity(long double T, long double molarWeight);
// Pa s and W/(m K) at T (K) and molar density rhoM (mol/L).
long double R23Viscosity(long double T, long double rhoM, long double molarWeight);
long double R23Conductivity(long double T, long double rhoM);

}  // namespace qel::transport
