// Closed-form correlations of water, ice and steam in English units (F, psia, Btu/lb,
// Btu/lb-R, ft3/lb): the Keenan-Keyes vapour pressure and equation of state of steam,
// the Hyland-Wexler vapour pressure over ice with its virial coefficients, and fitted
// liquid, saturated-vapour and inverse functions. The fast water model combines them;
// they touch no state but ErrorCode (ErrTemperatureRange below 100 K,
// ErrPropertyNotConverged for a failed iteration or a vapour volume out of range).
#pragma once
#include "core/base/Types.h"

namespace qel {

// Critical point the water model reports (the vapour-pressure curve itself ends at
// about 3206 psia).
inline constexpr Extended WaterCriticalTemperatureF = 705.44L;
inline constexpr Extended WaterCriticalPressurePsia = 3200.0L;
// Btu/lb per psia ft3/lb.
inline constexpr Extended WaterPvToBtu = 0.18509L;

Extended WaterSaturationPressure(Extended tF);
Extended WaterSatTemperature(Extended pPsia);

Extended SatLiquidEnthalpy(Extended tF);
Extended SatLiquidEntropy(Extended tF);
Extended SatLiquidVolume(Extended tF);
Extended SatLiquidIntEnergy(Extended tF);
Extended IceEnthalpy(Extended tF);
Extended IceEntropy(Extended tF);

Extended SatVaporEnthalpy(Extended tF);
Extended SatVaporEntropy(Extended tF);
Extended SatVaporIntEnergy(Extended tF);
Extended SatVaporEnthalpyAtP(Extended pPsia);
Extended SatVaporEntropyAtP(Extended pPsia);

Extended VaporEnthalpy(Extended pPsia, Extended tF);
Extended VaporEntropy(Extended pPsia, Extended tF);
Extended VaporVolume(Extended pPsia, Extended tF);
Extended VaporIntEnergy(Extended pPsia, Extended tF);
Extended IceVaporEntropy(Extended pPsia, Extended tF);

Extended VaporTemperatureFromH(Extended pPsia, Extended h);
Extended EnthalpyEstimateFromS(Extended s, Extended pPsia);
Extended VaporEnthalpyFromS(Extended s, Extended pPsia);

// Ice and its vapour pressure in SI units (K, kPa, kJ/kg, kJ/kg-K, m3/kg), shared with
// the steam model below 273.15 K; the pressure fit holds from 100 K to 273.15 K.
Extended IceVaporPressureKPa(Extended tK);
Extended IceEnthalpySI(Extended tK, Extended pKPa);
Extended IceEntropySI(Extended tK, Extended pKPa);
Extended IceVolumeSI(Extended tK);

// Virial coefficients of water vapour over ice (T in K, p in Pa).
Extended VirialB(Extended tK);
Extended VirialBSlope(Extended tK);
Extended VirialC(Extended tK);
Extended VirialCSlope(Extended tK);

}  // namespace qel
