/*
 * Solves an equation with a single unknown while the text is still being compiled, and undoes that
 * result when the information it was based on has changed since. SolveEarly calls the solver hook
 * and stores the guess and limits that were in force. ReopenChangedEarlySolves later compares them
 * with the variable's present ones, returns affected equations to the solve and empties the list.
 * It has to go through the list in the order of solving, because one reopened value can affect
 * those found after it.
 */
#include "core/compiler/EarlySolves.h"

#include <set>
#include <utility>
#include "core/compiler/CompileDriver.h"
#include "core/compiler/CompileRun.h"
#include "core/errors/MessageIds.h"
#include "core/model/EquationRecords.h"
#include "core/model/Guesses.h"
#include "core/model/ModelStore.h"
#include "core/model/VarInfoFile.h"
#include "core/model/VariableTable.h"

namespace qel {

namespace {

// The equation's unknown: the one variable it uses that is still to be found.
int32_t UnknownOf(const TModuleRecord* m, const TEquationRecord* e) {
    // Stays 0 when no operand is still to be found. A SolvePos above 0 marks an unknown.
    int32_t unknown = 0;
    ForEachVariableOperand(e->Tokens, [&](int32_t index) {
        if (const TVariableRecord* v = VariableAt(m, index); v && v->SolvePos > 0) unknown = index;
    });
    return unknown;
}

bool SameInformation(const TEarlySolve& s, const TVariableRecord& v) {
    return s.guess == v.Guess && s.lower == v.Lower && s.upper == v.Upper && s.guessVar == v.GuessVar &&
           s.lowerVar == v.LowerVar && s.upperVar == v.UpperVar;
}

// The equation goes back to the solve: not settled, its unknown an unknown again.
void Reopen(const TEarlySolve& s, TVariableRecord& v) {
    TEquationRecord* e = s.equation;
    e->IsConstant = 0;
    e->BlockNumber = 0;
    e->RawResidual = BlankValue;
    e->Residual = BlankValue;
    // Starts again from the guess the variable has now, not from the one stored at the early
    // solve.
    v.Value = v.Guess;
    // ReturnToSolveList is given an index alone, so the equation's own module has to be current.
    const TCurrentModuleScope current(s.module);
    ReturnToSolveList(s.variable);
    ++s.module->NumEquations;
}

}  // namespace

void SolveEarly(TCompileRun& run, TEquationRecord* equation) {
    TModuleRecord* m = CurrentModule;
    if (!m || !equation || !CompileHooks.SolveForSingleUnknown) return;
    const int32_t unknown = UnknownOf(m, equation);
    TVariableRecord* v = VariableAt(m, unknown);
    // Applied before the solve, so that the solver already works with the variable information
    // given for the main program.
    if (v && m == MainModule && !run.mainVarInfo.empty()) ApplyVarInfoLine(*v, run.mainVarInfo);
    CompileHooks.SolveForSingleUnknown(equation);
    // Stored only when the solve settled both the equation and its unknown; otherwise there is
    // nothing to undo later.
    if (v && equation->IsConstant && v->SolvePos < 0)
        run.earlySolves.push_back({m, equation, unknown, v->Guess, v->Lower, v->Upper, v->GuessVar, v->LowerVar, v->UpperVar});
}

std::optional<TFault> ReopenChangedEarlySolves(TCompileRun& run) {
    // Solved in this order: a value reopened makes every later equation that used it
    // open again too.
    std::set<std::pair<const TModuleRecord*, int32_t>> reopened;
    auto wasReopened = [&](const TModuleRecord* m, int32_t index) { return reopened.count({m, index}) > 0; };
    for (const TEarlySolve& s : run.earlySolves) {
        TVariableRecord* v = VariableAt(s.module, s.variable);
        // Skips an entry that is no longer settled, as there is nothing left to reopen.
        if (!v || !s.equation->IsConstant || v->SolvePos >= 0) continue;
        bool reopen = !SameInformation(s, *v);
        if (!reopen && !reopened.empty())
            ForEachVariableOperand(s.equation->Tokens, [&](int32_t index) {
                // If x was reopened and y was found from y = x + 1, y opens again too, although
                // its own guess and limits are unchanged.
                if (index != s.variable && wasReopened(s.module, index)) reopen = true;
            });
        if (!reopen) continue;
        TCompileContext& compile = CurrentCompile();
        // The value was already used while the text was being read, so it cannot simply be
        // reopened. The compile's position is set to the equation and the fault names the
        // variable.
        if (compile.ValuesReadWhileReading.count({s.module, s.variable})) {
            compile.EquationTextStart = s.equation->TextStart;
            compile.EquationTextEnd = s.equation->TextEnd;
            compile.LineNumber = s.equation->Line;
            run.earlySolves.clear();
            return TFault(ErrEarlyValueReopened, {v->Name});
        }
        Reopen(s, *v);
        reopened.insert({s.module, s.variable});
    }
    run.earlySolves.clear();
    return std::nullopt;
}

}  // namespace qel
