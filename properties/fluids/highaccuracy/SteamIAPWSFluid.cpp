/*
 * Evaluates specific heat, the cp/cv ratio, surface tension, viscosity and conductivity of water
 * on top of the base class's flash. The property methods get a state or a temperature from the
 * inputs, apply a formulation in SI units and convert the result to the user's units. SpecHeat
 * leaves cv in LastCv, and IsentropicIndex depends on that, so it calls SpecHeat first. Viscosity
 * and Conductivity share Transport, which yields both values at once.
 */
#include "properties/fluids/highaccuracy/SteamIAPWSFluid.h"

#include <new>
#include <utility>
#include "core/base/NumericHelpers.h"
#include "core/errors/ErrorState.h"
#include "core/functions/BuiltinFluids.h"
#include "core/settings/Settings.h"
#include "core/text/NumberFormat.h"
#include "core/units/PropertyUnits.h"
#include "properties/fluids/highaccuracy/FlashState.h"
#include "properties/fluids/kernel/highaccuracy/SteamIAPWSEquation.h"

namespace qel {

namespace {

// Built once, at the first call, and shared by all objects of the class.
const highaccuracy::SteamIAPWSEquation& SharedEquation() {
    static const highaccuracy::SteamIAPWSEquation equation;
    return equation;
}

// The type's own surface tension and cp do not use the shared surface-tension fields.
constexpr THighAccuracyTypeData kSteamData{fluid::SteamIAPWS, 300, 900, -1, 0, 0, 0};

}  // namespace

TSteamIAPWSFluid::TSteamIAPWSFluid() : THighAccuracyFluid(SharedEquation(), kSteamData) {}

TSteamIAPWSFluid* TSteamIAPWSFluid::InitSteamIAPWSFluid() { return new (std::nothrow) TSteamIAPWSFluid(); }

Extended TSteamIAPWSFluid::SpecHeat(const TPropertyInputs& inputs) {
    if (Checking) return FailureValue;
    FlashForDerivedProperty(inputs);
    if (ErrorCode > 0) return FailureValue;
    if (!RaiseIfFault(CachedTwoPhaseFault("SpecHeat"))) return FailureValue;
    Extended t = FlashStateCache[piTemperature];
    Extended rho = 1 / FlashStateCache[piVolume];
    ConvertInputToSI(qcTemperature, t);
    ConvertInputToSI(qcDensity, rho);
    const bool molar = UnitSettings.MolarBasis == 1;
    // On a molar basis the cached volume is per kmol, so its reciprocal needs the molar weight to
    // become a mass density: 0.018 m3/kmol gives 55.6 kmol/m3, and times 18.015 about 1000 kg/m3.
    if (molar) rho *= MolarWeight;
    Extended cp = 0, cv = 0;
    highaccuracy::SteamHeatCapacities(t, rho, cp, cv);
    ConvertOutputFromSI(qcEntropy, cp);
    ConvertOutputFromSI(qcEntropy, cv);
    if (molar) {
        cp *= MolarWeight;
        cv *= MolarWeight;
    }
    // Reached on success alone; after a failed call LastCv still holds the cv of an earlier state.
    LastCv = cv;
    return cp;
}

Extended TSteamIAPWSFluid::IsentropicIndex(const TPropertyInputs& inputs) {
    const Extended cp = SpecHeat(inputs);
    SetMessageParam(1, "IsentropicIndex");
    // SpecHeat computed no cv in the trial call or after an error.
    if (Checking || ErrorCode > 0 || LastCv == 0) return FailureValue;
    return cp / LastCv;
}

Extended TSteamIAPWSFluid::SurfaceTension(const TPropertyInputs& inputs) {
    TOutcome<Extended> kelvin = SurfaceTensionTemperature(inputs);
    if (!kelvin.Ok()) return std::move(kelvin).ValueOrRaise(FailureValue);
    const Extended t = kelvin.Value();
    // Written as a negated test so that a NaN temperature is refused too.
    if (!(t >= TMin && t <= TCritical)) {
        RaiseFault(TFault(ErrTemperatureRange, {"273.15 K < T < 647.09 K",
                                                FormatNumber(t, TNumberFormat{FormatAutomatic, 3}) + " K"}));
        return FailureValue;
    }
    // At 300 K, s is 0.5364 and sigma comes to about 0.0717 N/m before conversion.
    const Extended s = (0.999686L - t / 647.27L) / 0.999686L;
    Extended sigma = 0.2358L * PowerReal(s, 1.256L) * (1 - 0.625L * s);
    ConvertOutputFromSI(qcSurfaceTension, sigma);
    return sigma;
}

bool TSteamIAPWSFluid::Transport(const TPropertyInputs& inputs, const char* name, Extended& mu, Extended& lambda) {
    // Preset so that the callers can return their value unconverted when this method gives false.
    mu = lambda = FailureValue;
    Extended t = 0, rho = 0, p = 0;
    if (!GetTransportState(name, inputs, t, rho, p)) return false;
    if (p > 1E7L) {
        RaiseFault(TFault(ErrPressureRange, {"P <= 10000 MPa"}));
        return false;
    }
    highaccuracy::SteamTransport(t, rho, mu, lambda);
    return true;
}

Extended TSteamIAPWSFluid::Viscosity(const TPropertyInputs& inputs) {
    Extended mu = 0, lambda = 0;
    if (Transport(inputs, "Viscosity", mu, lambda)) ConvertOutputFromSI(qcViscosity, mu);
    return mu;
}

Extended TSteamIAPWSFluid::Conductivity(const TPropertyInputs& inputs) {
    Extended mu = 0, lambda = 0;
    if (Transport(inputs, "Conductivity", mu, lambda)) ConvertOutputFromSI(qcConductivity, lambda);
    return lambda;
}

}  // namespace qel
