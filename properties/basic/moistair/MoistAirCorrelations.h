// The psychrometric relations of moist air in internal units: K, kPa, kJ per kg of
// dry air (per kmol of dry air on the molar basis), humidity ratio in kg of water
// per kg of dry air.
#pragma once
#include "core/base/Types.h"

namespace qel {

// Molar mass of water over that of dry air, its reciprocal, and the two molar masses
// the moist-air model weighs its parts with.
inline constexpr Extended WaterAirMassRatio = 0.621951262L;
inline constexpr Extended AirWaterMassRatio = 1.607843027L;
inline constexpr Extended VaporMolarMass = 18.015268L;
inline constexpr Extended DryAirMolarMass = 28.9669L;

// Saturation pressure of water (kPa): over liquid from 273.15 K (Wagner and Pruss,
// IAPWS 1992), over ice below (Hyland and Wexler). 0 for T <= 0; the critical
// pressure from the critical temperature up.
Extended MoistSatPressure(Extended kelvin);
// The temperature (K) at which MoistSatPressure is pressure, by a secant iteration
// from start. ErrorCode 210 when it does not converge (also for pressure <= 0).
Extended WaterSatTemperatureSI(Extended start, Extended pressure);

// Dry-air enthalpy in kJ/kg, zero at 0 C (at 0 F in the English unit system, whose
// users expect that zero), per kg even on the molar basis. T < 0: ErrorCode 210.
Extended DryAirEnthalpy(Extended kelvin);
// Enthalpy of liquid water (ice at and below 273.15 K), kJ/kg, zero at 273.15 K.
Extended WaterLiquidEnthalpyPerKg(Extended kelvin);
// Enthalpy of saturated water vapour, kJ/kg; psat receives the saturation pressure
// (kPa) it was evaluated at. With an error pending it returns 1.
Extended WaterVaporEnthalpyPerKg(Extended kelvin, Extended& psat);
// Entropy of water vapour at its partial pressure pv (kPa), kJ/kg-K.
Extended WaterVaporEntropyPerKg(Extended pv, Extended kelvin);

// Humidity ratio of saturated air at pressure and temperature. ErrorCode 132 when
// the saturation pressure is not below the total pressure (no saturated state).
Extended SatHumidityRatio(Extended pressure, Extended kelvin);
// Humidity ratio of air of dry-bulb T whose adiabatic saturation temperature is wetBulb.
Extended HumRatFromWetBulb(Extended pressure, Extended wetBulb, Extended kelvin);
// The temperature whose saturation pressure is Pv / R, with Pv the vapour pressure of
// humidity ratio w at pressure. 0 with ErrorCode 210 when R is 0.
Extended TempFromHumidity(Extended w, Extended relHum, Extended pressure);
// Partial pressure of the vapour of humidity ratio w at pressure.
Extended VaporPressureOf(Extended w, Extended pressure);
// Humidity ratio of vapour pressure pv at pressure.
Extended HumRatOfVaporPressure(Extended pv, Extended pressure);

}  // namespace qel
