#include "solver/eval/ModuleRuntime.h"

#include <cmath>
#include <cstdlib>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "solver/SolveModel.h"
#include "solver/eval/Interpreter.h"

namespace qel {

namespace {

TModuleRecord* CalledModule(const TEquationRecord* e) {
    if (!e) return nullptr;
    const std::size_t index = static_cast<std::size_t>(std::abs(e->ModuleCall));
    if (index < 1 || index >= ModuleList.size()) return nullptr;
    TModuleRecord* m = ModuleList[index];
    return m != MainModule ? m : nullptr;
}

Extended ValueOf(const TModuleRecord& m, int32_t index) {
    const TVariableRecord* v = VariableAt(m, index);
    return v ? v->Value : BlankValue;
}

// Bounds and guesses taken from other variables of the module, as they are now.
void RefreshSolveListBounds(TModuleRecord& m) {
    for (int32_t i = 1; i <= m.NumSolve && i < static_cast<int32_t>(m.SolveList.size()); ++i) {
        TVariableRecord* v = VariableAt(m, m.SolveList[static_cast<std::size_t>(i)]);
        if (!v || v->IsString) continue;
        if (v->LowerVar > 0) v->Lower = ValueOf(m, v->LowerVar);
        if (v->UpperVar > 0) v->Upper = ValueOf(m, v->UpperVar);
        if (v->GuessVar > 0) v->Guess = v->Value = ValueOf(m, v->GuessVar);
    }
}

// $COMMON variables take the main program's value, guess and bounds; their name,
// units and place in the module's solve list stay the module's own.
void TakeCommonValues(TModuleRecord& m) {
    for (int16_t index : m.CommonVars) {
        TVariableRecord* v = VariableAt(m, index);
        const TVariableRecord* main = v ? VariableAt(MainModule, v->MainVar) : nullptr;
        if (!main) continue;
        v->Value = main->Value;
        v->Guess = main->Guess;
        v->Lower = main->Lower;
        v->Upper = main->Upper;
    }
}

void RunModuleCall(TEvaluationFrame& f, TTokenCode) {
    TModuleRecord* m = CalledModule(f.Equation);
    if (!m) {
        SetError(ErrMissingOperator);
        return;
    }
    const int32_t n = m->NumInputs;
    if (!f.Require(n + 1)) return;
    const Extended kValue = f.Values[static_cast<std::size_t>(f.Count)];
    const int32_t k = std::isfinite(kValue) ? static_cast<int32_t>(std::llround(static_cast<double>(kValue))) : 0;
    const int32_t resultPlace = f.Count - n;
    f.Count = resultPlace;
    if (k < 1 || k > m->NumOutputs) {
        SetError(ErrModuleArgumentCount);
        return;
    }
    if (f.Routine != 0) {
        // The module's solve would need the routine's statements as equations.
        SetError(ErrModuleFromRoutine);
        f.Values[static_cast<std::size_t>(resultPlace)] = BlankValue;
        return;
    }
    // Results of a module that reads the main program's variables are never reused.
    bool unchanged = m->CommonVars.empty();
    for (int32_t j = 1; j <= n; ++j) {
        const Extended value = f.Values[static_cast<std::size_t>(resultPlace + j - 1)];
        if (TVariableRecord* v = VariableAt(*m, m->ParameterVars[static_cast<std::size_t>(j)])) v->Value = value;
        if (value != m->SavedValues[static_cast<std::size_t>(j)]) unchanged = false;
    }
    const int32_t output = m->OutputVars[static_cast<std::size_t>(k)];
    Extended result = m->SavedValues[static_cast<std::size_t>(n + k)];
    if (!unchanged) {
        TakeCommonValues(*m);
        RefreshSolveListBounds(*m);
        bool solved = false;
        if (ErrorCode <= 0) {
            // The module's own solve, from the values it holds, with the stop criteria
            // and the observer of the solve that evaluates the call. Called outside a
            // solve (the main solve frees every structure when it ends) its blocks are
            // found again first; they stay for its next call.
            TSolveOptions options = RunningSolveOptions();
            options.Mode = TCalculationMode::Plain;
            options.StartFromGuesses = false;
            options.AnalyseStructure = m->NumSolve > 0 && (m->RowHeads.size() < 2 || m->RowHeads[1] == 0);
            options.KeepStructure = true;
            options.OfferToContinue = false;
            solved = !SolveModel(*m, options, RunningSolveObserver()).Failed();
        }
        if (solved) {
            for (int32_t j = 1; j <= m->NumOutputs; ++j)
                m->SavedValues[static_cast<std::size_t>(n + j)] =
                    ValueOf(*m, m->OutputVars[static_cast<std::size_t>(j)]);
            for (int32_t j = 1; j <= n; ++j)
                m->SavedValues[static_cast<std::size_t>(j)] = ValueOf(*m, m->ParameterVars[static_cast<std::size_t>(j)]);
        } else {
            // A failed solve is never taken for the inputs' result.
            m->SavedValues[1] = BlankValue;
        }
        result = ValueOf(*m, output);
    }
    f.Values[static_cast<std::size_t>(resultPlace)] = result;
}

}  // namespace

void AddModuleCallHandler(TOpcodeTable& table) { table[static_cast<std::size_t>(tkModuleCall)] = RunModuleCall; }

}  // namespace qel
