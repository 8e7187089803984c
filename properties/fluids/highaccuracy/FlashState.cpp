#include "properties/fluids/highaccuracy/FlashState.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include "core/base/ModelEvents.h"
#include "core/base/NumericHelpers.h"
#include "core/errors/ErrorState.h"
#include "core/errors/PendingWarning.h"
#include "core/functions/Substances.h"
#include "core/settings/Settings.h"
#include "core/text/NumberFormat.h"
#include "core/units/PropertyUnits.h"
#include "properties/fluids/InputPairCheck.h"
#include "properties/fluids/highaccuracy/HighAccuracyFluid.h"
#include "properties/fluids/kernel/highaccuracy/FlashSolver.h"

namespace qel {

std::array<Extended, 11> FlashStateCache{};

namespace {

// The unit settings the cached state is expressed in: the same input values mean
// another state after a $UNITS directive or in another document.
TUnitSettings CachedUnits;

int32_t MessageOf(highaccuracy::KernelStatus status) {
    using highaccuracy::KernelStatus;
    switch (status) {
        case KernelStatus::Ok: return 0;
        case KernelStatus::DivisionByZero: return ErrDivisionByZero;
        case KernelStatus::NegativeTemperature: return ErrNegativeAbsoluteTemperature;
        case KernelStatus::NegativePressure: return ErrNegativeAbsolutePressure;
        case KernelStatus::AtSaturation: return ErrAtSaturation;
        case KernelStatus::AboveCritical: return ErrAboveCritical;
        case KernelStatus::NotConverged: return ErrPropertyNotConverged;
        case KernelStatus::QualityOutOfRange: return ErrQualityRange;
        case KernelStatus::EnergyPair: return ErrEnthalpyAndEnergy;
        case KernelStatus::EnergyEntropyMismatch: return ErrInconsistentWithS;
        case KernelStatus::Cancelled: return ErrCancelled;
        case KernelStatus::OutsideRange: return ErrTemperatureRange;
    }
    return ErrPropertyNotConverged;
}

std::string Formatted(Extended value) { return FormatNumber(value, TNumberFormat{FormatAutomatic, 4}); }

bool IsSpecific(int32_t kind) { return kind >= piEnthalpy && kind <= piVolume; }

// The lowest pressure accepted (kPa): 1E-6 kPa, or less for a fluid whose vapour
// pressure at TMin lies below it (Propane_ha's, 1.7E-7 kPa), so that every saturated
// state of the range and the vapour beside it are accepted.
Extended LowestPressure(const THighAccuracyFluid& fluid) {
    return std::fmin(1E-6L, 1E-3L * fluid.Equation().SatPressure(fluid.TMin));
}

// The range test of a state found (SI units), with the slack of the searches that
// find a state at the end of the range: 137 with the temperature, 140 with the range
// for a pressure outside it (not above zero among them).
std::optional<TFault> StateRangeFault(const THighAccuracyFluid& fluid, Extended T, Extended P) {
    constexpr Extended slack = 1E-6L;
    if (!(T >= fluid.TMin * (1 - slack) && T <= fluid.TMax * (1 + slack)))
        return TFault(ErrTemperatureRange,
                      {Formatted(fluid.TMin) + " < T [K] < " + Formatted(fluid.TMax), Formatted(T) + " K"});
    if (!(P >= LowestPressure(fluid) * (1 - slack) && P <= fluid.PMax * (1 + slack)))
        return TFault(ErrPressureRange, {"0 < P [kPa] < " + Formatted(fluid.PMax)});
    return std::nullopt;
}

}  // namespace

void ClearFlashStateCache() { FlashStateCache.fill(BlankValue); }

void InstallFlashStateCacheResets() {
    ListenToModelEvent(ModelEvent::CompiledCodeCleared, [](const TModelEventArgs&) { ClearFlashStateCache(); });
    ListenToModelEvent(ModelEvent::UnitSystemChanged, [](const TModelEventArgs&) { ClearFlashStateCache(); });
    ListenToModelEvent(ModelEvent::NewModel, [](const TModelEventArgs&) { ClearFlashStateCache(); });
}

std::optional<TFault> InputRangeFault(const THighAccuracyFluid& fluid, int32_t kind, Extended value) {
    if (kind == piTemperature) {
        if (value < 0) return TFault(ErrNegativeAbsoluteTemperature);
        if (!(value >= fluid.TMin && value <= fluid.TMax))
            return TFault(ErrTemperatureRange,
                          {Formatted(fluid.TMin) + " < T [K] < " + Formatted(fluid.TMax), Formatted(value) + " K"});
    } else if (kind == piPressure) {
        if (value < 0) return TFault(ErrNegativeAbsolutePressure);
        if (!(value >= LowestPressure(fluid) && value <= fluid.PMax))
            return TFault(ErrPressureRange, {"0 < P [kPa] < " + Formatted(fluid.PMax)});
    }
    return std::nullopt;
}

namespace {

// The state of the inputs in FlashStateCache: true when the cache held it already, or
// the fault that refused the inputs or the state.
TOutcome<bool> ComputeFlashState(THighAccuracyFluid& fluid, int32_t numInputs, int32_t wanted, int32_t kind1,
                                 int32_t kind2, Extended value1, Extended value2) {
    if (std::optional<TFault> fault = InputPairFault(numInputs, wanted, kind1, kind2)) return *std::move(fault);
    if (kind1 < piTemperature || kind1 > piQuality || kind2 < piTemperature || kind2 > piQuality)
        return TFault(ErrNoCorrelation);
    if (fluid.Checking) return false;

    int32_t kindA = kind1, kindB = kind2;
    Extended a = value1, b = value2;
    if (kindB < kindA) {
        std::swap(kindA, kindB);
        std::swap(a, b);
    }
    if (std::optional<TFault> fault = InputValuesFault(kindA, a, kindB, b, Substances[fluid.FluidIndex].Name))
        return *std::move(fault);

    const bool molar = UnitSettings.MolarBasis == 1;
    if (FlashStateCache[10] == fluid.SubstanceIndex && !(kindA == piTemperature && kindB == piPressure) &&
        std::fabs(a - FlashStateCache[kindA]) < 1E-9L && std::fabs(b - FlashStateCache[kindB]) < 1E-9L &&
        CachedUnits == UnitSettings)
        return true;

    ConvertInputToSI(kindA, a);
    ConvertInputToSI(kindB, b);
    if (!fluid.SkipRangeCheck) {
        if (std::optional<TFault> fault = InputRangeFault(fluid, kindA, a)) return *std::move(fault);
        if (std::optional<TFault> fault = InputRangeFault(fluid, kindB, b)) return *std::move(fault);
    }
    if (molar) {
        if (IsSpecific(kindA)) a /= fluid.MolarWeight;
        if (IsSpecific(kindB)) b /= fluid.MolarWeight;
    }

    const highaccuracy::CancelCheck cancel = [] {
        PollEscapeKey();
        return ErrorCode == ErrCancelled;
    };
    const highaccuracy::FlashResult r = highaccuracy::FlashPair(fluid.Equation(), kindA, a, kindB, b, cancel);
    if (r.Status != highaccuracy::KernelStatus::Ok) {
        FlashStateCache.fill(FlashFailureValue);
        // The range message names the range and the temperature of the state found.
        if (r.Status == highaccuracy::KernelStatus::OutsideRange)
            return InputRangeFault(fluid, piTemperature, r.T).value_or(TFault(ErrTemperatureRange));
        return TFault(MessageOf(r.Status));
    }
    // A state found from other inputs lies in the range too: the equation gives a
    // pressure for any volume, negative or far beyond its range for a liquid
    // compressed past anything it was fitted to.
    if (!fluid.SkipRangeCheck) {
        if (std::optional<TFault> fault = StateRangeFault(fluid, r.T, r.P)) {
            FlashStateCache.fill(FlashFailureValue);
            return *std::move(fault);
        }
    }
    Extended state[7] = {r.T, r.P, r.h, r.u, r.s, r.v, r.x};
    for (int32_t kind = piTemperature; kind <= piVolume; ++kind) {
        Extended value = state[kind - 1];
        ConvertOutputFromSI(kind, value);
        if (molar && IsSpecific(kind)) value *= fluid.MolarWeight;
        FlashStateCache[kind] = value;
    }
    FlashStateCache[piQuality] = r.x;
    FlashStateCache[10] = fluid.SubstanceIndex;
    CachedUnits = UnitSettings;
    return false;
}

}  // namespace

void FlashState(THighAccuracyFluid& fluid, int32_t numInputs, int32_t wanted, int32_t kind1, int32_t kind2,
                Extended value1, Extended value2) {
    const int32_t savedError = ErrorCode;
    // The state's own errors are told from a clear error state; a warning of an
    // earlier call stays when this one ends without an error.
    const TPendingWarningKept warning;
    ErrorCode = 0;
    TOutcome<bool> cached = ComputeFlashState(fluid, numInputs, wanted, kind1, kind2, value1, value2);
    // A state the cache held leaves the error state of the call before.
    if (cached.Ok() && cached.Value()) ErrorCode = savedError;
    else std::move(cached).ValueOrRaise(false);
}

}  // namespace qel
