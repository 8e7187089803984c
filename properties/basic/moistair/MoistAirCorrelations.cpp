/*
 * Builds the moist-air relations on one function, the saturation pressure of water: its secant
 * inverse gives temperatures, and comparing it with the total pressure gives humidity ratios. The
 * dry-air, liquid and vapour enthalpies then meet in the wet-bulb energy balance. Failures travel
 * through the shared ErrorCode, so a caller has to test it before using a result.
 */
#include "properties/basic/moistair/MoistAirCorrelations.h"

#include <cmath>
#include "core/base/NumericHelpers.h"
#include "core/errors/ErrorState.h"
#include "properties/basic/gases/AirFluid.h"
#include "properties/basic/water/WaterCorrelations.h"

namespace qel {

namespace {
constexpr Extended IceMeltingPoint = 273.15L;
constexpr Extended WaterCriticalTemperature = 647.096L;
constexpr Extended WaterCriticalPressure = 22064;
// The English unit system puts the dry-air zero at 0 F.
constexpr Extended ZeroFahrenheitKelvin = 255.37222222L;
// Dry-air enthalpies of the English system are made as kJ/kg times 0.42992; this
// keeps them exact through the kJ/kg to Btu/lb conversion (divide by 2.326).
constexpr Extended EnglishDryAirFactor = 0.42992L * 2.326L;
constexpr Extended WaterGasConstant = 0.46152L;  // kJ/kg-K
}  // namespace

Extended MoistSatPressure(Extended kelvin) {
    if (kelvin <= 0) return 0;
    if (kelvin >= IceMeltingPoint) {
        // Above the critical temperature t would be negative and its fractional powers would have
        // no real value, so the curve ends in a constant.
        if (kelvin >= WaterCriticalTemperature) return WaterCriticalPressure;
        const Extended t = 1 - kelvin / WaterCriticalTemperature;
        const Extended sum = -7.85951783L * t + 1.84408259L * PowerReal(t, 1.5L) - 11.7866497L * t * t * t +
                             22.6807411L * PowerReal(t, 3.5L) - 15.9618719L * t * t * t * t +
                             1.80122502L * PowerReal(t, 7.5L);
        // At 373.15 K, t is 0.4233 and sum about -3.104, so the result is 22064 * exp(-5.382),
        // about 101.4 kPa.
        return WaterCriticalPressure * std::exp(WaterCriticalTemperature / kelvin * sum);
    }
    const Extended k = kelvin;
    return std::exp(-5674.5359L / k - 0.51523057L - 0.009677843L * k + 6.2215701e-7L * k * k +
                    2.0747825e-9L * k * k * k - 9.4842024e-13L * k * k * k * k + 4.1635019L * std::log(k));
}

// Secant search on the pressure difference, begun with start and a point 2 K below it. A
// temperature is accepted once its pressure agrees within 1e-7 kPa; the search gives up after 26
// steps.
Extended WaterSatTemperatureSI(Extended start, Extended pressure) {
    if (!(pressure > 0)) {
        SetError(ErrPropertyNotConverged);
        return start;
    }
    Extended x0 = start, x1 = start - 2;
    Extended f0 = MoistSatPressure(x0) - pressure, f1 = MoistSatPressure(x1) - pressure;
    for (int32_t step = 1;; ++step) {
        if (std::fabs(f1) < 1e-7L) return x1;
        if (f1 == f0) break;
        const Extended x2 = x1 - f1 * (x1 - x0) / (f1 - f0);
        x0 = x1;
        f0 = f1;
        x1 = x2;
        f1 = MoistSatPressure(x1) - pressure;
        if (ErrorCode > 0) return x1;
        if (std::fabs(f1) < 1e-7L) return x1;
        if (step >= 26) break;
    }
    // The liquid and ice equations meet at 273.15 K with a small step between them:
    // a pressure inside that step has its root at the melting point.
    if (std::fabs(x0 - x1) < 1e-4L && std::fabs(x0 - IceMeltingPoint) < 1) return (x0 + x1) / 2;
    SetError(ErrPropertyNotConverged);
    return x1;
}

Extended DryAirEnthalpy(Extended kelvin) {
    if (kelvin < 0) {
        SetError(ErrPropertyNotConverged);
        return 999;
    }
    if (EnglishUnitsOn())
        return (AirEnthalpyCorrelation(kelvin) - AirEnthalpyCorrelation(ZeroFahrenheitKelvin)) * EnglishDryAirFactor;
    return AirEnthalpyCorrelation(kelvin) - AirEnthalpyCorrelation(IceMeltingPoint);
}

// At exactly 273.15 K the ice branch applies and gives -333.38, while just above it the value
// starts from 0; the jump is the heat of fusion.
Extended WaterLiquidEnthalpyPerKg(Extended kelvin) {
    return kelvin <= IceMeltingPoint ? 2.069L * (kelvin - IceMeltingPoint) - 333.38L
                                     : 4.186897L * (kelvin - IceMeltingPoint);
}

Extended WaterVaporEnthalpyPerKg(Extended kelvin, Extended& psat) {
    if (ErrorCode > 0) return 1;
    psat = MoistSatPressure(kelvin);
    const Extended p = psat * 1000;  // Pa
    const Extended k = kelvin;
    return 1997.98L + 1.8035706L * k + 3.6400463e-4L * k * k - 1.4677622e-6L * k * k * k +
           2.8726608e-9L * k * k * k * k - 1.7508262e-12L * k * k * k * k * k -
           WaterGasConstant * k * k * VirialBSlope(k) * p + 0.5L * VirialCSlope(k) * p * p;
}

Extended WaterVaporEntropyPerKg(Extended pv, Extended kelvin) {
    const Extended p = pv * 1000;  // Pa
    const Extended k = kelvin;
    return 1.92703L + 0.0010959485L * k - 3.892708e-6L * k * k + 8.2520238e-9L * k * k * k -
           8.0622878e-12L * k * k * k * k + 3.0897984e-15L * k * k * k * k * k + 1.7920705L * SafeLn(k) -
           WaterGasConstant * SafeLn(p) - WaterGasConstant * p * (VirialB(k) + k * VirialBSlope(k)) -
           0.23076L * p * p * (VirialC(k) + k * VirialCSlope(k));
}

Extended SatHumidityRatio(Extended pressure, Extended kelvin) {
    const Extended psat = MoistSatPressure(kelvin);
    // Air cannot be saturated where water boils at the total pressure or below it.
    if (psat >= pressure) {
        SetError(ErrVaporPressureAboveTotal);
        return 0;
    }
    // For psat 2.339 kPa and a pressure of 101.325 kPa: 0.62195 * 2.339 / 98.986 = 0.0147.
    return WaterAirMassRatio * psat / (pressure - psat);
}

// Solves the adiabatic saturation balance for w: the moist air's enthalpy plus that of the liquid
// added at the wet bulb, (ws - w) * hf, equals the saturated air's enthalpy. With wetBulb equal to
// kelvin the result is ws. A wet bulb too low for the dry bulb gives a negative w, which is
// returned as it is.
Extended HumRatFromWetBulb(Extended pressure, Extended wetBulb, Extended kelvin) {
    const Extended ws = SatHumidityRatio(pressure, wetBulb);
    // Tested before the enthalpies because the vapour enthalpy returns a dummy 1 while an error is
    // pending.
    if (ErrorCode > 0) return 0;
    Extended psat = 0;
    const Extended hgWet = WaterVaporEnthalpyPerKg(wetBulb, psat);
    const Extended hgDry = WaterVaporEnthalpyPerKg(kelvin, psat);
    const Extended hf = WaterLiquidEnthalpyPerKg(wetBulb);
    const Extended haWet = DryAirEnthalpy(wetBulb);
    const Extended haDry = DryAirEnthalpy(kelvin);
    if (ErrorCode > 0) return 0;
    return (haWet - haDry + ws * (hgWet - hf)) / (hgDry - hf);
}

Extended VaporPressureOf(Extended w, Extended pressure) { return w * pressure / (w + WaterAirMassRatio); }

Extended HumRatOfVaporPressure(Extended pv, Extended pressure) { return WaterAirMassRatio * pv / (pressure - pv); }

// With relHum 1 this is the dew point. For w 0.01, relHum 0.5 and 101.325 kPa the vapour pressure
// is 1.603 kPa, so the search looks for 3.207 kPa and ends near 298.4 K. Dry air (w = 0) asks for
// zero pressure and ends in the error.
Extended TempFromHumidity(Extended w, Extended relHum, Extended pressure) {
    if (!(relHum > 0)) {
        SetError(ErrPropertyNotConverged);
        return 0;
    }
    const Extended t = WaterSatTemperatureSI(300, VaporPressureOf(w, pressure) / relHum);
    return ErrorCode > 0 ? 0 : t;
}

}  // namespace qel
