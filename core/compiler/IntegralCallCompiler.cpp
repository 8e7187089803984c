/*
 * Compiles one INTEGRAL call in place, in three stages: it cuts the variable argument out of the
 * statement text and checks it, links a numbered reference to the current equation, then rewrites
 * the argument as numbers. The number of arguments decides the middle stage: two tie the reference
 * to a Parametric table column, more register the variable with the current module and take it off
 * the solve list. Errors are reported through the shared error state and end the work before the
 * text is changed, though a reference already linked stays on the equation.
 */
#include "core/compiler/IntegralCallCompiler.h"

#include <algorithm>
#include <vector>
#include "core/base/RunState.h"
#include "core/compiler/CharacterSets.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/CompileDriver.h"
#include "core/compiler/StringVariables.h"
#include "core/compiler/Subscripts.h"
#include "core/errors/ErrorState.h"
#include "core/model/EquationRecords.h"
#include "core/model/Guesses.h"
#include "core/model/IntegralCall.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"

namespace qel {

namespace {

constexpr int16_t kFixedSolvePos = -1;  // a variable set to a value
constexpr int32_t kMaxIntegrationVariables = 6;

// The integration variable in the module's integral entries, while the integral
// code has not installed its registration; ErrTooManyIntegrationVariables beyond six.
void RegisterIntegrationVariable(int32_t variable) {
    // The stored count is clamped to the array, so a bad value cannot index outside it. A variable
    // that already has an entry keeps it, even when all six are taken; only a seventh different
    // variable is an error.
    TModuleRecord* m = CurrentModule;
    if (!m) return;
    const int32_t count = std::clamp<int32_t>(m->NumIntegrals, 0, static_cast<int32_t>(m->Integrals.size()));
    for (int32_t k = 0; k < count; ++k) {
        if (m->Integrals[static_cast<std::size_t>(k)].Variable == variable) return;
    }
    if (count >= kMaxIntegrationVariables || count >= static_cast<int32_t>(m->Integrals.size())) {
        SetMessageParam(1, std::to_string(kMaxIntegrationVariables));
        SetError(ErrTooManyIntegrationVariables);
        return;
    }
    // The slot is cleared first so that nothing from an earlier use survives, and the count is
    // raised last.
    m->Integrals[static_cast<std::size_t>(count)] = TIntegralEntry{};
    m->Integrals[static_cast<std::size_t>(count)].Variable = variable;
    m->NumIntegrals = count + 1;
}

}  // namespace

// INTEGRAL(integrand, variable[, low, high[, step]]).
void CompileIntegralCall(std::string& text, TBuiltinCall& call) {
    TCompileContext& compile = CurrentCompile();
    if (CurrentRoutine > 0) {
        SetError(ErrRoutineIntegral);
        return;
    }
    // The reference hangs on the equation's own list, so a call outside an equation has nowhere to
    // go.
    if (!compile.CurrentEquation) {
        SetError(ErrFunctionStack);
        return;
    }
    // The variable argument follows the first separator.
    int32_t p = call.Open + 1;
    bool found = false;
    FindArgumentEnd(text, p, found);
    if (!found) {
        SetError(ErrIntegralSyntax);
        return;
    }
    const std::size_t variableStart = CharIndex(p) + 1;
    std::size_t variableEnd = CharIndex(call.Close);
    // With two arguments the variable runs up to the closing parenthesis; otherwise a second
    // search, begun just past the first separator, finds its end.
    if (call.Count != 2) {
        int32_t q = p + 1;
        FindArgumentEnd(text, q, found);
        if (!found) {
            SetError(ErrIntegralSyntax);
            return;
        }
        variableEnd = CharIndex(q);
    }
    std::string variable = text.substr(variableStart, variableEnd - variableStart);
    {
        std::string checked = variable;
        bool refused = false;
        {
            // The name check may raise errors of its own. They are held in this inner scope, which
            // must close before ErrIntegralVariable is set, so that the caller sees that one error
            // instead.
            const TErrorStateAside aside;
            CheckVariableName(checked);
            refused = aside.Code() > 0 || checked.empty() || checked.find("..") != std::string::npos;
        }
        if (refused) {
            SetError(ErrIntegralVariable);
            return;
        }
        variable = checked;
    }

    TIntegralCall* reference = InitIntegralCall();
    if (!reference) return;
    // Numbers follow the list order: the first reference takes FirstIntegralCallId, each later one
    // the number of the last plus one.
    int32_t id = FirstIntegralCallId;
    TIntegralCall** tail = &compile.CurrentEquation->IntegralCalls;
    while (*tail) {
        id = (*tail)->Id + 1;
        tail = &(*tail)->Next;
    }
    *tail = reference;
    reference->Id = id;

    const int32_t index = FindOrAddVariable(variable, WindowPosition(static_cast<int32_t>(variableStart) + 1));
    if (ErrorCode > 0 || index == 0) return;
    reference->Variable = index;

    if (call.Count == 2) {
        // Integration over the runs of the Parametric table.
        if (CurrentModule != MainModule || compile.CompilingModule > 0) {
            SetError(ErrModuleTableIntegral);
            return;
        }
        reference->TableBased = 1;
        if (TableWindowOf(ParametricTableKind)) {
            const std::vector<int16_t>& columns = ParametricColumnVars;
            // Columns are stored counting from 1, which leaves 0 to mean that none was found; the
            // first match wins.
            for (std::size_t c = 0; c < columns.size(); ++c) {
                if (columns[c] == index) {
                    reference->Column = static_cast<int32_t>(c) + 1;
                    break;
                }
            }
        }
        if (reference->Column == 0 && !CheckOnly) {
            SetMessageParam(1, variable);
            SetError(ErrTableIntegralColumn);
            return;
        }
    } else {
        // A variable that an earlier statement set to a value cannot also be stepped
        // through a range, as a later such statement cannot (the constant shortcut).
        if (const TVariableRecord* v = VariableAt(CurrentModule, index); v && v->SolvePos == kFixedSolvePos) {
            SetMessageParam(1, v->Name);
            SetError(ErrIntegrationVariableFixed);
            return;
        }
        // Without a step of its own the reference follows the integration settings;
        // its entry takes the step mode from it when the variables are registered.
        reference->Controls = call.Count == 4 ? 1 : 0;
        // The hook is given only the module, not the variable, so the reference must be linked and
        // filled in before this point.
        if (CompileHooks.AssignIntegrationVariables) {
            CompileHooks.AssignIntegrationVariables(CurrentModule);
        } else {
            RegisterIntegrationVariable(index);
        }
        if (ErrorCode > 0) return;
        if (TVariableRecord* v = VariableAt(CurrentModule, index)) v->SolvePos = -3;
        RemoveFromSolveList(index);
    }
    RegisterVariableUse(index, variable);

    const std::size_t close = CharIndex(call.Close);
    const std::string replacement = std::to_string(index) + ListSeparator + std::to_string(id);
    std::string stepArgument = call.Count == 4 ? std::string(1, ListSeparator) + std::to_string(IntegralDefaultStepMark) : "";
    // The step goes in at the closing parenthesis before the variable is replaced, because the
    // replacement shifts everything after it. With a comma as separator, index 12 and number 3,
    // "INTEGRAL(x*t,t,0,1)" becomes "INTEGRAL(x*t,12,3,0,1,999)".
    text.insert(close, stepArgument);
    text.replace(variableStart, variableEnd - variableStart, replacement);
    // Keeps Close on the parenthesis for the caller: in that example 4 characters of step plus 4
    // of replacement less 1 of name move it by 7.
    call.Close += static_cast<int32_t>(stepArgument.size() + replacement.size()) - static_cast<int32_t>(variableEnd - variableStart);
    if (CurrentRun <= 0) PrefixEquationTilde(compile.CurrentEquation);
}

}  // namespace qel
