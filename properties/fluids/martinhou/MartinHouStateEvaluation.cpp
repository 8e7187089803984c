#include "properties/fluids/martinhou/MartinHouStateEvaluation.h"

#include <cmath>
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/units/PropertyUnits.h"
#include "properties/fluids/InputPairCheck.h"
#include "properties/fluids/kernel/martinhou/MartinHouPairs.h"
#include "properties/fluids/martinhou/MartinHouCaches.h"

namespace qel {

namespace {

// The kernel's cancel check: the program's Esc poll.
bool EscapePressed(void*) {
    PollEscapeKey();
    return AbortRequested != 0;
}

}  // namespace

void MartinHouTransportState(Extended T, Extended P) {
    martinhou::TMartinHouContext k;
    k.DataSet = CurrentDataSet;
    k.C = CurrentCoefficients.data();
    k.Cancel = EscapePressed;
    BlankMartinHouState();
    MartinHouState[6] = martinhou::MartinHouVolume(k, T, P);
    MartinHouState[8] = T < k.Tc() ? martinhou::MartinHouSaturationPressure(k, T) : 9.99E99L;
    LastStateDataSet = -99;
    if (k.Failed()) ErrorCode = MartinHouMessageId(k.Status);
}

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

void EvaluateMartinHouState(bool checking, bool blend, int32_t numInputs, Extended molarMass, int32_t wanted,
                            int32_t kind1, int32_t kind2, Extended value1, Extended value2) {
    if (!CheckInputPair(numInputs, wanted, kind1, kind2)) return;
    if (checking) return;
    if (kind1 > kind2) {
        std::swap(kind1, kind2);
        std::swap(value1, value2);
    }
    if (wanted >= 9) {
        MartinHouTransportState(value1, value2);
        return;
    }
    if (kind1 < 1 || kind2 > 7) {
        ErrorCode = ErrNoCorrelation;
        return;
    }
    // T with P, and a compressed liquid, are always computed again.
    const bool pairTP = kind1 == martinhou::mhT && kind2 == martinhou::mhP;
    if (LastStateDataSet == CurrentDataSet && ValuesMatch(value1, MartinHouState[kind1]) &&
        ValuesMatch(value2, MartinHouState[kind2]) && !pairTP && !(MartinHouState[7] < 0))
        return;
    ConvertInputToEnglish(kind1, value1, molarMass);
    ConvertInputToEnglish(kind2, value2, molarMass);
    if (ErrorCode > 0) {
        // (P, h) and (P, s) name the negative pressure their own way.
        if (ErrorCode == ErrNegativeAbsolutePressure && kind1 == martinhou::mhP &&
            (kind2 == martinhou::mhH || kind2 == martinhou::mhS))
            ErrorCode = ErrNegativePressureInput;
        return;
    }
    martinhou::TMartinHouContext k;
    k.DataSet = CurrentDataSet;
    k.C = CurrentCoefficients.data();
    k.Cancel = EscapePressed;
    martinhou::TMartinHouStateValues st;
    martinhou::SolveMartinHouPair(k, blend, kind1, value1, kind2, value2, st);
    if (k.Failed()) {
        ErrorCode = MartinHouMessageId(k.Status);
        return;
    }
    Extended values[8] = {0, st.T, st.P, st.h, st.u, st.s, st.v, st.x};
    for (int32_t code = 1; code <= 6; ++code) ConvertOutputFromEnglish(code, values[code], molarMass);
    for (int i = 1; i <= 7; ++i) MartinHouState[i] = values[i];
    LastStateDataSet = CurrentDataSet;
}

}  // namespace qel
