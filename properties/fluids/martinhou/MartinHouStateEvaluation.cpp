#include "properties/fluids/martinhou/MartinHouStateEvaluation.h"

#include <cfenv>
#include <cmath>
#include <optional>
#include <utility>
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/functions/Substances.h"
#include "core/text/NumberFormat.h"
#include "core/units/PropertyUnits.h"
#include "properties/fluids/InputPairCheck.h"
#include "properties/fluids/kernel/martinhou/MartinHouPairs.h"
#include "properties/fluids/kernel/martinhou/MartinHouAboveCritical.h"
#include "properties/fluids/martinhou/MartinHouAboveCriticalLimits.h"
#include "properties/fluids/martinhou/MartinHouCaches.h"
#include "properties/fluids/martinhou/MartinHouRange.h"

namespace qel {

namespace {

// Set while a TMartinHouRangeWaiver lives.
bool RangeWaived = false;

// The substance named in a message about an input's value.
std::string CurrentSubstanceName() {
    return CurrentSubstance >= 0 && CurrentSubstance <= MaxSubstanceIndex ? Substances[CurrentSubstance].Name : "";
}

// A given temperature or pressure (English units) within the range; the other kinds
// are held to it through the state they give.
std::optional<TFault> MartinHouInputRangeFault(const TMartinHouRange& range, int32_t kind, Extended value) {
    if (kind == martinhou::mhT) return MartinHouTemperatureFault(range, value);
    if (kind == martinhou::mhP) return MartinHouPressureFault(range, value);
    return std::nullopt;
}

// Every entry a number: a search that ran away leaves infinities or NaN behind.
bool StateIsFinite(const martinhou::TMartinHouStateValues& st) {
    for (const Extended value : {st.T, st.P, st.h, st.u, st.s, st.v, st.x})
        if (!std::isfinite(value)) return false;
    return true;
}

// Given T, an h, u, s or v below the saturated liquid's belongs to a compressed liquid
// of T when one has it within the range's pressures (the state routine then gives
// that liquid, above its saturation pressure); otherwise the routine answers with the
// saturated liquid at its vapour pressure (quality -100), which beyond the round-off
// of a value computed at saturation (a millionth of the way to the saturated
// vapour's) is no state of these inputs.
bool BelowSaturatedLiquid(martinhou::TMartinHouContext& k, bool blend, int32_t kind, Extended value,
                          const martinhou::TMartinHouStateValues& st) {
    using namespace martinhou;
    if (st.x != QualityCompressed) return false;
    TMartinHouStateValues liquid, vapour;
    MartinHouStateTx(k, blend, st.T, 0, liquid);
    MartinHouStateTx(k, blend, st.T, 1, vapour);
    if (k.Failed()) return false;
    if (st.P > liquid.P * (1 + 1e-12L)) return false;
    const Extended f = MartinHouValueOfKind(liquid, kind), g = MartinHouValueOfKind(vapour, kind);
    return value < f - 1e-6L * std::fabs(g - f);
}

// The kernel's cancel check: the program's Esc poll.
bool EscapePressed(void*) {
    PollEscapeKey();
    return AbortRequested != 0;
}

// The kernel's context for the current fluid, with what it answers above Pc.
martinhou::TMartinHouContext CurrentContext(const TMartinHouRange& range) {
    martinhou::TMartinHouContext k;
    k.DataSet = CurrentDataSet;
    k.C = CurrentCoefficients.data();
    k.Cancel = EscapePressed;
    k.AboveCritical = MartinHouAboveCriticalLimitsOf(CurrentDataSet, k.C, range);
    return k;
}

// The kernel's failure as the program's message.
TFault MartinHouKernelFault(martinhou::TMartinHouContext& k, bool blend) {
    // A blend's liquid past its saturated liquid's end is refused for that first.
    if (k.Status == martinhou::mhNearCriticalLiquid) {
        if (std::optional<TFault> fault =
                MartinHouSaturatedStateFault(CurrentDataSet, k.Refusal.T, martinhou::QualityCompressed))
            return *std::move(fault);
    }
    if (k.Status == martinhou::mhBeyondSaturatedEnd) {
        const auto text = [](Extended value) { return FormatNumber(value, TNumberFormat{FormatAutomatic, 4}); };
        return TFault(ErrBlendLiquidBeyondEnd, {text(k.AboveCritical.SaturatedEnd / PropertyUnitFactors::RankinePerKelvin),
                                                text(k.Refusal.P / PropertyUnitFactors::PsiaPerKPaEnglishModels),
                                                text(k.Refusal.T / PropertyUnitFactors::RankinePerKelvin)});
    }
    if (k.Status == martinhou::mhNearCritical || k.Status == martinhou::mhNearCriticalLiquid ||
        k.Status == martinhou::mhTwoStates || k.Status == martinhou::mhOtherRoot)
        return NearCriticalFault(k, blend, CurrentSubstanceName());
    return TFault(MartinHouMessageId(k.Status));
}

}  // namespace

std::optional<TFault> MartinHouTransportState(Extended T, Extended P) {
    martinhou::TMartinHouContext k = CurrentContext(MartinHouRangeOf(CurrentDataSet, CurrentCoefficients.data()));
    BlankMartinHouState();
    if (P > k.c(martinhou::mhPc)) {
        // Above Pc the volume of the (T, P) state, which has none next to Tc.
        martinhou::TMartinHouStateValues st;
        martinhou::MartinHouStateAboveCritical(k, false, T, P, st);
        MartinHouState[6] = st.v;
    } else {
        MartinHouState[6] = martinhou::MartinHouVolume(k, T, P);
    }
    MartinHouState[8] = T < k.Tc() ? martinhou::MartinHouSaturationPressure(k, T) : 9.99E99L;
    LastStateDataSet = -99;
    if (k.Failed()) return MartinHouKernelFault(k, false);
    return std::nullopt;
}

std::optional<TFault> MartinHouSpecHeatFault(const char* property, bool blend, Extended molarMass) {
    martinhou::TMartinHouStateValues st;
    st.T = MartinHouState[1];
    st.P = MartinHouState[2];
    st.v = MartinHouState[6];
    const Extended x = MartinHouState[7];
    st.x = x <= 0.01L ? martinhou::QualityCompressed : x >= 0.999L ? martinhou::QualitySuperheated : x;
    {
        // A state already answered converts without error; the error state stays as it is.
        const TErrorStateAside conversion;
        ConvertInputToEnglish(1, st.T, molarMass);
        ConvertInputToEnglish(2, st.P, molarMass);
        ConvertInputToEnglish(6, st.v, molarMass);
    }
    martinhou::TMartinHouContext k = CurrentContext(MartinHouRangeOf(CurrentDataSet, CurrentCoefficients.data()));
    return NearCriticalSpecHeatFault(k, blend, property, CurrentSubstanceName(), st);
}

TMartinHouRangeWaiver::TMartinHouRangeWaiver(bool waive) : saved_(RangeWaived) { RangeWaived = RangeWaived || waive; }
TMartinHouRangeWaiver::~TMartinHouRangeWaiver() { RangeWaived = saved_; }

bool ValuesMatch(Extended a, Extended b) { return std::fabs(a - b) < 1e-9L; }

int32_t MartinHouMessageId(int32_t status) {
    using namespace martinhou;
    switch (status) {
    case mhOk: return 0;
    case mhNotConverged: return ErrPropertyNotConverged;
    case mhCancelled: return ErrCancelled;
    case mhLogOfNonPositive: return ErrLogOfNonPositive;
    case mhSqrtOfNegative: return ErrSqrtOfNegative;
    case mhExpOverflow: return ErrFaultInvalidOperation;
    case mhQualityRange: return ErrQualityRange;
    case mhAboveCritical: return ErrAboveCritical;
    case mhAtSaturation: return ErrAtSaturation;
    case mhNoCorrelation: return ErrNoCorrelation;
    case mhNegativePressure: return ErrNegativePressureInput;
    default: return ErrPropertyNotConverged;
    }
}

namespace {

// The state of the inputs into MartinHouState, or the fault that refuses them. An
// error of the unit conversion is the conversion's own and stays in the global.
std::optional<TFault> SolveMartinHouState(bool checking, bool blend, int32_t numInputs, Extended molarMass,
                                          int32_t wanted, int32_t kind1, int32_t kind2, Extended value1,
                                          Extended value2) {
    if (std::optional<TFault> fault = InputPairFault(numInputs, wanted, kind1, kind2)) return fault;
    if (checking) return std::nullopt;
    if (kind1 > kind2) {
        std::swap(kind1, kind2);
        std::swap(value1, value2);
    }
    if (wanted >= 9) return MartinHouTransportState(value1, value2);
    if (kind1 < 1 || kind2 > 7) return TFault(ErrNoCorrelation);
    if (std::optional<TFault> fault = InputValuesFault(kind1, value1, kind2, value2, CurrentSubstanceName()))
        return fault;
    // T with P, and a compressed liquid, are always computed again.
    const bool pairTP = kind1 == martinhou::mhT && kind2 == martinhou::mhP;
    if (LastStateDataSet == CurrentDataSet && ValuesMatch(value1, MartinHouState[kind1]) &&
        ValuesMatch(value2, MartinHouState[kind2]) && !pairTP && !(MartinHouState[7] < 0))
        return std::nullopt;
    ConvertInputToEnglish(kind1, value1, molarMass);
    ConvertInputToEnglish(kind2, value2, molarMass);
    if (ErrorCode > 0) {
        // (P, h) and (P, s) name the negative pressure their own way.
        if (ErrorCode == ErrNegativeAbsolutePressure && kind1 == martinhou::mhP &&
            (kind2 == martinhou::mhH || kind2 == martinhou::mhS))
            ErrorCode = ErrNegativePressureInput;
        return std::nullopt;
    }
    const TMartinHouRange range = MartinHouRangeOf(CurrentDataSet, CurrentCoefficients.data());
    if (!RangeWaived) {
        if (std::optional<TFault> fault = MartinHouInputRangeFault(range, kind1, value1)) return fault;
        if (std::optional<TFault> fault = MartinHouInputRangeFault(range, kind2, value2)) return fault;
    }
    martinhou::TMartinHouContext k = CurrentContext(range);
    martinhou::TMartinHouStateValues st;
    {
        // The searches try states far off, where an exp may overflow before the search
        // moves on; the state found is checked to be finite below, so the flags they
        // raise are none of the statement's (ammonia's h and s at 1.008 Tc were refused
        // as an overflow).
        std::fexcept_t flags{};
        std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
        martinhou::SolveMartinHouPair(k, blend, kind1, value1, kind2, value2, st);
        std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
    }
    if (k.Failed()) return MartinHouKernelFault(k, blend);
    if (!StateIsFinite(st)) return TFault(ErrPropertyNotConverged);
    if (!RangeWaived && kind1 == martinhou::mhT && kind2 != martinhou::mhP &&
        BelowSaturatedLiquid(k, blend, kind2, value2, st)) {
        // v, u and s fall as the liquid is compressed: such a value belongs to a liquid
        // above the range's pressures. h of a liquid that rises with its pressure does not.
        if (kind2 == martinhou::mhH) return TFault(ErrBelowLiquid);
        return TFault(ErrPressureRange, {MartinHouPressureRangeText(range)});
    }
    // A state found from other inputs (h and s, T and v, ...) lies in the range too.
    if (!RangeWaived) {
        if (std::optional<TFault> fault = MartinHouTemperatureFault(range, st.T)) return fault;
        if (std::optional<TFault> fault = MartinHouPressureFault(range, st.P)) return fault;
    }
    // Not waived for plots either: past the limit such a state is no state of the fluid.
    if (std::optional<TFault> fault = MartinHouSaturatedStateFault(CurrentDataSet, st.T, st.x)) return fault;
    Extended values[8] = {0, st.T, st.P, st.h, st.u, st.s, st.v, st.x};
    for (int32_t code = 1; code <= 6; ++code) ConvertOutputFromEnglish(code, values[code], molarMass);
    for (int i = 1; i <= 7; ++i) MartinHouState[i] = values[i];
    LastStateDataSet = CurrentDataSet;
    return std::nullopt;
}

}  // namespace

void EvaluateMartinHouState(bool checking, bool blend, int32_t numInputs, Extended molarMass, int32_t wanted,
                            int32_t kind1, int32_t kind2, Extended value1, Extended value2) {
    RaiseIfFault(SolveMartinHouState(checking, blend, numInputs, molarMass, wanted, kind1, kind2, value1, value2));
}

}  // namespace qel
