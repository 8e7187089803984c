// Conversion of property-function arguments and results between the user's unit
// system (UnitSettings) and the fixed internal units of the property models: SI (K,
// kPa, kJ/kg, kJ/kg-K, m^3/kg, kg/m^3, N/m, kg/m-s, W/m-K) for most models, English
// (R or F, psia, Btu/lb_m, Btu/lb_m-R, ft^3/lb_m) for the older water model and the
// Martin-Hou refrigerants.
#pragma once
#include <cstdint>
#include <string>
#include "core/base/Types.h"
#include "core/errors/MessageIds.h"

namespace qel {

// The physical quantity of a value handed to the conversions.
using TQuantityCode = int32_t;
inline constexpr TQuantityCode qcTemperature = 1;
inline constexpr TQuantityCode qcPressure = 2;
inline constexpr TQuantityCode qcEnthalpy = 3;
inline constexpr TQuantityCode qcInternalEnergy = 4;
inline constexpr TQuantityCode qcEntropy = 5;
inline constexpr TQuantityCode qcVolume = 6;
inline constexpr TQuantityCode qcQuality = 7;
inline constexpr TQuantityCode qcSpecificHeat = 8;       // converted like entropy
inline constexpr TQuantityCode qcViscosity = 9;
inline constexpr TQuantityCode qcConductivity = 10;
inline constexpr TQuantityCode qcWetBulb = 11;           // a temperature
inline constexpr TQuantityCode qcDewPoint = 12;          // a temperature
inline constexpr TQuantityCode qcHumidityRatio = 13;
inline constexpr TQuantityCode qcRelativeHumidity = 14;
inline constexpr TQuantityCode qcDensity = 15;
inline constexpr TQuantityCode qcSurfaceTension = 16;
inline constexpr TQuantityCode qcMolarMass = 17;         // label only

// The conversion factors. Several are rounded differently from today's reference
// values; they are kept because the English-unit correlations were fitted with them
// and a value converted in and back out must come back unchanged.
namespace PropertyUnitFactors {
// Degrees F (or R) per kelvin.
inline constexpr Extended RankinePerKelvin = 1.8L;
// Rankine value of 0 F.
inline constexpr Extended RankineOfZeroFahrenheit = 459.67L;
// Kelvin value of 0 C.
inline constexpr Extended KelvinOfZeroCelsius = 273.15L;
// Fahrenheit value of 0 C.
inline constexpr Extended FahrenheitOfZeroCelsius = 32.0L;
// kPa per standard atmosphere.
inline constexpr Extended KPaPerAtm = 101.325L;
// kPa per psi (SI-model pair).
inline constexpr Extended KPaPerPsi = 6.894758L;
// kPa per bar.
inline constexpr Extended KPaPerBar = 100.0L;
// kJ/kg per Btu/lb_m (SI-model pair).
inline constexpr Extended KJPerKgPerBtuPerLbm = 2.326L;
// kJ/kg-K per Btu/lb_m-R (SI-model pair; 4.18689 rather than 4.1868).
inline constexpr Extended KJPerKgKPerBtuPerLbmR = 4.18689L;
// m^3/kg per ft^3/lb_m, which is also lb_m/ft^3 per kg/m^3.
inline constexpr Extended M3PerKgPerFt3PerLbm = 0.06242797L;
// lb_f/ft per N/m.
inline constexpr Extended LbfPerFtPerNPerM = 0.06852176L;
// lb_m/ft-hr per kg/m-s.
inline constexpr Extended LbmPerFtHrPerKgPerMS = 2419.1L;
// Btu/hr-ft-R per W/m-K for results of the SI models.
inline constexpr Extended BtuPerHrFtRPerWPerMK = 0.57782L;
// Btu/hr-ft-R per W/m-K for results of the English-unit models (their shorter value).
inline constexpr Extended BtuPerHrFtRPerWPerMKEnglishModels = 0.5778L;
// psia per kPa for the English-unit models (0.145084, not 0.145038).
inline constexpr Extended PsiaPerKPaEnglishModels = 0.145084L;
// psia per bar for the English-unit models (14.5084, not 14.5038).
inline constexpr Extended PsiaPerBarEnglishModels = 14.5084L;
// psia per atm for the English-unit models (14.697, not 14.696).
inline constexpr Extended PsiaPerAtmEnglishModels = 14.697L;
// Btu/lb_m per kJ/kg for the English-unit models.
inline constexpr Extended BtuPerLbmPerKJPerKg = 0.42992L;
// Btu/lb_m-R per kJ/kg-K for the English-unit models.
inline constexpr Extended BtuPerLbmRPerKJPerKgK = 0.238846L;
// ft^3/lb_m per m^3/kg for the English-unit models.
inline constexpr Extended Ft3PerLbmPerM3PerKg = 16.01846L;
}  // namespace PropertyUnitFactors

// User units to SI, in place. Nothing while ConvertPropertyUnits is 0 or for codes
// above 16; codes without a conversion leave the value unchanged. No molar handling.
void ConvertInputToSI(TQuantityCode code, Extended& value);
// SI to user units, in place; same gate.
void ConvertOutputFromSI(TQuantityCode code, Extended& value);
// User units to the English internal units, in place. Temperature: code 1 to R, -1 to
// F. On the molar basis codes 3 to 6 are divided by molarMass first. Sets
// ErrNegativeAbsoluteTemperature or ErrNegativeAbsolutePressure for a result below
// absolute zero or a negative pressure (the value is converted all the same). Does not
// look at ConvertPropertyUnits.
void ConvertInputToEnglish(int32_t code, Extended& value, Extended molarMass);
// English internal units back to user units, in place. Temperature: code 1 from R,
// -1 from F; viscosity and conductivity: a positive code from SI, a negative one from
// English units. On the molar basis codes 3 to 6 are multiplied by molarMass first.
void ConvertOutputFromEnglish(int32_t code, Extended& value, Extended molarMass);
// The unit label of a quantity in the current unit system; empty when it has none.
void QuantityUnitLabel(TQuantityCode code, std::string& text);

}  // namespace qel
