// Viscosity and thermal conductivity of argon: one rational form in the molar density
// for gas and liquid, with a dilute-gas series in T^(1/3).
#pragma once

namespace qel::transport {

// Pa s at T (K) and molar density rhoM (mol/L).
long double ArgonViscosity(long double T, long double rhoM);
// W/(m K) at T (K) and molar density rhoM (mol/L).
long double ArgonConductivity(long double T, long double rhoM);

}  // namespace qel::transport
