// The rise of a liquid's viscosity and conductivity above its saturation pressure, for
// the correlations fitted on the saturated liquid alone (functions of T): the factor
// exp(a dPr / ((1 - Tr)^n (1 + b dPr))), with dPr = (P - Psat) / Pc, fitted for this
// program to the liquid isobars of the reference tables of R134a and propane (1 and
// 5 MPa), oxygen and ammonia (0.1 to 20 MPa) from Tr 0.24 to 0.95. It follows them within
// 3.9 % (viscosity) and 3.8 % (conductivity) where the rise itself reaches 61 % and 40 %
// (oxygen at 20 MPa). Outside what the isobars cover the callers refuse the state.
#pragma once

namespace qel::transport {

// The covered range: as far above the saturation pressure as the isobars the factor
// was fitted to reach, 1.75 Pc (ammonia's 20 MPa; R134a's and propane's 5 MPa 1.2 Pc),
// for Oxygen, whose 20 MPa lies 4 Pc above it, that far; above 0.95 Tc only within
// 0.1 Pc of it (where the factor is small however steep its rise). Ammonia_ha's
// viscosity at 3.8 Pc above its saturation pressure, beyond them, was 6.8 % off.
inline constexpr long double CompressedLiquidMaxTr = 0.95L, CompressedLiquidMaxRise = 1.75L,
                             CompressedLiquidOxygenMaxRise = 4.0L, CompressedLiquidNearCriticalRise = 0.1L;

// maxRise: the fluid's own reach in Pc (CompressedLiquidMaxRise but for Oxygen).
bool CompressedLiquidCovered(long double Tr, long double dPr, long double maxRise = CompressedLiquidMaxRise);
// The factors on the saturated liquid's value at the same temperature; 1 at or below
// the saturation pressure. Tr above 0.95 is taken as 0.95.
long double CompressedLiquidViscosityFactor(long double Tr, long double dPr);
long double CompressedLiquidConductivityFactor(long double Tr, long double dPr);

// The refrigerants' conductivity rises less than the factor where that grows large
// (R404A at 0.87 Tc and 2.6 Pc above Psat 11 % where it gives 18 %, n-Butane at 0.94 Tc
// and 1.6 Pc about 12 % where it gives 22 %): their callers answer it only up to a
// factor of 1.10, where a rise 40 % smaller still lies within 4 %. The dPr at which
// the factor reaches that at Tr.
inline constexpr long double CompressedLiquidConductivityMaxFactor = 1.10L;
long double CompressedLiquidConductivityCapRise(long double Tr);

}  // namespace qel::transport
