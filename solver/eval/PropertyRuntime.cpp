// Property-function calls at run time: the call's object takes the inputs from the
// stack and its operation computes the value in the user's units.
#include <cmath>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/functions/CodeLayout.h"
#include "core/functions/FluidFactory.h"
#include "core/functions/PropertyOperations.h"
#include "solver/eval/Interpreter.h"
#include "solver/eval/RoutineRuntime.h"

namespace qel {

namespace {

int32_t Rounded(Extended value) {
    const Extended r = std::nearbyint(value);
    return std::fabs(r) <= 1E9L ? static_cast<int32_t>(r) : 0;
}

// The object of this call: the cursor's when its code matches, else the first of
// the equation's chain made for this opcode.
TFluidObject* CallObject(TEvaluationFrame& f, TTokenCode code) {
    TFluidObject* c = f.PropertyCursor;
    if (c && c->PropertyCode == code) return c;
    for (TFluidObject* o = f.Equation ? f.Equation->PropertyObjects : nullptr; o; o = o->Next)
        if (o->PropertyCode == code) return o;
    return nullptr;
}

void RunPropertyFunction(TEvaluationFrame& f, TTokenCode code) {
    if (code == OpcodeIsIdealGas) return;
    TFluidObject* const current = f.PropertyCursor;
    TFluidObject* const next = current ? current->Next : nullptr;
    TFluidObject* object = CallObject(f, code);
    if (!object) {
        SetError(ErrNestedPropertyCall);
        f.Stop(FailureValue);
        return;
    }
    f.PropertyCursor = object;
    TPropertyInputs inputs{0, 0, 0};
    int32_t subCode = 0;
    if (!f.Require(1)) return;
    const int32_t nameIndex = Rounded(f.Top());
    --f.Count;
    if (code == OpcodeSubstanceOnly) {
        // The substance of a string variable may change at every evaluation.
        if (nameIndex > 0 && nameIndex != object->FluidNameIndex)
            ChangeFluidObject(nameIndex, f.Equation->PropertyObjects, object);
        if (ErrorCode > 0 || !f.Require(1)) return;
        subCode = Rounded(f.Top());
    } else {
        PropertyFunctionsUsed = 1;
        if (nameIndex != object->FluidNameIndex)
            ChangeFluidObject(nameIndex, f.Equation->PropertyObjects, object);
        if (ErrorCode > 0) return;
        const int32_t n = object->NumInputs;
        if (n < 1 || n > 3 || !f.Require(n + (code == OpcodeTransport ? 1 : 0))) {
            SetError(ErrMissingOperator);
            return;
        }
        for (int32_t k = n; k >= 1; --k) inputs[static_cast<std::size_t>(k - 1)] = f.Values[static_cast<std::size_t>(f.Count--)];
        if (code == OpcodeTransport) subCode = Rounded(f.Top());
        else ++f.Count;
        ConvertPropertyUnits = 1;
    }
    bool called = false;
    const Extended value = CallPropertyOperation(*object, code, subCode, inputs, called);
    f.Top() = called ? value : FailureValue;
    if (!called && ErrorCode < 1) SetError(ErrMissingOperator);
    f.PropertyCursor = next;
}

}  // namespace

void AddPropertyHandlers(TOpcodeTable& table) {
    for (TTokenCode code = OpcodeTemperature; code <= OpcodeDensity; ++code)
        table[static_cast<std::size_t>(code)] = RunPropertyFunction;
}

}  // namespace qel
