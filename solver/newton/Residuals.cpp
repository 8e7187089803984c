#include "solver/newton/Residuals.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "core/base/ProgramHooks.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "solver/eval/FloatingPointFaults.h"
#include "solver/eval/Interpreter.h"
#include "solver/newton/StructuralAnalysis.h"

namespace qel {

TResidualFunction ResidualFunction = &EvaluateEquation;

namespace {
// A stand-in that a test or a benchmark installs goes with the shared reset.
const bool residualSlotRegistered =
    (RegisterHookSlot("ResidualFunction", [] { return ResidualFunction != nullptr; },
                      [] { ResidualFunction = &EvaluateEquation; }),
     true);
}  // namespace

TErrorStateMark::TErrorStateMark()
    : code_(ErrorCode), text_(MessageText), params_(MessageParams), errorEquation_(ErrorEquation),
      lastEquation_(CurrentModule ? CurrentModule->LastEquation : nullptr) {}

void TErrorStateMark::Rewind() const {
    ErrorCode = code_;
    MessageText = text_;
    MessageParams = params_;
    ErrorEquation = errorEquation_;
    if (CurrentModule) CurrentModule->LastEquation = lastEquation_;
}

TResidualsKept::TResidualsKept(int32_t expected) {
    if (expected > 0) kept_.reserve(static_cast<std::size_t>(expected));
}

void TResidualsKept::Restore() const {
    for (auto k = kept_.rbegin(); k != kept_.rend(); ++k) {
        k->Equation->Residual = k->Residual;
        k->Equation->RawResidual = k->RawResidual;
    }
}

Extended EvaluateResidual(TEquationRecord* equation) {
    // Inside a sweep the sweep tests the flags once at its end.
    if (FaultTestsDeferred) return ResidualFunction ? ResidualFunction(equation, 0) : 1;
    // The interpreter turns its own faults into messages and lowers the flags it
    // raised before it returns, keeping the caller's: a scope here would find nothing.
    if (ResidualFunction == &EvaluateEquation) return EvaluateEquation(equation, 0);
    // Only this evaluation's faults count; those of an enclosing evaluation (a module
    // solved inside an equation) are given back when the scope ends.
    TFloatingPointFaultScope faults;
    Extended r = ResidualFunction ? ResidualFunction(equation, 0) : 1;
    if (const int32_t fault = faults.Fault()) {
        ErrorCode = fault;
        if (CurrentModule) CurrentModule->LastEquation = equation;
        r = 1;
    }
    return r;
}

void ClampToBounds(int32_t varIndex, Extended& value, bool& clamped) {
    clamped = false;
    if (TVariableRecord* v = VariableAt(CurrentModule, varIndex)) ClampToBounds(*v, value, clamped);
}

void ClampToBounds(TVariableRecord& v, Extended& value, bool& clamped) {
    clamped = false;
    if (v.IsString) return;
    if (TVariableRecord* s = VariableAt(CurrentModule, v.LowerVar)) v.Lower = s->Value;
    if (TVariableRecord* s = VariableAt(CurrentModule, v.UpperVar)) v.Upper = s->Value;
    if (value < v.Lower) {
        value = v.Lower + 1E-100L;
        clamped = true;
    } else if (value > v.Upper) {
        value = v.Upper - 1E-100L;
        clamped = true;
    }
}

}  // namespace qel
