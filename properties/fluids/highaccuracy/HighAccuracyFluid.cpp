/*
 * Answers property calls on a fluid described by a Helmholtz equation, with results in the user's
 * units. A state property runs one flash, which fills the shared FlashStateCache, and returns one
 * slot of it. The heat capacities and the expansion coefficient start from a cached state and
 * difference neighbouring states through the same accessors, which overwrites the input kinds and
 * the cache, so DerivedCallScope puts them back. Transport properties convert the cached state to
 * SI units and hand it to a correlation supplied by the caller. Failures travel as TFault outcomes
 * until they are raised, or directly through the global ErrorCode, which has to be tested after a
 * flash.
 */
#include "properties/fluids/highaccuracy/HighAccuracyFluid.h"

#include <cmath>
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "core/text/NumberFormat.h"
#include "core/units/PropertyUnits.h"
#include "properties/fluids/FluidPrandtl.h"
#include "properties/fluids/TwoPhaseFault.h"
#include "core/functions/BuiltinFluids.h"
#include "properties/fluids/highaccuracy/FlashState.h"
#include "properties/fluids/highaccuracy/NearCriticalBands.h"
#include "properties/fluids/highaccuracy/TemperatureDifferences.h"

namespace qel {

namespace {

bool IsMolar() { return UnitSettings.MolarBasis == 1; }

// Keeps an object's inputs, kinds and flags and the shared cache as a derived
// operation found them, whatever it does in between.
class DerivedCallScope {
public:
    explicit DerivedCallScope(THighAccuracyFluid& fluid)
        : Fluid(fluid), Kinds(fluid.InputKinds), Num(fluid.NumInputs), Cache(FlashStateCache) {}
    // Runs on each return path of the derived operation, early failures included. ErrorCode is not
    // restored, so an error or warning set meanwhile reaches the caller.
    ~DerivedCallScope() {
        Fluid.InputKinds = Kinds;
        Fluid.NumInputs = Num;
        FlashStateCache = Cache;
    }
    // A copy would write the saved state back a second time, possibly over a newer one.
    DerivedCallScope(const DerivedCallScope&) = delete;
    DerivedCallScope& operator=(const DerivedCallScope&) = delete;

private:
    THighAccuracyFluid& Fluid;
    std::array<TPropertyIndicator, 3> Kinds;
    int32_t Num;
    std::array<Extended, 11> Cache;
};

// Looks at the first two kinds only, the same two that are passed to the flash.
bool HasInput(const TFluidObject& fluid, int32_t kind) {
    return fluid.InputKinds[0] == kind || fluid.InputKinds[1] == kind;
}

}  // namespace

TFault TransportNotAvailable(const char* name) { return TFault(ErrPropertyNotAvailable, {name}); }

Extended THighAccuracyFluid::Viscosity(const TPropertyInputs&) {
    RaiseFault(TransportNotAvailable("Viscosity"));
    return FailureValue;
}
Extended THighAccuracyFluid::Conductivity(const TPropertyInputs&) {
    RaiseFault(TransportNotAvailable("Conductivity"));
    return FailureValue;
}

// The equation is kept by address, not copied, so it must outlive the fluid object.
THighAccuracyFluid::THighAccuracyFluid(const highaccuracy::HelmholtzEquation& equation, const THighAccuracyTypeData& data)
    : SubstanceIndex(data.SubstanceIndex), PlotTMin(data.PlotTMin), PlotTMax(data.PlotTMax), SigmaTMin(data.SigmaTMin),
      SigmaTMax(data.SigmaTMax), Sigma0(data.Sigma0), SigmaExponent(data.SigmaExponent), Eq(&equation) {
    const highaccuracy::HelmholtzConstants& c = equation.Constants();
    GasConstant = c.GasConstant;
    TCritical = c.TCritical;
    PCritical = c.PCritical;
    VCritical = c.VCritical;
    MolarWeight = c.MolarWeight;
    TMin = c.TMin;
    TMax = c.TMax;
    PMax = c.PMax;
    ConvertPropertyUnits = 1;
}

Extended THighAccuracyFluid::TCrit() {
    ConvertPropertyUnits = 1;
    Extended t = TCritical;
    ConvertOutputFromSI(qcTemperature, t);
    return t;
}

Extended THighAccuracyFluid::PCrit() {
    Extended p = PCritical;
    ConvertOutputFromSI(qcPressure, p);
    return p;
}

Extended THighAccuracyFluid::VCrit() {
    Extended v = VCritical;
    ConvertOutputFromSI(qcVolume, v);
    // The critical constant is per unit mass; the molar weight turns it into a volume per mole.
    return IsMolar() ? v * MolarWeight : v;
}

Extended THighAccuracyFluid::SatPressure(Extended T) const {
    if (T == 0) {
        ErrorCode = ErrDivisionByZero;
        return -999;
    }
    return Eq->SatPressure(T);
}

Extended THighAccuracyFluid::SatTemperature(Extended P) const {
    highaccuracy::KernelStatus status = highaccuracy::KernelStatus::Ok;
    const Extended t = Eq->SatTemperature(P, status);
    // The temperature where the search stopped is still returned, so the caller must look at
    // ErrorCode before using it.
    if (status != highaccuracy::KernelStatus::Ok) ErrorCode = ErrPropertyNotConverged;
    return t;
}

// The property kind also serves as the index of its cache slot. SkipRangeCheck is cleared first so
// that a setting left by an earlier operation cannot carry over into this flash.
Extended THighAccuracyFluid::Accessor(int32_t wanted, const TPropertyInputs& inputs) {
    SkipRangeCheck = false;
    FlashState(*this, NumInputs, wanted, InputKinds[0], InputKinds[1], inputs[0], inputs[1]);
    return FlashStateCache[wanted];
}

Extended THighAccuracyFluid::Temperature(const TPropertyInputs& inputs) { return Accessor(piTemperature, inputs); }
Extended THighAccuracyFluid::Pressure(const TPropertyInputs& inputs) { return Accessor(piPressure, inputs); }
Extended THighAccuracyFluid::Enthalpy(const TPropertyInputs& inputs) { return Accessor(piEnthalpy, inputs); }
Extended THighAccuracyFluid::IntEnergy(const TPropertyInputs& inputs) { return Accessor(piIntEnergy, inputs); }
Extended THighAccuracyFluid::Entropy(const TPropertyInputs& inputs) { return Accessor(piEntropy, inputs); }
Extended THighAccuracyFluid::Volume(const TPropertyInputs& inputs) { return Accessor(piVolume, inputs); }

// T and P give the quality of a single-phase state, 100 or -100, like every other
// pair: only a P at the vapour pressure itself has no phase, and the state says so.
Extended THighAccuracyFluid::Quality(const TPropertyInputs& inputs) { return Accessor(piQuality, inputs); }

void THighAccuracyFluid::FlashForDerivedProperty(const TPropertyInputs& inputs) {
    // The wanted kind serves to run the flash and must not be one of the inputs: T and P ask for
    // u, while T and u ask for h. Callers then read what they need from the cache.
    const int32_t wanted = HasInput(*this, piIntEnergy) ? piEnthalpy : piIntEnergy;
    FlashState(*this, NumInputs, wanted, InputKinds[0], InputKinds[1], inputs[0], inputs[1]);
}

// Flashes the inputs, then moves T at fixed P and differences the enthalpy for cp or the density
// for the expansion coefficient.
Extended THighAccuracyFluid::DerivativeAtConstantP(const TPropertyInputs& inputs, bool expansion) {
    const char* name = expansion ? "VolExpCoef" : "SpecHeat";
    if (Checking) {
        // The trial call surfaces wrong input kinds, nothing that needs a state.
        FlashForDerivedProperty(inputs);
        return expansion ? 0 : 1;
    }
    FlashForDerivedProperty(inputs);
    // Opened after the flash on purpose: what it restores is the cached state of the caller's
    // inputs, not that of the last neighbour. IsentropicIndex relies on this when it calls Cv
    // next.
    DerivedCallScope scope(*this);
    if (ErrorCode > 0) return FailureValue;
    if (!RaiseIfFault(CachedTwoPhaseFault(name))) return FailureValue;
    const Extended x = FlashStateCache[piQuality];
    const Extended t0 = FlashStateCache[piTemperature];
    Extended p0 = FlashStateCache[piPressure];
    // A saturated state is differenced just inside its own phase.
    if (x >= 0 && x <= 0.001L) p0 *= 1.01L;
    // With p0 = 1000, a saturated liquid is evaluated at 1010 and a saturated vapour at 990,
    // because T and P on the saturation line itself do not determine a phase.
    if (x >= 0.99L && x <= 1) p0 *= 0.99L;
    SkipRangeCheck = false;
    // The accessors called below read their input kinds from the object, so these must be set
    // before the first evaluation.
    InputKinds[0] = piTemperature;
    InputKinds[1] = piPressure;
    NumInputs = 2;
    const TPropertyAlongT property = [&](Extended t) {
        // The accessor call has to come before the quality is read, since it is what fills the
        // cache for this t.
        const Extended value = expansion ? 1 / Volume({t, p0, 0}) : Enthalpy({t, p0, 0});
        return TPointAlongT{value, FlashStateCache[piQuality]};
    };
    // Backward below t0, or forward when the step below crosses a phase boundary.
    const TPointAlongT at = property(t0);
    // The base point was evaluated anew instead of taken from the cache because p0 may have been
    // shifted; both ends of the difference must lie on the same isobar.
    Extended d = 0;
    OneSidedDerivative(property, t0, at, 0.001L, d);
    if (!expansion) WarnNextToCriticalPoint(t0, p0);
    // The differenced value is the density, hence the minus sign: a density of 1000 falling by 0.2
    // per degree gives 0.0002 per degree. The volume unit cancels.
    return expansion ? -(1 / at.value) * d : d;
}

void THighAccuracyFluid::WarnNextToCriticalPoint(Extended t, Extended p) const {
    TNearCriticalBand band;
    if (!NearCriticalBandOf(SubstanceIndex, TCritical, PCritical, band)) return;
    ConvertInputToSI(qcTemperature, t);
    ConvertInputToSI(qcPressure, p);
    // An index outside 1 to BuiltinSubstanceCount, such as 0, falls back to the substance's own
    // entry for the name in the message.
    const int32_t named = FluidIndex > 0 && FluidIndex <= BuiltinSubstanceCount ? FluidIndex : SubstanceIndex;
    const std::optional<std::string> warning = NearCriticalWarning(band, BuiltinFluids[named].Name, t, p);
    // An error or a warning already pending stays.
    if (!warning || ErrorCode != 0) return;
    ErrorCode = WarnComposed;
    MessageText = CutCopy(*warning);
}

std::optional<TFault> THighAccuracyFluid::CachedTwoPhaseFault(const char* name) {
    return TwoPhaseFault(name, FlashStateCache[piQuality]);
}

Extended THighAccuracyFluid::SpecHeat(const TPropertyInputs& inputs) { return DerivativeAtConstantP(inputs, false); }
Extended THighAccuracyFluid::VolExpCoef(const TPropertyInputs& inputs) { return DerivativeAtConstantP(inputs, true); }

// Ignores its inputs and takes the base state from the cache, so a flash of the wanted state must
// come directly before it. It then differences u over a small temperature step.
Extended THighAccuracyFluid::Cv(const TPropertyInputs&) {
    if (Checking || ErrorCode > 0) return FailureValue;
    DerivedCallScope scope(*this);
    SkipRangeCheck = false;
    // A liquid's neighbour at its volume and a colder temperature may be a mixture of
    // quality 5E-7 (cooled at its volume, a liquid falls below its vapour pressure): its
    // u is the saturated liquid's, not the liquid's, and the derivative is taken on the
    // other side. Only the flash's own liquid flag marks a liquid.
    auto quality = [] {
        const Extended x = FlashStateCache[piQuality];
        // Gives all negative qualities one value, so that two liquid states compare as the same
        // phase.
        return x < 0 ? -100 : x;
    };
    const Extended t0 = FlashStateCache[piTemperature];
    const Extended u0 = FlashStateCache[piIntEnergy];
    const Extended v0 = FlashStateCache[piVolume];
    const Extended x0 = quality();
    Extended kelvin = t0;
    ConvertInputToSI(qcTemperature, kelvin);
    // The step shrinks near the critical point, where u bends sharply. With TCritical at 304 K, a
    // state at 300 K uses 0.01 and one at 280 K uses 0.1. The distance is tested in kelvin, hence
    // the conversion.
    const Extended dT = std::fabs(kelvin - TCritical) < 10 ? 0.01L : 0.1L;
    const bool saturated = std::fabs(x0) < 0.001L;
    InputKinds[0] = piTemperature;
    // For a quality within 0.001 of zero the neighbours are held at quality 0, so the difference
    // follows the saturated-liquid line; other states are held at volume v0.
    InputKinds[1] = saturated ? piQuality : piVolume;
    NumInputs = 2;
    const Extended second = saturated ? 0 : v0;
    const TPropertyAlongT u = [&](Extended t) {
        const Extended value = IntEnergy({t, second, 0});
        // The last field tells the differencing whether this neighbour could be computed.
        return TPointAlongT{value, quality(), 0, ErrorCode <= 0};
    };
    Extended cv = 0;
    if (!OneSidedDerivative(u, t0, TPointAlongT{u0, x0}, dT, cv)) return FailureValue;
    return cv;
}

Extended THighAccuracyFluid::IsentropicIndex(const TPropertyInputs& inputs) {
    // Must precede Cv: it flashes the inputs and leaves their state in the cache, which Cv starts
    // from.
    const Extended cp = SpecHeat(inputs);
    // A fault raised inside SpecHeat names that property; this puts the name the user called into
    // the message, and so comes before the error test.
    SetMessageParam(1, "IsentropicIndex");
    if (ErrorCode > 0 || Checking) return FailureValue;
    const Extended cv = Cv(inputs);
    if (ErrorCode > 0 || cv == FailureValue || cv == 0) return FailureValue;
    return cp / cv;
}

Extended THighAccuracyFluid::Prandtl(const TPropertyInputs& inputs) { return FluidPrandtl(*this, inputs, MolarWeight); }

// Returns its fault instead of raising it, which leaves the raising to SurfaceTension.
TOutcome<Extended> THighAccuracyFluid::SurfaceTensionTemperature(const TPropertyInputs& inputs) const {
    if (NumInputs != 1 || InputKinds[0] != piTemperature) return TFault(ErrTemperatureOnly, {"SurfaceTension"});
    Extended kelvin = inputs[0];
    ConvertInputToSI(qcTemperature, kelvin);
    return kelvin;
}

Extended THighAccuracyFluid::SurfaceTension(const TPropertyInputs& inputs) {
    return SurfaceTensionOf(inputs).ValueOrRaise(FailureValue);
}

TOutcome<Extended> THighAccuracyFluid::SurfaceTensionOf(const TPropertyInputs& inputs) const {
    if (SigmaTMin < 0) return TransportNotAvailable("Surface tension");
    const TOutcome<Extended> kelvin = SurfaceTensionTemperature(inputs);
    if (!kelvin.Ok()) return kelvin;
    const Extended t = kelvin.Value();
    // Written as a negated test so that a NaN temperature is refused as well.
    if (!(t >= SigmaTMin && t <= SigmaTMax)) {
        const TNumberFormat three{FormatAutomatic, 3};
        return TFault(ErrTemperatureRange, {FormatNumber(SigmaTMin, three) + " K < T < " +
                                                FormatNumber(SigmaTMax, three) + " K",
                                            FormatNumber(t, three) + " K"});
    }
    // Falls towards zero at the critical point: with TCritical 400, t 300 and an exponent of 1.25
    // the factor is 0.25^1.25, about 0.177. SigmaTMax must not exceed TCritical, or the base turns
    // negative.
    Extended sigma = Sigma0 * PowerReal(1 - t / TCritical, SigmaExponent);
    ConvertOutputFromSI(qcSurfaceTension, sigma);
    return sigma;
}

// On false, T, rho and P are left untouched.
bool THighAccuracyFluid::GetTransportState(const std::string& name, const TPropertyInputs& inputs, Extended& T,
                                           Extended& rho, Extended& P) {
    if (Checking) return false;
    FlashForDerivedProperty(inputs);
    if (ErrorCode > 0) return false;
    if (!RaiseIfFault(CachedTwoPhaseFault(name.c_str()))) return false;
    T = FlashStateCache[piTemperature];
    // The reciprocal is a density on the user's basis, per mass or per mole; the molar case is
    // brought to mass at the end.
    rho = 1 / FlashStateCache[piVolume];
    P = FlashStateCache[piPressure];
    ConvertInputToSI(qcTemperature, T);
    ConvertInputToSI(qcDensity, rho);
    ConvertInputToSI(qcPressure, P);
    // Every correlation takes the density per kilogram.
    if (IsMolar()) rho *= MolarWeight;
    return true;
}

Extended THighAccuracyFluid::TransportFromCorrelation(
    const char* name, TQuantityCode code, const TPropertyInputs& inputs,
    const std::function<TOutcome<Extended>(Extended T, Extended rho, Extended P)>& correlation) {
    Extended T = 0, rho = 0, P = 0;
    if (!GetTransportState(name, inputs, T, rho, P)) return FailureValue;
    // A fault from the correlation is raised here and replaced by the failure value.
    Extended value = correlation(T, rho, P).ValueOrRaise(FailureValue);
    // A correlation that flashes neighbouring states leaves their error in the global.
    if (ErrorCode > 0) return FailureValue;
    // Converted only after the error test, since a unit conversion would alter the failure value
    // that callers compare against.
    ConvertOutputFromSI(code, value);
    return value;
}

}  // namespace qel
