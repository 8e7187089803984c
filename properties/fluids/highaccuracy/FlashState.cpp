#include "properties/fluids/highaccuracy/FlashState.h"

#include <cmath>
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
bool StateInRange(const THighAccuracyFluid& fluid, Extended T, Extended P) {
    constexpr Extended slack = 1E-6L;
    if (!(T >= fluid.TMin * (1 - slack) && T <= fluid.TMax * (1 + slack))) {
        SetMessageParam(1, Formatted(fluid.TMin) + " < T [K] < " + Formatted(fluid.TMax));
        SetMessageParam(2, Formatted(T) + " K");
        ErrorCode = ErrTemperatureRange;
        return false;
    }
    if (!(P >= LowestPressure(fluid) * (1 - slack) && P <= fluid.PMax * (1 + slack))) {
        SetMessageParam(1, "0 < P [kPa] < " + Formatted(fluid.PMax));
        ErrorCode = ErrPressureRange;
        return false;
    }
    return true;
}

}  // namespace

void ClearFlashStateCache() { FlashStateCache.fill(BlankValue); }

void InstallFlashStateCacheResets() {
    ListenToModelEvent(ModelEvent::CompiledCodeCleared, [](const TModelEventArgs&) { ClearFlashStateCache(); });
    ListenToModelEvent(ModelEvent::UnitSystemChanged, [](const TModelEventArgs&) { ClearFlashStateCache(); });
    ListenToModelEvent(ModelEvent::NewModel, [](const TModelEventArgs&) { ClearFlashStateCache(); });
}

void CheckInputRange(const THighAccuracyFluid& fluid, int32_t kind, Extended value) {
    if (kind == piTemperature) {
        if (value < 0) {
            ErrorCode = ErrNegativeAbsoluteTemperature;
        } else if (!(value >= fluid.TMin && value <= fluid.TMax)) {
            SetMessageParam(1, Formatted(fluid.TMin) + " < T [K] < " + Formatted(fluid.TMax));
            SetMessageParam(2, Formatted(value) + " K");
            ErrorCode = ErrTemperatureRange;
        }
    } else if (kind == piPressure) {
        if (value < 0) {
            ErrorCode = ErrNegativeAbsolutePressure;
        } else if (!(value >= LowestPressure(fluid) && value <= fluid.PMax)) {
            SetMessageParam(1, "0 < P [kPa] < " + Formatted(fluid.PMax));
            ErrorCode = ErrPressureRange;
        }
    }
}

void FlashState(THighAccuracyFluid& fluid, int32_t numInputs, int32_t wanted, int32_t kind1, int32_t kind2,
                Extended value1, Extended value2) {
    const int32_t savedError = ErrorCode;
    // The state's own errors are told from a clear error state; a warning of an
    // earlier call stays when this one ends without an error.
    const TPendingWarningKept warning;
    ErrorCode = 0;
    if (!CheckInputPair(numInputs, wanted, kind1, kind2)) return;
    if (kind1 < piTemperature || kind1 > piQuality || kind2 < piTemperature || kind2 > piQuality) {
        ErrorCode = ErrNoCorrelation;
        return;
    }
    if (fluid.Checking) return;

    int32_t kindA = kind1, kindB = kind2;
    Extended a = value1, b = value2;
    if (kindB < kindA) {
        std::swap(kindA, kindB);
        std::swap(a, b);
    }
    if (!CheckInputValues(kindA, a, kindB, b, Substances[fluid.FluidIndex].Name)) return;

    const bool molar = UnitSettings.MolarBasis == 1;
    if (FlashStateCache[10] == fluid.SubstanceIndex && !(kindA == piTemperature && kindB == piPressure) &&
        std::fabs(a - FlashStateCache[kindA]) < 1E-9L && std::fabs(b - FlashStateCache[kindB]) < 1E-9L &&
        CachedUnits == UnitSettings) {
        ErrorCode = savedError;
        return;
    }

    ConvertInputToSI(kindA, a);
    ConvertInputToSI(kindB, b);
    if (!fluid.SkipRangeCheck) {
        CheckInputRange(fluid, kindA, a);
        if (ErrorCode <= 0) CheckInputRange(fluid, kindB, b);
        if (ErrorCode > 0) return;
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
        ErrorCode = MessageOf(r.Status);
        // The range message names the range and the temperature of the state found.
        if (r.Status == highaccuracy::KernelStatus::OutsideRange) {
            ErrorCode = 0;
            CheckInputRange(fluid, piTemperature, r.T);
            if (ErrorCode <= 0) ErrorCode = ErrTemperatureRange;
        }
        FlashStateCache.fill(FlashFailureValue);
        return;
    }
    // A state found from other inputs lies in the range too: the equation gives a
    // pressure for any volume, negative or far beyond its range for a liquid
    // compressed past anything it was fitted to.
    if (!fluid.SkipRangeCheck && !StateInRange(fluid, r.T, r.P)) {
        FlashStateCache.fill(FlashFailureValue);
        return;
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
}

}  // namespace qel
