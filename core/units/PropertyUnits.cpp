/*
 * Converts property values in place between the user's chosen units and the units the property
 * models work in, and supplies the matching unit labels. One pair of functions goes to and from
 * SI, a second pair to and from English units; each pair has its own rounded factors, so a value
 * must return through the pair it entered by. All of them read the shared settings afresh on each
 * call, so a change of settings between input and output breaks the round trip. Only the SI pair
 * obeys ConvertPropertyUnits, and only the English pair applies the molar mass.
 */
#include "core/units/PropertyUnits.h"

#include "core/errors/ErrorState.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"

namespace qel {

namespace {
namespace F = PropertyUnitFactors;

bool English() { return IsEnglishUnits(); }
bool Absolute() { return UnitSettings.AbsoluteTemperature == 1; }
// The flag has no meaning without the unit system: it selects atm under English units and bar
// under SI, so callers test English() first.
bool AlternatePressure() { return UnitSettings.PressureUnit == 1; }  // bar or atm
bool Molar() { return UnitSettings.MolarBasis == 1; }

// Wet bulb and dew point count as temperatures for the SI pair only; the English pair switches on
// qcTemperature alone and leaves codes 11 and 12 unchanged.
bool IsTemperature(TQuantityCode code) {
    return code == qcTemperature || code == qcWetBulb || code == qcDewPoint;
}
// The range test relies on codes 3 to 6 being contiguous, so a new code placed among them would be
// scaled by the molar mass too. Density lies outside the range.
bool IsPerMass(int32_t absCode) { return absCode >= qcEnthalpy && absCode <= qcVolume; }
}  // namespace

// Temperature and pressure come first because their units can vary even for an SI user; the
// remaining quantities need work only for an English user.
void ConvertInputToSI(TQuantityCode code, Extended& value) {
    if (!ConvertPropertyUnits || code > qcSurfaceTension) return;
    if (IsTemperature(code)) {
        if (English()) {
            // The offset must be added before dividing, since 1.8 relates absolute scales: 77 F
            // gives (77 + 459.67) / 1.8 = 298.15 K.
            value = Absolute() ? value / F::RankinePerKelvin
                               : (value + F::RankineOfZeroFahrenheit) / F::RankinePerKelvin;
        } else if (!Absolute()) {
            value += F::KelvinOfZeroCelsius;
        }
        return;
    }
    if (code == qcPressure) {
        if (English()) {
            value *= AlternatePressure() ? F::KPaPerAtm : F::KPaPerPsi;
        } else if (AlternatePressure()) {
            value *= F::KPaPerBar;
        }
        return;
    }
    if (!English()) return;
    switch (code) {
        case qcEnthalpy:
        case qcInternalEnergy: value *= F::KJPerKgPerBtuPerLbm; break;
        case qcEntropy: value *= F::KJPerKgKPerBtuPerLbmR; break;
        case qcVolume: value *= F::M3PerKgPerFt3PerLbm; break;
        // Density is the reciprocal of volume, so the volume factor is divided here: 1 lb_m/ft^3
        // becomes 1 / 0.06242797, about 16.02 kg/m^3.
        case qcDensity: value /= F::M3PerKgPerFt3PerLbm; break;
        case qcSurfaceTension: value /= F::LbfPerFtPerNPerM; break;
        default: break;
    }
}

// Each branch inverts the one in ConvertInputToSI with the same constant, so the two must be
// changed together. Specific heat, viscosity and conductivity are converted here only, having no
// input case.
void ConvertOutputFromSI(TQuantityCode code, Extended& value) {
    if (!ConvertPropertyUnits || code > qcSurfaceTension) return;
    if (IsTemperature(code)) {
        if (English()) {
            // Scaling precedes the offset, the reverse of the input order: 298.15 K gives 536.67 -
            // 459.67 = 77 F.
            value = Absolute() ? value * F::RankinePerKelvin
                               : value * F::RankinePerKelvin - F::RankineOfZeroFahrenheit;
        } else if (!Absolute()) {
            value -= F::KelvinOfZeroCelsius;
        }
        return;
    }
    if (code == qcPressure) {
        if (English()) {
            value /= AlternatePressure() ? F::KPaPerAtm : F::KPaPerPsi;
        } else if (AlternatePressure()) {
            value /= F::KPaPerBar;
        }
        return;
    }
    if (!English()) return;
    switch (code) {
        case qcEnthalpy:
        case qcInternalEnergy: value /= F::KJPerKgPerBtuPerLbm; break;
        case qcEntropy:
        case qcSpecificHeat: value /= F::KJPerKgKPerBtuPerLbmR; break;
        case qcVolume: value /= F::M3PerKgPerFt3PerLbm; break;
        case qcViscosity: value *= F::LbmPerFtHrPerKgPerMS; break;
        case qcConductivity: value *= F::BtuPerHrFtRPerWPerMK; break;
        case qcDensity: value *= F::M3PerKgPerFt3PerLbm; break;
        case qcSurfaceTension: value *= F::LbfPerFtPerNPerM; break;
        default: break;
    }
}

// The sign of code picks the temperature scale and makes no difference to the other quantities,
// which are selected by absCode.
void ConvertInputToEnglish(int32_t code, Extended& value, Extended molarMass) {
    const int32_t absCode = code < 0 ? -code : code;
    // On the molar basis molarMass must be nonzero. Both this step and the later unit conversion
    // are plain factors, so their order does not affect the result beyond rounding.
    if (IsPerMass(absCode) && Molar()) value /= molarMass;
    switch (absCode) {
        case qcTemperature:
            if (code > 0) {  // to R
                if (English()) {
                    if (!Absolute()) value += F::RankineOfZeroFahrenheit;
                } else {
                    // Both forms meet at the same Rankine value: 298.15 K gives 298.15 * 1.8 =
                    // 536.67, and 25 C gives 45 + 32 + 459.67 = 536.67.
                    value = Absolute() ? value * F::RankinePerKelvin
                                       : value * F::RankinePerKelvin + F::FahrenheitOfZeroCelsius +
                                             F::RankineOfZeroFahrenheit;
                }
                // Testing after conversion lets one limit serve every user scale: -300 C becomes
                // -48.33 R and is refused, while exactly 0 R passes. ErrorCode is not cleared on
                // success, so an earlier error survives.
                if (value < 0) ErrorCode = ErrNegativeAbsoluteTemperature;
            } else {  // to F
                if (English()) {
                    if (Absolute()) value -= F::RankineOfZeroFahrenheit;
                } else {
                    value = Absolute() ? value * F::RankinePerKelvin - F::RankineOfZeroFahrenheit
                                       : value * F::RankinePerKelvin + F::FahrenheitOfZeroCelsius;
                }
                if (value < -F::RankineOfZeroFahrenheit) ErrorCode = ErrNegativeAbsoluteTemperature;
            }
            break;
        case qcPressure:
            if (English()) {
                // Plain psia is already the internal unit and passes through unchanged.
                if (AlternatePressure()) value *= F::PsiaPerAtmEnglishModels;
            } else {
                value *= AlternatePressure() ? F::PsiaPerBarEnglishModels : F::PsiaPerKPaEnglishModels;
            }
            if (value < 0) ErrorCode = ErrNegativeAbsolutePressure;
            break;
        case qcEnthalpy:
        case qcInternalEnergy:
            if (!English()) value *= F::BtuPerLbmPerKJPerKg;
            break;
        case qcEntropy:
            if (!English()) value *= F::BtuPerLbmRPerKJPerKgK;
            break;
        case qcVolume:
            if (!English()) value *= F::Ft3PerLbmPerM3PerKg;
            break;
        default: break;
    }
}

// Undoes ConvertInputToEnglish, so temperature needs the same sign of code as on input. No range
// check is made and ErrorCode is not touched.
void ConvertOutputFromEnglish(int32_t code, Extended& value, Extended molarMass) {
    const int32_t absCode = code < 0 ? -code : code;
    if (IsPerMass(absCode) && Molar()) value *= molarMass;
    switch (absCode) {
        case qcTemperature:
            if (code > 0) {  // value in R
                if (English()) {
                    if (!Absolute()) value -= F::RankineOfZeroFahrenheit;
                } else {
                    value = Absolute() ? value / F::RankinePerKelvin
                                       : value / F::RankinePerKelvin - F::KelvinOfZeroCelsius;
                }
            } else {  // value in F
                if (English()) {
                    if (Absolute()) value += F::RankineOfZeroFahrenheit;
                } else {
                    // Going through Celsius leaves kelvin as a mere offset: 77 F gives 45 / 1.8 =
                    // 25 C, or 298.15 K.
                    const Extended celsius = (value - F::FahrenheitOfZeroCelsius) / F::RankinePerKelvin;
                    value = Absolute() ? celsius + F::KelvinOfZeroCelsius : celsius;
                }
            }
            break;
        case qcPressure:
            if (English()) {
                if (AlternatePressure()) value /= F::PsiaPerAtmEnglishModels;
            } else {
                value /= AlternatePressure() ? F::PsiaPerBarEnglishModels : F::PsiaPerKPaEnglishModels;
            }
            break;
        case qcEnthalpy:
        case qcInternalEnergy:
            if (!English()) value /= F::BtuPerLbmPerKJPerKg;
            break;
        case qcEntropy:
            if (!English()) value /= F::BtuPerLbmRPerKJPerKgK;
            break;
        case qcVolume:
            if (!English()) value /= F::Ft3PerLbmPerM3PerKg;
            break;
        case qcViscosity:
            // The sign tells which units the model delivered, so work is needed only when these
            // differ from the user's: 0.001 kg/m-s becomes 2.4191 lb_m/ft-hr for an English user,
            // and an SI user gets it as it is.
            if (code > 0 && English()) value *= F::LbmPerFtHrPerKgPerMS;
            if (code < 0 && !English()) value /= F::LbmPerFtHrPerKgPerMS;
            break;
        case qcConductivity:
            if (code > 0 && English()) value *= F::BtuPerHrFtRPerWPerMKEnglishModels;
            if (code < 0 && !English()) value /= F::BtuPerHrFtRPerWPerMKEnglishModels;
            break;
        default: break;
    }
}

// Labels follow the same settings as the conversions but ignore ConvertPropertyUnits, so they name
// the user's units even while the SI pair is switched off.
void QuantityUnitLabel(TQuantityCode code, std::string& text) {
    const bool english = English();
    const bool molar = Molar();
    switch (code) {
        case qcTemperature:
        case qcWetBulb:
        case qcDewPoint:
            text = english ? (Absolute() ? "R" : "F") : (Absolute() ? "K" : "C");
            break;
        case qcPressure:
            text = english ? (AlternatePressure() ? "atm" : "psia") : (AlternatePressure() ? "bar" : "kPa");
            break;
        case qcEnthalpy:
        case qcInternalEnergy:
            text = english ? (molar ? "Btu/lbmol" : "Btu/lb_m") : (molar ? "kJ/kmol" : "kJ/kg");
            break;
        case qcEntropy:
            text = english ? (molar ? "Btu/lbmol-R" : "Btu/lb_m-R") : (molar ? "kJ/kmol-K" : "kJ/kg-K");
            break;
        case qcVolume:
            text = english ? (molar ? "ft^3/lbmol" : "ft^3/lb_m") : (molar ? "m^3/kmol" : "m^3/kg");
            break;
        case qcViscosity: text = english ? "lb_m/ft-hr" : "kg/m-s"; break;
        case qcConductivity: text = english ? "Btu/hr-ft-R" : "W/m-K"; break;
        case qcDensity:
            text = english ? (molar ? "lbmol/ft^3" : "lb_m/ft^3") : (molar ? "kmol/m^3" : "kg/m^3");
            break;
        case qcSurfaceTension: text = english ? "lb_f/ft" : "N/m"; break;
        case qcMolarMass: text = english ? "lb_m/lbmol" : "kg/kmol"; break;
        // Clearing matters because the caller's string may still hold the label of an earlier
        // quantity.
        default: text.clear(); break;  // quality, specific heat, humidity and unknown codes
    }
}

}  // namespace qel
