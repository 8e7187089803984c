/*
 * Recognises finished statements that only set a variable or a routine's local to a constant, and
 * settles them while compiling. ApplyConstantShortcut takes the units first, then compares the
 * statement's token code with a few fixed patterns and passes the value to FixLocalValue inside a
 * routine or FixVariableValue elsewhere. The latter takes the variable off the solve list and
 * marks it with a negative SolvePos, which is also how a second definition is detected. Longer
 * code matches no pattern and stays an ordinary equation.
 */
#include "core/compiler/ConstantShortcut.h"

#include <algorithm>
#include <string>
#include <vector>
#include "core/compiler/CompileContext.h"
#include "core/compiler/CharacterSets.h"
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/model/Guesses.h"
#include "core/model/ModelStore.h"
#include "core/units/PendingUnits.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/model/VariableTable.h"
#include "core/units/NamedConstants.h"

namespace qel {

namespace {

bool IsIntegrationVariable(const TModuleRecord& m, int32_t index) {
    // The stored count is limited to the vector's size, so a count that is too large or negative
    // cannot index outside it.
    const int32_t count = std::clamp<int32_t>(m.NumIntegrals, 0, static_cast<int32_t>(m.Integrals.size()));
    for (int32_t k = 0; k < count; ++k) {
        if (m.Integrals[static_cast<std::size_t>(k)].Variable == index) return true;
    }
    return false;
}

// A bound given by another variable takes that variable's value now.
void TakeBoundFrom(int16_t source, Extended& bound) {
    if (const TVariableRecord* s = VariableAt(CurrentModule, source)) bound = s->Value;
}

// Whether the left side of an assignment names one variable: a bare name, or an
// array element (a name and its subscript in brackets).
bool NamesOneVariable(const std::string& target) {
    const std::size_t open = target.find('[');
    const std::string name = target.substr(0, open);
    const bool bareName = !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return CharacterSets().Delimiters.find(c) != std::string::npos;
    });
    // The first "]" must be the last character: "X[1]" passes, while "X[1]+Y[2]" fails because its
    // first "]" is at index 3 of 9 characters.
    return bareName && (open == std::string::npos || target.find(']') == target.size() - 1);
}

}  // namespace

void TakeUnitsFromAssignment() {
    const TEquationRecord* eq = CurrentCompile().CurrentEquation;
    if (!eq) return;
    const std::vector<int32_t>& code = eq->Tokens;
    TPendingUnits& pending = CurrentCompile().PendingUnits;
    if (pending.Line != 0 && eq->Line == pending.Line && code.size() >= 2 && code[0] == tkVariable &&
        NamesOneVariable(eq->Text.substr(0, eq->Text.find('=')))) {
        if (TVariableRecord* v = VariableAt(CurrentModule, code[1])) {
            v->Units = CutCopy(pending.Units, 30);
            v->UnitsPending = 0;
            v->UnitsFromComment = 1;
            // Used up, so a second statement on the same line does not take these units as well.
            pending.Line = 0;
        }
        return;
    }
    if (code.size() == 5 && code[0] == tkVariable && code[2] == tkNamedConstant && code[4] == tkEquals) {
        TVariableRecord* v = VariableAt(CurrentModule, code[1]);
        const int32_t k = code[3];
        if (v && k >= 0 && static_cast<std::size_t>(k) < NamedConstants.size()) {
            v->Units = NamedConstants[static_cast<std::size_t>(k)].Units[IsEnglishUnits() ? 1 : 0];
            v->UnitsPending = 0;
        }
    }
}

void FixLocalValue(int32_t position, Extended value) {
    if (CurrentRoutine < 1 || CurrentRoutine > RoutineTableSize) return;
    TRoutineRecord* r = RoutineTable[CurrentRoutine];
    if (!r) return;
    for (TParamRecord* p = r->Params; p; p = p->Next) {
        if (p->Number == position) {
            p->Value = value;
            p->ValueState = -1;
            return;
        }
    }
}

