/*
 * Runs user routines and fetches array elements whose subscripts are known only at run time, both
 * as handlers working on the evaluator's stack frame. A call takes its routine's name from the
 * frame's next call record, pops its inputs into the routine's parameter records, runs the
 * statements if the inputs changed, and pushes one result. These records belong to the routine,
 * not to the call, so the results of the last run stay readable. Statements go back through the
 * evaluator, and AssignStatement stores what they yield.
 */
#include "solver/eval/RoutineRuntime.h"

#include <cmath>
#include <string>
#include "core/base/RunState.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/StringPool.h"
#include "core/text/TextCase.h"
#include "solver/CalculationGlobals.h"
#include "solver/eval/Interpreter.h"
#include "solver/tables/LookupAssignment.h"

namespace qel {

namespace {

TRoutineRecord* RoutineAt(int32_t number) {
    if (number < 1 || number > RoutineCount || number > RoutineTableSize) return nullptr;
    return RoutineTable[static_cast<std::size_t>(number)];
}

// Halves go to the even neighbour in the default rounding mode (2.5 gives 2). A NaN fails the
// comparison and, like a value beyond 1E9, gives -1, which the range tests refuse as a routine,
// output or subscript count.
int32_t Rounded(Extended value) {
    const Extended r = std::nearbyint(value);
    return std::fabs(r) <= 1E9L ? static_cast<int32_t>(r) : -1;
}

void FailWithNames(int32_t id, const std::string& first, const std::string& second = {}) {
    SetMessageParam(1, first);
    if (!second.empty()) SetMessageParam(2, second);
    SetError(id);
}

// Locals serves as a direct index, but a slot counts only if its record carries the same number.
// The chain walk also finds elements that RunArrayElement appended without entering them in
// Locals.
TParamRecord* ParamNumbered(TRoutineRecord& routine, int32_t number) {
    if (number >= 0 && static_cast<std::size_t>(number) < routine.Locals.size() &&
        routine.Locals[static_cast<std::size_t>(number)] &&
        routine.Locals[static_cast<std::size_t>(number)]->Number == number)
        return routine.Locals[static_cast<std::size_t>(number)];
    for (TParamRecord* p = routine.Params; p; p = p->Next)
        if (p->Number == number) return p;
    return nullptr;
}

// The routine of the call record, found again by name when the number on the stack
// no longer names it (the table was compacted or reordered since the compile).
int32_t ResolveFunctionCall(TEvaluationFrame& f, int32_t number) {
    TCallRecord* record = f.CallCursor;
    if (!record) {
        FailWithNames(ErrRoutineNotFound, "");
        return -1;
    }
    // Moved on before the lookup, so that the frame's next call gets its own record whatever
    // becomes of this one.
    f.CallCursor = record->Next;
    const std::string upper = NameToUpper(record->Name);
    TRoutineRecord* r = RoutineAt(number);
    if (r && r->UpperName == upper) {
        record->Kind = number;
        return number;
    }
    // The equation is compiled anew next time.
    if (f.Equation) f.Equation->Text.clear();
    for (int32_t i = 1; i <= RoutineCount && i <= RoutineTableSize; ++i) {
        TRoutineRecord* other = RoutineTable[static_cast<std::size_t>(i)];
        if (other && other->UpperName == upper) {
            record->Kind = i;
            return i;
        }
    }
    FailWithNames(ErrRoutineNotFound, record->Name);
    return -1;
}

// Compares the inputs RunUserFunction has just stored with the saved ones, skipping the first
// record, which holds a function's own value. A NaN input differs even from itself, so it makes
// the routine run again.
bool RoutineInputsUnchanged(const TRoutineRecord& routine) {
    if (routine.NoReuse || !routine.SavedParams) return false;
    const TParamRecord* now = routine.Params ? routine.Params->Next : nullptr;
    const TParamRecord* saved = routine.SavedParams->Next;
    for (int32_t j = 0; j < routine.NumInputs; ++j) {
        if (!now || !saved || now->Value != saved->Value) return false;
        now = now->Next;
        saved = saved->Next;
    }
    // The saved chain must cover every record of the current one.
    for (; now; now = now->Next, saved = saved ? saved->Next : nullptr)
        if (!saved) return false;
    return true;
}

void SaveRoutineParams(TRoutineRecord& routine) {
    TParamRecord** into = &routine.SavedParams;
    for (const TParamRecord* p = routine.Params; p; p = p->Next) {
        if (!*into) *into = new TParamRecord;
        // The record copy overwrites Next as well, so the saved chain's own link is kept aside and
        // put back; otherwise that chain would run on into the live one.
        TParamRecord* next = (*into)->Next;
        **into = *p;
        (*into)->Next = next;
        into = &(*into)->Next;
    }
}

// The value a routine statement assigns: its code reads the target as 0, so the
// result is minus the right-hand side.
void AssignStatement(TRoutineRecord& routine, TEquationRecord& s, Extended d) {
    // An element named at run time begins with the constant 1 that RunArrayElement expects below
    // the name; that handler leaves the element's record in AssignedElement.
    if (s.Tokens.size() >= 2 && s.Tokens[0] == tkConstant && s.AssignedElement) {
        static_cast<TParamRecord*>(s.AssignedElement)->Value = -d;
        return;
    }
    if (s.Tokens.size() >= 2 && s.Tokens[0] == tkLocalVariable && s.Tokens[1] >= 0) {
        if (TParamRecord* p = ParamNumbered(routine, s.Tokens[1])) {
            p->Value = -d;
            return;
        }
    }
    if (AssignsLookupCell(s)) {
        AssignLookupTarget(routine, s, -d);
        return;
    }
    // A $COMMON variable or anything else is no target of a routine statement.
    SetError(ErrRoutineEquationSyntax);
}

// The number must already be resolved, as the table entry is used untested. A null Next,
// JumpTarget or IF branch ends the routine.
void RunStatements(int32_t number, TEquationRecord*& reported) {
    TRoutineRecord& routine = *RoutineTable[static_cast<std::size_t>(number)];
    TEquationRecord* s = routine.FirstEquation;
    // A GOTO loop that never ends stops at Esc or at the calculation's time limit.
    for (uint32_t steps = 1; s && ErrorCode < 1; ++steps) {
        // Empty statements and jumps count as steps too, so a loop made only of GOTOs still gets
        // here.
        if (steps % 4096 == 0) {
            if (AbortRequested) {
                SetError(ErrCancelled);
                break;
            }
            if (CalculationTimeExceeded()) {
                SetError(ErrTimeExceeded);
                break;
            }
        }
        if (s->Tokens.empty()) {
            s = s->Next;
            continue;
        }
        if (s->Tokens[0] == tkLabel) {
            s = s->JumpTarget;
            continue;
        }
        const Extended d = s->IfTargets ? EvaluateEquation(s, number) : EvaluateAssignment(s, number);
        if (ErrorCode > 0) {
            if (!routine.IsLibrary) reported = s;
            return;
        }
        if (s->IfTargets) {
            // A condition that comes out slightly below 1 still counts as true; a NaN takes the
            // false branch.
            s = d > 0.9L ? s->IfTargets->WhenTrue : s->IfTargets->WhenFalse;
            continue;
        }
        AssignStatement(routine, *s, d);
        s = s->Next;
    }
}

// Stack from the bottom: the inputs, the output number (only if the routine has outputs), the
// routine number.
void RunUserFunction(TEvaluationFrame& f, TTokenCode) {
    const int32_t callerRoutine = f.Routine;
    if (!f.Require(1)) return;
    const int32_t number = ResolveFunctionCall(f, Rounded(f.Top()));
    if (number < 1) {
        f.Stop(999);
        return;
    }
    TRoutineRecord& routine = *RoutineTable[static_cast<std::size_t>(number)];
    --f.Count;
    int32_t output = 0;
    if (routine.NumOutputs > 0) {
        if (!f.Require(1)) return;
        output = Rounded(f.Top());
        --f.Count;
        if (output < 1 || output > routine.NumOutputs) {
            SetError(ErrProcedureArgumentCount);
            f.Stop(999);
            return;
        }
    }
    const int32_t n = routine.NumInputs;
    if (!f.Require(n)) return;
    // Inputs start at the second record. With n = 2 and Count = 5, input 1 comes from place 4 and
    // input 2 from place 5.
    TParamRecord* p = routine.Params ? routine.Params->Next : nullptr;
    for (int32_t j = 1; j <= n && p; ++j, p = p->Next)
        p->Value = f.Values[static_cast<std::size_t>(f.Count - n + j)];
    f.Count -= n;

    // Further outputs of one procedure call normally find the inputs unchanged and just read the
    // records the first run filled.
    if (!RoutineInputsUnchanged(routine)) {
        // The function's value, outputs and locals start unset, so that a value left by an earlier
        // run is not taken for a new result. Inputs keep their values, as do records with negative
        // numbers, which refer to main-program variables.
        for (TParamRecord* q = routine.Params; q; q = q->Next) {
            if (q == routine.Params || (q->Number > n)) q->Value = UnsetValue;
        }
        TEquationRecord* reported = nullptr;
        RunStatements(number, reported);
        CurrentRoutine = callerRoutine;
        if (ErrorCode > 0) {
            if (reported && CurrentModule) CurrentModule->LastEquation = reported;
            f.Stop(FailureValue);
            return;
        }
    }
    Extended result = 0;
    if (output > 0) {
        // Outputs are numbered after the inputs: with 2 inputs, output 1 is record 3.
        TParamRecord* out = ParamNumbered(routine, n + output);
        if (!out || out->Value == UnsetValue) {
            FailWithNames(ErrProcedureOutputNotSet, out ? out->Name : std::to_string(output), routine.Name);
        } else {
            result = out->Value;
        }
    } else {
        result = routine.Params ? routine.Params->Value : UnsetValue;
        if (result == UnsetValue) FailWithNames(ErrFunctionValueNotSet, routine.Name);
    }
    CurrentRoutine = callerRoutine;
    if (ErrorCode > 0) {
        f.Stop(FailureValue);
        return;
    }
    // Reached only when the call has a result. Saving after the run also takes in elements added
    // during it, which the chain comparison in RoutineInputsUnchanged needs.
    SaveRoutineParams(routine);
    f.Push(result);
}

// ARRAYELMT: an element of an array named at run time (the subscript holds a
// routine's parameter).
void RunArrayElement(TEvaluationFrame& f, TTokenCode) {
    // For X[2,3] the stack holds, from the bottom, 1, the index of the pooled name, 2, 3, and the
    // subscript count plus one, here 3. So n is 2 and n + 3 = 5 places are needed.
    if (!f.Require(3)) return;
    const int32_t n = Rounded(f.Top()) - 1;
    if (n < 1 || !f.Require(n + 3)) {
        SetError(ErrSyntax);
        f.Stop(FailureValue);
        return;
    }
    --f.Count;
    std::string indices;
    for (int32_t k = n - 1; k >= 0; --k) {
        if (!indices.empty()) indices += ListSeparator;
        indices += std::to_string(Rounded(f.Values[static_cast<std::size_t>(f.Count - k)]));
    }
    f.Count -= n;
    const int32_t nameIndex = Rounded(f.Top());
    --f.Count;
    const std::string name = NameToUpper(GetPooledString(nameIndex) + "[" + indices + "]");
    Extended& place = f.Top();
    if (Rounded(place) != 1) {
        SetError(ErrSyntax);
        f.Stop(FailureValue);
        return;
    }
    if (f.Routine > 0) {
        TRoutineRecord* routine = RoutineAt(f.Routine);
        if (!routine) {
            SetError(ErrMissingOperator);
            return;
        }
        TParamRecord* record = nullptr;
        TParamRecord* last = nullptr;
        for (TParamRecord* p = routine->Params; p; p = p->Next) {
            if (p->UpperName == name) record = p;
            last = p;
        }
        if (!record) {
            // First use of this element in the routine: an unset record joins the end of the
            // chain. A number above those of the inputs gets it reset before the next run.
            record = new TParamRecord;
            record->Name = CutCopy(name, 30);
            record->UpperName = record->Name;
            record->Value = UnsetValue;
            record->Number = last ? last->Number + 1 : 1;
            if (last) last->Next = record;
            else routine->Params = record;
        }
        Extended value = record->Value;
        // A negative number is minus the index of a main-program variable, whose present value is
        // read instead of the record's.
        if (record->Number < 0) {
            const TVariableRecord* v = VariableAt(MainModule, -static_cast<int64_t>(record->Number));
            value = v ? v->Value : UnsetValue;
        }
        // With only this place left on the stack, the element opens the statement, where a target
        // stands. A target may still be unset, and in an assignment it reads as 0, as
        // AssignStatement expects.
        const bool target = f.Count == 1;
        if (value == UnsetValue && !target) {
            SetMessageParam(1, name);
            SetError(ErrUnsetRoutineValue);
        }
        if (target && f.AssignmentTarget) value = 0;
        place = value;
        // The first element met is kept, so elements on the right-hand side do not replace the
        // target.
        if (!f.Equation->AssignedElement) f.Equation->AssignedElement = record;
        return;
    }
    const int32_t index = FindVariable(name);
    if (TVariableRecord* v = VariableAt(CurrentModule, index)) {
        place = v->Value;
    } else {
        SetMessageParam(1, name);
        SetError(ErrElementNotDefined);
        f.Stop(FailureValue);
    }
}

}  // namespace

void AddRoutineHandlers(TOpcodeTable& table) {
    table[static_cast<std::size_t>(tkUserFunction)] = RunUserFunction;
    table[OpcodeArrayElement] = RunArrayElement;
}

}  // namespace qel
