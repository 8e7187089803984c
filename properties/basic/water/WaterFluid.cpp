/*
 * Answers property requests for water in the caller's units. A request solves the state through
 * SolveWaterState, which leaves its results in the shared SteamStateCache, and then reads the
 * wanted slot. Heat capacities and the expansion coefficient solve a base state, shift its
 * temperature slightly and solve again with the object's input kinds temporarily replaced, while a
 * guard restores kinds and cache. Transport properties convert the cached temperature and volume
 * for separate correlations. Errors travel in ErrorCode, so it has to be checked after a solve.
 */
#include "properties/basic/water/WaterMessages.h"
#include "properties/basic/water/WaterFluid.h"

#include <array>
#include <cmath>
#include <new>
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "core/text/NumberFormat.h"
#include "core/units/PropertyUnits.h"
#include "properties/basic/PropertyCaches.h"
#include "properties/basic/water/WaterCorrelations.h"
#include "properties/basic/water/WaterTransport.h"
#include "properties/fluids/TwoPhaseFault.h"

namespace qel {

namespace {

// Also returned without an error in checking mode, so this value alone does not prove a failure.
constexpr Extended Failed = -999.0L;

using TCacheCopy = std::array<Extended, 11>;

bool Molar() { return UnitSettings.MolarBasis == 1; }

bool HasInput(const TFluidObject& object, TPropertyIndicator kind) {
    return object.InputKinds[0] == kind || object.InputKinds[1] == kind;
}

// The phase class of a cached state: the quality, with liquid below 0.001.
Extended PhaseClass(Extended x) { return x < 0.001L ? QualityLiquid : x; }

// Puts the object's input description and the shared cache back as they were, so
// that an operation that evaluates other states leaves its own inputs' state behind.
class TSavedCall {
public:
    // Construct this only after the base state has been solved, because the cache is copied as it
    // stands at that moment.
    explicit TSavedCall(TFluidObject& object)
        : object_(object), kinds_(object.InputKinds), numInputs_(object.NumInputs), cache_(SteamStateCache) {}
    // Runs on the early error returns as well. ErrorCode is not restored, so a failure at a
    // shifted state still reaches the caller.
    ~TSavedCall() {
        object_.InputKinds = kinds_;
        object_.NumInputs = numInputs_;
        SteamStateCache = cache_;
    }
    TSavedCall(const TSavedCall&) = delete;
    TSavedCall& operator=(const TSavedCall&) = delete;
    // The values passed to later property calls must follow this order of kinds, since the solver
    // pairs them by position.
    void UseInputs(TPropertyIndicator kind1, TPropertyIndicator kind2) {
        object_.InputKinds = {kind1, kind2, 0};
        object_.NumInputs = 2;
    }

private:
    TFluidObject& object_;
    std::array<TPropertyIndicator, 3> kinds_;
    int32_t numInputs_;
    TCacheCopy cache_;
};

}  // namespace

TWaterFluid* TWaterFluid::InitWaterFluid() {
    // A failed allocation gives a null pointer instead of an exception, and the conversion flag is
    // set even then.
    TWaterFluid* object = new (std::nothrow) TWaterFluid();
    // Results of the SI-unit parts (surface tension, the steam type) are converted.
    ConvertPropertyUnits = 1;
    return object;
}

Extended TWaterFluid::TCrit() {
    Extended t = WaterCriticalTemperatureF;
    ConvertOutputFromEnglish(-1, t, WaterMolarMass);
    return t;
}

Extended TWaterFluid::PCrit() {
    Extended p = WaterCriticalPressurePsia;
    ConvertOutputFromEnglish(-2, p, WaterMolarMass);
    return p;
}

Extended TWaterFluid::VCrit() {
    Extended v = 0.05055L;
    ConvertOutputFromEnglish(-6, v, WaterMolarMass);
    return v;
}

void TWaterFluid::SolveState(int32_t wanted, const TPropertyInputs& inputs) {
    SolveWaterState(Checking != 0, NumInputs, wanted, inputs[0], inputs[1], InputKinds[0], InputKinds[1]);
}

// The property indicator doubles as the cache index. Nothing is checked here: after a failed solve
// the slot's content is returned as it is.
Extended TWaterFluid::StateValue(int32_t wanted, const TPropertyInputs& inputs) {
    SolveState(wanted, inputs);
    return SteamStateCache[wanted];
}

Extended TWaterFluid::Temperature(const TPropertyInputs& inputs) { return StateValue(piTemperature, inputs); }
Extended TWaterFluid::Pressure(const TPropertyInputs& inputs) { return StateValue(piPressure, inputs); }
Extended TWaterFluid::Enthalpy(const TPropertyInputs& inputs) { return StateValue(piEnthalpy, inputs); }
Extended TWaterFluid::IntEnergy(const TPropertyInputs& inputs) { return StateValue(piIntEnergy, inputs); }
Extended TWaterFluid::Entropy(const TPropertyInputs& inputs) { return StateValue(piEntropy, inputs); }
Extended TWaterFluid::Volume(const TPropertyInputs& inputs) { return StateValue(piVolume, inputs); }

// T and P away from saturation fix a single-phase state: 100 for the vapour, -100
// for the liquid. At the vapour pressure of T the state is refused when computed.
Extended TWaterFluid::Quality(const TPropertyInputs& inputs) { return StateValue(piQuality, inputs); }

Extended TWaterFluid::SpecHeat(const TPropertyInputs& inputs) {
    // Clearing the slots keeps the next solve from reusing an earlier state.
    for (int k = 1; k <= WaterCacheValidity; ++k) SteamStateCache[k] = WaterCacheCleared;
    // The property asked for must not be one of the inputs, so enthalpy is requested when internal
    // energy is given.
    if (HasInput(*this, piIntEnergy)) Enthalpy(inputs);
    else IntEnergy(inputs);
    if (ErrorCode > 0 || Checking) return Failed;
    const Extended x = SteamStateCache[7];
    if (!RaiseIfFault(TwoPhaseFault("SpecHeat", x))) return Failed;
    // A saturated state is differentiated just inside its own phase.
    Extended t = SteamStateCache[1];
    Extended p = SteamStateCache[2];
    // The shift moves the pressure off the saturation line, where T and P do not fix a state: 100
    // becomes 100.01 on the liquid side and 99.9 on the vapour side.
    if (x <= 0.01L) p *= 1.0001L;
    if (x >= 0.999L) p *= 0.999L;
    TSavedCall saved(*this);
    saved.UseInputs(piTemperature, piPressure);
    const Extended h1 = Enthalpy({t, p, 0});
    const Extended class1 = PhaseClass(SteamStateCache[7]);
    Extended h2 = Enthalpy({t - 0.001L, p, 0});
    if (ErrorCode > 0) return Failed;
    // The backward difference counts only if both points lie in the same phase; otherwise latent
    // heat would enter the quotient, and the step is taken upward instead.
    if (PhaseClass(SteamStateCache[7]) == class1) return (h1 - h2) / 0.001L;
    h2 = Enthalpy({t + 0.001L, p, 0});
    if (ErrorCode > 0) return Failed;
    return (h2 - h1) / 0.001L;
}

Extended TWaterFluid::Cv(const TPropertyInputs& inputs) {
    if (Checking || ErrorCode > 0) return Failed;
    // When internal energy is an input, the solve asks for enthalpy and u is read back from slot
    // 4.
    const Extended u = HasInput(*this, piIntEnergy) ? (Enthalpy(inputs), SteamStateCache[4]) : IntEnergy(inputs);
    if (ErrorCode > 0) return Failed;
    TSavedCall saved(*this);
    const Extended t = SteamStateCache[1];
    const Extended v = SteamStateCache[6];
    const Extended x = SteamStateCache[7] < 1e-6L ? QualityLiquid : SteamStateCache[7];
    // Along the saturated-liquid line for a liquid, else at constant volume.
    const bool alongLiquid = std::fabs(x) < 0.001L;
    // The second input kind and its value on the next line are chosen by the same flag and must
    // stay matched: zero quality, or the volume of the base state.
    saved.UseInputs(piTemperature, alongLiquid ? piQuality : piVolume);
    const Extended second = alongLiquid ? 0 : v;
    const Extended below = IntEnergy({t - 0.1L, second, 0});
    if (ErrorCode > 0) return Failed;
    if (PhaseClass(SteamStateCache[7]) == PhaseClass(x)) return (u - below) / 0.1L;
    const Extended above = IntEnergy({t + 0.1L, second, 0});
    if (ErrorCode > 0) return Failed;
    return (above - u) / 0.1L;
}

Extended TWaterFluid::IsentropicIndex(const TPropertyInputs& inputs) {
    const Extended cp = SpecHeat(inputs);
    if (ErrorCode > 0) {
        // SpecHeat has put its own name into the message; it is replaced by the property the
        // caller asked for.
        if (ErrorCode == ErrTwoPhaseProperty) SetMessageParam(1, "IsentropicIndex");
        return 0;
    }
    const Extended cv = Cv(inputs);
    // In checking mode both heat capacities return -999 without an error, and their ratio would
    // look like a valid 1, so cv is tested itself.
    if (ErrorCode > 0 || cv == Failed || cv == 0) return 0;
    return cp / cv;
}

bool TWaterFluid::SolveOwnState(const TPropertyInputs& inputs) {
    // The phase test is made even for the compiler's trial call.
    SolveWaterState(false, NumInputs, HasInput(*this, piIntEnergy) ? piEnthalpy : piIntEnergy, inputs[0],
                    inputs[1], InputKinds[0], InputKinds[1]);
    return ErrorCode <= 0;
}

Extended TWaterFluid::Transport(const TPropertyInputs& inputs, bool viscosity) {
    if (Checking) return Failed;
    if (!SolveOwnState(inputs)) return Failed;
    if (!RaiseIfFault(TwoPhaseFault(viscosity ? "Viscosity" : "Conductivity", SteamStateCache[7]))) return Failed;
    Extended tF = SteamStateCache[1];
    Extended v = SteamStateCache[6];
    // The cache holds the caller's units, while the correlations take kelvin and ft3/lb; the
    // temperature goes through Fahrenheit on the way.
    ConvertInputToEnglish(-1, tF, WaterMolarMass);
    ConvertInputToEnglish(-6, v, WaterMolarMass);
    const Extended tK = (tF - 32) / 1.8L + 273.15L;
    Extended value = viscosity ? WaterViscosityEnglish(tK, v) : WaterConductivityEnglish(tK, v);
    ConvertOutputFromEnglish(viscosity ? -qcViscosity : -qcConductivity, value, WaterMolarMass);
    return value;
}

Extended TWaterFluid::Viscosity(const TPropertyInputs& inputs) { return Transport(inputs, true); }
Extended TWaterFluid::Conductivity(const TPropertyInputs& inputs) { return Transport(inputs, false); }

Extended TWaterFluid::Prandtl(const TPropertyInputs& inputs) {
    // Temperature and pressure are accepted in either order. The test precedes the checking exit,
    // so wrong inputs are reported in a trial call too.
    if (NumInputs != 2 || !HasInput(*this, piTemperature) || !HasInput(*this, piPressure)) {
        SetMessageParam(1, "Prandtl");
        ErrorCode = ErrNeedsTAndP;
        return Failed;
    }
    if (Checking || ErrorCode > 0) return Failed;
    const Extended mu = Viscosity(inputs);
    if (ErrorCode > 0) return Failed;
    Extended cp = SpecHeat(inputs);
    if (ErrorCode > 0) return Failed;
    Extended k = Conductivity(inputs);
    if (ErrorCode > 0) return Failed;
    // The ratio must be dimensionless: a molar cp is brought to a mass basis, and outside English
    // units the conductivity is divided by 1000 to match the energy unit of cp.
    if (Molar()) cp /= WaterMolarMass;
    if (!IsEnglishUnits()) k /= 1000;
    return mu * cp / k;
}

Extended TWaterFluid::SurfaceTension(const TPropertyInputs& inputs) {
    if (NumInputs != 1 || InputKinds[0] != piTemperature) {
        SetMessageParam(1, "SurfaceTension");
        ErrorCode = ErrTemperatureOnly;
        return Failed;
    }
    Extended t = inputs[0];
    ConvertInputToSI(qcTemperature, t);
    // Written as a negated range test so that a NaN temperature is refused as well.
    if (!(t >= 273.15L && t <= 647.1L)) {
        SetTemperatureRangeError("273.15 K < T < 647.09 K", t);
        return Failed;
    }
    const Extended tau = (0.999686L - t / 647.27L) / 0.999686L;
    // At 373.15 K tau is 0.4233, its power 0.3397 and the last factor 0.7354, which gives about
    // 0.0589 N/m.
    Extended sigma = 0.2358L * PowerReal(tau, 1.256L) * (1 - 0.625L * tau);
    ConvertOutputFromSI(qcSurfaceTension, sigma);
    return sigma;
}

Extended TWaterFluid::VolExpCoef(const TPropertyInputs& inputs) {
    if (!SolveOwnState(inputs)) return Failed;
    const Extended x = SteamStateCache[7];
    if (!RaiseIfFault(TwoPhaseFault("VolExpCoef", x))) return Failed;
    // This exit comes after the phase test, so a two-phase state is reported even in a trial call.
    if (Checking) return Failed;
    const Extended t = SteamStateCache[1];
    Extended p = SteamStateCache[2];
    // Only saturated qualities are shifted, by 1 percent into their own phase: at x = 0 a pressure
    // of 100 becomes 101.
    if (x >= 0 && x <= 0.001L) p *= 1.01L;
    if (x >= 0.99L && x <= 1) p *= 0.99L;
    TSavedCall saved(*this);
    saved.UseInputs(piTemperature, piPressure);
    const Extended rho1 = 1 / Volume({t, p, 0});
    const Extended class1 = PhaseClass(SteamStateCache[7]);
    Extended rho2 = 1 / Volume({t - 0.001L, p, 0});
    if (ErrorCode > 0) return Failed;
    // The coefficient is minus the relative density change per degree. Here rho2 is the cooler
    // point; in the fallback below it is the warmer one, which reverses the difference and removes
    // the minus sign.
    if (PhaseClass(SteamStateCache[7]) == class1) return -(rho1 - rho2) / (0.001L * rho1);
    rho2 = 1 / Volume({t + 0.001L, p, 0});
    if (ErrorCode > 0) return Failed;
    return (rho1 - rho2) / (0.001L * rho1);
}

}  // namespace qel
