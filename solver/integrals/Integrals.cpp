#include "solver/integrals/Integrals.h"
#include "core/base/NumericHelpers.h"
#include "core/model/VariableTable.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include "core/compiler/CompileDriver.h"
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "solver/newton/BlockSolver.h"
#include "solver/integrals/IntegrationLoops.h"
#include "solver/ParametricTable.h"
#include "solver/SolveDispatcher.h"

namespace qel {

TIntegralTableData IntegralTable;
THook<void()> IntegralTableChanged{"IntegralTableChanged"};

namespace {

// The step of a reference that gives its own: no fraction of the range applies.
constexpr Extended kOwnStepFraction = -999;
// Below this the two half steps count as no change at all.
constexpr Extended kNegligibleIncrement = 1E-12L;
// Entries of the INTEGRAL opcode: sub-code, integrand, variable, identifier, and the
// lower limit, upper limit and step of the limits form.
constexpr int32_t kTableFormEntries = 4;
constexpr int32_t kLimitsFormEntries = 7;


int32_t EntryCount(const TModuleRecord* m) {
    if (!m || m->NumIntegrals < 0) return 0;
    return std::min<int32_t>(m->NumIntegrals, MaxIntegrationVariables);
}

// A whole number read from the stack; 0 (no identifier, no variable) otherwise.
int32_t StackedWhole(Extended value) {
    const Extended r = RoundToWhole(value);
    if (!(std::fabs(r) <= 1E9L)) return 0;
    return static_cast<int32_t>(r);
}

// The settings' steps for a reference without a step of its own.
Extended SettingsStepFraction() {
    return IntegrationSettings.FixedStep > 0 ? IntegrationSettings.FixedStep : IntegrationSettings.LargestStep / 2;
}

// Takes back the step just added, so that the loops can take it again with a smaller
// one; the full step's increment is kept for the comparison with its halves.
void UndoStep(TIntegralCall& call, TIntegralEntry& entry, Extended increment) {
    call.IntegralBefore = call.Integral - increment;
    call.FullIncrement = increment;
    entry.Redo = 1;
    call.TStart -= call.Dt;
    call.FCur = call.FPrev;
    call.Steps -= 1;
    call.Integral -= increment;
}

// The step-size control, run by the last reference of a variable on a step that is
// being checked. The fraction of the range is the entry's, shared by all references
// along the variable.
void ControlStep(TIntegralCall& call, TIntegralEntry& entry, Extended increment) {
    const TIntegrationSettings& s = IntegrationSettings;
    Extended& fraction = entry.StepFraction;
    call.SubStep += 1;
    if (call.SubStep == 1) {
        // Start of a check: the step is taken again as two halves.
        UndoStep(call, entry, increment);
        fraction /= 2;
        return;
    }
    if (call.SubStep == 2) {
        entry.Redo = 0;
        call.HalfIncrements = increment;
        return;
    }
    call.HalfIncrements += increment;
    call.SubStep = 0;
    call.StepError = call.HalfIncrements - call.FullIncrement;
    if (std::fabs(call.HalfIncrements) <= kNegligibleIncrement) {
        fraction *= 2;
        return;
    }
    const Extended relative = std::fabs(call.StepError / call.HalfIncrements);
    if (relative < s.DoubleBelow) {
        fraction *= 5;
        if (fraction > s.LargestStep) fraction = s.LargestStep;
    } else if (relative <= s.HalveAbove) {
        fraction *= 2;
    } else {
        call.SinceCheck -= 1;
        if (fraction < s.SmallestStep) {
            fraction = s.SmallestStep;  // as small as allowed: the step stands
        } else {
            UndoStep(call, entry, increment);
            call.SubStep = 1;
            fraction /= 2;
        }
    }
}

}  // namespace

int32_t AssignIntegrationVariables(int32_t& count) {
    count = 0;
    TModuleRecord* m = CurrentModule;
    if (!m) return 0;
    m->NumIntegrals = 0;
    for (TIntegralEntry& entry : m->Integrals) entry.CallCount = 0;
    int32_t references = 0;
    for (TEquationRecord* e = m->FirstEquation; e; e = e->Next) {
        for (TIntegralCall* call = e->IntegralCalls; call; call = call->Next) {
            if (call->TableBased) continue;
            ++references;
            int32_t k = 0;
            while (k < m->NumIntegrals && m->Integrals[static_cast<std::size_t>(k)].Variable != call->Variable) ++k;
            if (k < m->NumIntegrals) {
                TIntegralEntry& entry = m->Integrals[static_cast<std::size_t>(k)];
                entry.CallCount += 1;
                call->Seq = entry.CallCount;
            } else if (m->NumIntegrals >= MaxIntegrationVariables) {
                SetMessageParam(1, std::to_string(MaxIntegrationVariables));
                SetError(ErrTooManyIntegrationVariables);
                count = m->NumIntegrals;
                return 0;
            } else {
                m->NumIntegrals += 1;
                TIntegralEntry& entry = m->Integrals[static_cast<std::size_t>(k)];
                entry.Variable = call->Variable;
                entry.CallCount = 1;
                entry.InModule = m != MainModule ? 1 : 0;
                call->Seq = 1;
            }
            // Each reference sets its variable's step mode, as the compile would: the
            // last one along a variable decides.
            TIntegralEntry& entry = m->Integrals[static_cast<std::size_t>(k)];
            if (call->Controls) {
                entry.VariableStep = 1;
                entry.StepFraction = SettingsStepFraction();
            } else {
                entry.VariableStep = 0;
                entry.StepFraction = kOwnStepFraction;
            }
            call->Entry = k + 1;
        }
    }
    count = m->NumIntegrals;
    return references;
}

void AssignModuleIntegrationVariables(TModuleRecord* module) {
    if (!module) return;
    TCurrentModuleScope current(module);
    int32_t count = 0;
    AssignIntegrationVariables(count);
}

int32_t FindIntegrationEntry(const TIntegralCall&, int32_t variable, bool& found) {
    found = false;
    TModuleRecord* m = CurrentModule;
    const int32_t n = EntryCount(m);
    for (int32_t k = 0; k < n; ++k) {
        if (m->Integrals[static_cast<std::size_t>(k)].Variable == variable) {
            found = true;
            return k + 1;
        }
    }
    return 0;
}

TIntegralEntry* IntegralEntryOf(TModuleRecord* module, int32_t number) {
    if (number < 1 || number > EntryCount(module)) return nullptr;
    return &module->Integrals[static_cast<std::size_t>(number - 1)];
}

TIntegralCall* FindIntegralCall(TEquationRecord* equation, int32_t id) {
    if (!equation) return nullptr;
    for (TIntegralCall* call = equation->IntegralCalls; call; call = call->Next)
        if (call->Id == id) return call;
    return nullptr;
}

void ClearIntegralCall(TIntegralCall& call) {
    call.Integral = 0;
    call.FPrev = 0;
    call.Dt = 1;
    call.Steps = 0;
    // A check left unfinished by the last integration (its final step may well have
    // been under test) must not judge the first steps of this one.
    call.SubStep = 0;
    call.SinceCheck = 100;
    call.Evaluations = 0;
    call.StepError = 0;
    call.IntegralBefore = 0;
    call.FullIncrement = 0;
    call.HalfIncrements = 0;
    call.TStart = 0;
}

Extended IntegralValue(TIntegralCall& call) {
    call.Evaluations += 1;
    if (!call.TableBased) {
        if (call.Steps == 0) {
            call.Dt = 0;
            call.TStart = 0;
            return call.Integral;
        }
        TVariableRecord* v = VariableAt(CurrentModule, call.Variable);
        if (!v) {
            SetError(ErrIntegralsImproperlyNested);
            return FailureValue;
        }
        call.Dt = v->Value - call.TStart;
        return call.Integral + (call.FPrev + call.FCur) * call.Dt / 2;
    }

    if (CurrentRun <= 0) {
        SetError(ErrTableIntegralOutsideTable);
        return FailureValue;
    }
    if (CurrentRun <= FirstRun) {
        // The first run only starts the integral: no width yet, whatever an earlier
        // clearing left there, so that its completion adds nothing.
        call.Dt = 0;
        return call.Integral;
    }
    // The width of the step is the change of the variable's entered cells from the
    // run before: a run without an entered value has no width.
    const ParametricTableAccess* table = ParametricTable();
    if (!table || !table->Entered(CurrentRun, call.Column)) {
        SetMessageParam(1, "Run " + std::to_string(CurrentRun));
        SetError(ErrTableIntegralColumn);
        return FailureValue;
    }
    call.Dt = table->Cell(CurrentRun, call.Column) - table->Cell(CurrentRun - 1, call.Column);
    return call.Integral + (call.FPrev + call.FCur) * call.Dt / 2;
}

void CompleteIntegrationStep(TIntegralCall& call) {
    TModuleRecord* m = CurrentModule;
    TIntegralEntry* entry = IntegralEntryOf(m, call.Entry);
    call.Steps += 1;
    if (TVariableRecord* v = VariableAt(m, call.Variable)) call.TStart = v->Value;
    const Extended increment = (call.FPrev + call.FCur) * call.Dt / 2;
    call.Integral += increment;
    if (entry) entry->Redo = 0;

    bool check = true;
    if (call.SubStep == 0) {
        call.SinceCheck += 1;
        check = call.SinceCheck >= IntegrationSettings.CheckInterval;
        if (check) call.SinceCheck = 0;
    }
    if (entry && call.Controls == 1 && call.Dt > 0 && check && IntegrationSettings.FixedStep < 0 &&
        call.Seq == entry->CallCount)
        ControlStep(call, *entry, increment);

    call.FPrev = call.FCur;
    call.Evaluations = 0;
}

void CompleteTableIntegralSteps() {
    TModuleRecord* m = CurrentModule;
    if (!m) return;
    for (TEquationRecord* e = m->FirstEquation; e; e = e->Next)
        for (TIntegralCall* call = e->IntegralCalls; call; call = call->Next)
            if (call->TableBased) CompleteIntegrationStep(*call);
}

bool PrepareIntegralTable(int32_t entryNumber, const TIntegralCall& call) {
    TModuleRecord* m = CurrentModule;
    TIntegralEntry* entry = IntegralEntryOf(m, entryNumber);
    if (!entry) return true;
    const Extended range = entry->Upper - entry->Lower;
    // This runs inside an evaluation: a step of 0 must not raise a division fault.
    auto rowsFor = [&](Extended step) {
        if (step == 0) return MaxIntegralTableRows;
        const Extended n = std::fabs(RoundToWhole(range / step)) + 1;
        if (!(n <= MaxIntegralTableRows)) return MaxIntegralTableRows;  // also no number
        return std::max<int32_t>(2, static_cast<int32_t>(n));
    };
    int32_t rows = 0;
    if (entry->OutputStep != 0) {
        rows = rowsFor(entry->OutputStep);
        // Rows beyond the table would be lost: the step widens so that the range fits.
        if (rows == MaxIntegralTableRows && std::fabs(range / entry->OutputStep) > rows - 1)
            entry->OutputStep = range / (rows - 1);
        // A step pointing away from the upper limit would place the rows outside the range.
        if ((entry->OutputStep < 0) != (range < 0) && range != 0) entry->OutputStep = -entry->OutputStep;
    } else {
        rows = call.Controls ? DefaultIntegralTableRows : rowsFor(entry->Step);
        entry->OutputStep = range / (rows - 1);
    }
    entry->TablePrepared = 1;

    TIntegralTableData& table = IntegralTable;
    if (!table.Exists || table.Entry != entryNumber) return true;
    try {
        table.Rows = rows;
        for (TIntegralTableColumn& column : table.Columns) {
            column.Values.assign(static_cast<std::size_t>(rows) + 1, BlankValue);
            column.Entered.assign(static_cast<std::size_t>(rows) + 1, 1);
            if (const TVariableRecord* v = VariableAt(m, column.Variable)) column.Values[1] = v->Value;
        }
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return false;
    }
    if (IntegralTableChanged) IntegralTableChanged();
    return true;
}

void RunIntegralOpcode(TEvaluationFrame& f, TTokenCode) {
    if (!f.Require(kTableFormEntries)) return;
    int32_t entries = kTableFormEntries;
    int32_t id = StackedWhole(f.Top());
    if (id < FirstIntegralCallId || id > LastStackedIntegralCallId) {
        entries = kLimitsFormEntries;
        if (!f.Require(entries)) return;
        id = StackedWhole(f.Values[static_cast<std::size_t>(f.Count - 3)]);
    }
    TIntegralCall* call = FindIntegralCall(f.Equation, id);
    // A limits-form reference needs its limits on the stack.
    if (!call || (!call->TableBased && entries != kLimitsFormEntries)) {
        SetError(ErrIntegralsImproperlyNested);
        f.Stop(FailureValue);
        return;
    }
    const int32_t base = f.Count - entries + 1;  // the sub-code's place takes the result
    auto arg = [&](int32_t i) { return f.Values[static_cast<std::size_t>(base + i)]; };
    const Extended integrand = arg(1);
    const int32_t variable = StackedWhole(arg(2));

    Extended result = FailureValue;
    if (call->TableBased) {
        call->FCur = integrand;
        result = IntegralValue(*call);
    } else {
        bool found = false;
        call->Entry = FindIntegrationEntry(*call, variable, found);
        TIntegralEntry* entry = IntegralEntryOf(CurrentModule, call->Entry);
        TVariableRecord* v = VariableAt(CurrentModule, variable);
        if (!found || !entry || !v) {
            SetError(ErrIntegralsImproperlyNested);
            f.Stop(FailureValue);
            return;
        }
        const Extended lower = arg(4);
        const Extended upper = arg(5);
        if (call->Steps == 0) {
            // Until its first step is complete a reference (re)sets the limits.
            if (!call->Controls) entry->Step = arg(6);
            entry->Upper = upper;
            entry->Lower = lower;
            entry->Current = lower;
            v->Value = lower;
            if (call->Controls) entry->Step = (entry->Upper - entry->Lower) * entry->StepFraction;
            if (entry->NumColumns > 0 && !entry->TablePrepared && !PrepareIntegralTable(call->Entry, *call)) {
                f.Stop(FailureValue);
                return;
            }
        } else if (std::fabs(lower - entry->Lower) > IntegralLimitTolerance ||
                   std::fabs(upper - entry->Upper) > IntegralLimitTolerance) {
            SetError(ErrIntegralLimitsDiffer);
            f.Stop(FailureValue);
            return;
        }
        if (call->Variable == variable) {
            call->FCur = integrand;
            result = IntegralValue(*call);
        } else {
            call->FCur = FailureValue;
            result = call->Integral;
        }
    }
    f.Count = base;
    f.Top() = result;
    if (ErrorCode >= 1) f.Stop(result);
}

void AddIntegralHandlers(TOpcodeTable& table) { table[static_cast<std::size_t>(OpcodeIntegral)] = RunIntegralOpcode; }

void InstallIntegrationVariableHooks() {
    CompileHooks.AssignIntegrationVariables = AssignModuleIntegrationVariables;
}

}  // namespace qel
