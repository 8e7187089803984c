/*
 * Resolves "$" names to their current texts while an equation is compiled, and marks equations
 * that depend on those values. Inside a routine, names are looked up among the parameters of
 * CurrentRoutine; otherwise the variables of MainModule are used. Either way the stored number
 * becomes a StringPool index, and CurrentEquation gets the tilde.
 */
#include "core/compiler/StringVariables.h"

#include <cmath>
#include "core/base/NumericHelpers.h"
#include "core/compiler/CompileContext.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/text/StringPool.h"
#include "core/model/VariableTable.h"

namespace qel {

namespace {

// A pool index from a stored value; values no pool can hold give 0.
int32_t PoolIndexOf(Extended value) {
    // This test must precede the cast: converting NaN or an out-of-range value to int32_t is
    // undefined.
    if (!std::isfinite(value) || value < 0 || value > static_cast<Extended>(StringPool.size())) return 0;
    return static_cast<int32_t>(RoundToWhole(value));
}

}  // namespace

void PrefixEquationTilde(TEquationRecord* equation) {
    if (!equation || equation->Text.empty()) return;
    // "a=b" becomes "~a=b"; a second call changes nothing.
    if (equation->Text.front() != '~') equation->Text.insert(0, 1, '~');
}

int32_t FindRoutineParameter(const std::string& name, int32_t& state, Extended& value) {
    const std::string key = CutCopy(NameToUpper(name), MaxNameLength);
    state = 0;
    value = 0;
    int32_t result = 0;
    if (CurrentRoutine >= 1 && CurrentRoutine <= RoutineTableSize && RoutineTable[CurrentRoutine]) {
        for (const TParamRecord* p = RoutineTable[CurrentRoutine]->Params; p; p = p->Next) {
            if (p->UpperName == key) {
                state = p->ValueState;
                value = p->Value;
                result = p->Number;
                break;
            }
        }
    }
    // A name that was not found still has state 0, so an unknown subscripted name raises this
    // error too; only a negative state passes.
    if (state >= 0 && key.find('[') != std::string::npos) SetError(ErrSubscriptNotSet);
    return result;
}

int32_t FindRoutineParameterQuietly(const std::string& name, Extended& value, int32_t& raised) {
    const TErrorStateAside aside;
    int32_t state = 0;
    const int32_t number = FindRoutineParameter(name, state, value);
    // Must be read while aside still exists, since its destructor puts the caller's error state
    // back.
    raised = aside.Code();
    return number;
}

void GetStringVariableText(const std::string& name, int32_t& index, std::string& text) {
    text = name;
    index = 0;
    if (name.empty() || name.back() != '$') return;
    if (CurrentRoutine != 0) {
        int32_t state = 0;
        Extended value = 0;
        // An unknown name gives value 0, hence index 0, and the equation is still marked; the
        // main-module branch returns unmarked instead.
        FindRoutineParameter(name, state, value);
        index = PoolIndexOf(value);
        GetPooledString(index, text);
    } else {
        if (!MainModule) return;
        const int32_t v = FindVariableIn(MainModule, name);
        if (v < 1 || v > MainModule->NumVariables) return;
        const TVariableRecord* record = MainModule->Variables[v];
        if (!record || !record->IsString) return;
        index = PoolIndexOf(record->Value);
        GetPooledString(index, text);
    }
    // The compiled equation now depends on the variable's current value.
    if (CurrentCompile().CurrentEquation) PrefixEquationTilde(CurrentCompile().CurrentEquation);
}

}  // namespace qel