void FixVariableValue(int32_t index, Extended value) {
    TModuleRecord* m = CurrentModule;
    TVariableRecord* v = VariableAt(CurrentModule, index);
    if (!m || !v) return;
    if (IsIntegrationVariable(*m, index)) {
        SetMessageParam(1, v->Name);
        SetError(ErrIntegrationVariableFixed);
        return;
    }
    // After X=3 has set SolvePos to -1, a later X=4 ends here and X keeps 3.
    if (v->SolvePos < 0) {
        SetMessageParam(1, v->Name);
        SetError(ErrVariablePreviouslyDefined);
        return;
    }
    v->Value = value;
    // A quiet check neither refreshes the bounds from their variables nor warns about them.
    if (!QuietCheck) {
        if (v->LowerVar != 0) TakeBoundFrom(v->LowerVar, v->Lower);
        if (v->UpperVar != 0) TakeBoundFrom(v->UpperVar, v->Upper);
        if (value < v->Lower || value > v->Upper) {
            // Only a warning: the statement still fixes the value.
            SetMessageParam(1, v->Name);
            MessageText = LoadMessageText(ErrGuessOutsideBounds);
            ErrorCode = WarnComposedText;
        }
    }
    // Warnings are negative and pass; an error stops here, before the variable leaves the solve
    // list.
    if (ErrorCode > 0) return;
    v->Value = value;
    RemoveFromSolveList(index);
    v->SolvePos = -1;
    if (TEquationRecord* eq = CurrentCompile().CurrentEquation) {
        eq->IsConstant = 1;
        eq->RawResidual = 0;
        eq->ResidualScale = 0;
        eq->Residual = 0;
        eq->BlockNumber = SettledBlockNumber;
    }
    // The unknown has left the solve list, so its equation leaves the module's count too.
    --m->NumEquations;
}

void ApplyConstantShortcut() {
    TEquationRecord* eq = CurrentCompile().CurrentEquation;
    if (!eq) return;
    TakeUnitsFromAssignment();
    // Text compiled again only for its code must not fix anything: a variable fixed the first time
    // would raise ErrVariablePreviouslyDefined.
    if (CurrentCompile().CompileWithoutReuse) return;
    // The code of a failed statement is incomplete and fixes nothing: a value taken
    // from it could be wrong, and ErrIntegrationVariableFixed or
    // ErrVariablePreviouslyDefined would hide the statement's own error.
    if (ErrorCode > 0) return;
    const std::vector<int32_t>& code = eq->Tokens;
    const bool oneConstant = eq->Constants.size() == 1;

    // Every path in this branch returns, so a routine's statement never fixes a variable of the
    // module.
    if (CurrentRoutine > 0) {
        if (!oneConstant || code.empty() || code[0] != tkLocalVariable) return;
        if (code.size() == 4 && code[2] == tkConstant && code[3] == tkEquals) {
            FixLocalValue(code[1], eq->Constants[0]);
        } else if (code.size() == 5 && code[2] == tkConstant && code[3] == tkNegate && code[4] == tkEquals) {
            FixLocalValue(code[1], -eq->Constants[0]);
        }
        return;
    }

    if (code.empty() || code[0] != tkVariable) return;
    if (oneConstant && code.size() == 4 && code[2] == tkConstant && code[3] == tkEquals) {
        FixVariableValue(code[1], eq->Constants[0]);
    } else if (oneConstant && code.size() == 5 && code[2] == tkConstant && code[3] == tkNegate &&
               code[4] == tkEquals) {
        // The sign is a separate token: X=-5 gives variable, index, constant, negate, equals with
        // 5 in Constants, so the value is negated here to -5.
        FixVariableValue(code[1], -eq->Constants[0]);
    } else if (code.size() == 4 && code[2] == tkStringConstant && code[3] == tkEquals &&
               !eq->StringConstants.empty()) {
        // ResolveStringVariable later reads a string variable's fixed value as a StringPool index.
        FixVariableValue(code[1], eq->StringConstants[0]);
    }
}

}  // namespace qel
