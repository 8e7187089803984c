#include "solver/integrals/Integrals.h"
#include "core/base/NumericHelpers.h"
#include "core/model/VariableTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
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
#include "solver/newton/StructuralAnalysis.h"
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

// The step's error as the check would measure it (its two halves less the whole
// step, -h^3 f''/16 for the trapezoid), from the curvature through the point before
// the step: no extra solve. No number when there is no such point.
Extended CurvatureStepError(const TIntegralCall& call, Extended x) {
    const TIntegralPoint& p0 = call.StartBefore;
    const TIntegralPoint& p1 = call.LastStart;
    const Extended h1 = p1.X - p0.X;
    const Extended h2 = x - p1.X;
    if (p0.Steps < 0 || p1.Steps < 0 || h1 == 0 || h2 == 0) return std::numeric_limits<Extended>::quiet_NaN();
    const Extended curvature = 2 * ((call.FCur - p1.F) / h2 - (p1.F - p0.F) / h1) / (h1 + h2);
    return -h2 * h2 * h2 * curvature / 16;
}

// Whether a step no check is due on must be checked all the same: the first step of
// an integration (nothing to judge it by), or one whose error judged from the
// curvature would fail the check.
bool CheckNeeded(const TIntegralCall& call, Extended x, Extended increment) {
    const Extended error = CurvatureStepError(call, x);
    if (std::isnan(error)) return true;
    if (std::fabs(increment) <= kNegligibleIncrement) return false;
    return std::fabs(error / increment) > IntegrationSettings.HalveAbove;
}

// The step-size control, run by the last reference of a variable on a step that is
// being checked. The fraction of the range is the entry's, shared by all references
// along the variable; a step taken back is taken back by all of them (the loops see
// to the others).
void ControlStep(TIntegralCall& call, TIntegralEntry& entry, Extended increment) {
    const TIntegrationSettings& s = IntegrationSettings;
    Extended& fraction = entry.StepFraction;
    call.SubStep += 1;
    if (call.SubStep == 1) {
        // Start of a check: the step is taken again as two halves.
        const Extended taken = std::fabs(call.Dt);
        call.IntegralBefore = call.Integral - increment;
        call.FullIncrement = increment;
        TakeBackSteps(call, 1);
        entry.Redo = 1;
        // A last step cut short by the upper limit is halved as it was taken, not as the
        // fraction would make it: halves of the fraction's step would be the whole again.
        if (const Extended range = std::fabs(entry.Upper - entry.Lower); range > 0)
            fraction = std::min(fraction, taken / range);
        fraction /= 2;
        return;
    }
    if (call.SubStep == 2) {
        entry.Redo = 0;
        call.HalfIncrements = increment;
        return;
    }
    const Extended firstHalf = call.HalfIncrements;
    call.HalfIncrements += increment;
    call.SubStep = 0;
    call.StepError = call.HalfIncrements - call.FullIncrement;
    if (std::fabs(call.HalfIncrements) <= kNegligibleIncrement) {
        call.EstimatedError -= call.StepError / 3;
        fraction *= 2;
        return;
    }
    const Extended relative = std::fabs(call.StepError / call.HalfIncrements);
    // The halves kept are off by about a third of their difference from the whole step.
    if (relative <= s.HalveAbove) call.EstimatedError -= call.StepError / 3;
    if (relative < s.DoubleBelow) {
        fraction *= 5;
        if (fraction > s.LargestStep) fraction = s.LargestStep;
    } else if (relative <= s.HalveAbove) {
        fraction *= 2;
    } else {
        call.SinceCheck -= 1;
        if (fraction < s.SmallestStep) {
            // As small as allowed: the halves stand, and their error counts for the
            // warning at the end.
            fraction = s.SmallestStep;
            call.EstimatedError -= call.StepError / 3;
            call.CoarseSteps += 1;
        } else {
            // Both halves are taken back: the first half, known now, is the whole step
            // of a check on quarters from the same start.
            TakeBackSteps(call, 2);
            entry.Redo = 2;
            call.IntegralBefore = call.Integral;
            call.FullIncrement = firstHalf;
            call.SubStep = 1;
            fraction /= 2;
        }
    }
}

}  // namespace

void TakeBackSteps(TIntegralCall& call, int32_t steps) {
    const TIntegralPoint back = steps >= 2 ? call.StartBefore : call.LastStart;
    if (back.Steps < 0) return;
    call.Integral = back.Integral;
    call.FPrev = back.F;
    call.FCur = back.F;
    call.TStart = back.X;
    call.Steps = back.Steps;
    call.LastStart = steps >= 2 ? TIntegralPoint{} : call.StartBefore;
    call.StartBefore = TIntegralPoint{};
}

bool ControlsItsStep(const TIntegralCall& call, const TIntegralEntry& entry) {
    return call.Controls == 1 && call.Seq == entry.CallCount && IntegrationSettings.FixedStep < 0;
}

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
    call.LastStart = TIntegralPoint{};
    call.StartBefore = TIntegralPoint{};
    call.EstimatedError = 0;
    call.CoarseSteps = 0;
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
    const TIntegralPoint start{call.TStart, call.FPrev, call.Integral, call.Steps};
    call.Steps += 1;
    if (TVariableRecord* v = VariableAt(m, call.Variable)) call.TStart = v->Value;
    const Extended increment = (call.FPrev + call.FCur) * call.Dt / 2;
    call.Integral += increment;
    if (entry) entry->Redo = 0;
    if (call.Dt != 0) {
        call.StartBefore = call.LastStart;
        call.LastStart = start;
    }

    bool check = true;
    if (call.SubStep == 0) {
        call.SinceCheck += 1;
        check = call.SinceCheck >= IntegrationSettings.CheckInterval;
        // The point at the lower limit is no step: the first step is checked.
        if (call.Dt != 0 && !check && entry && ControlsItsStep(call, *entry)) {
            check = CheckNeeded(call, call.TStart, increment);
            // A whole step is off by 4/3 of its difference from its halves.
            const Extended error = CurvatureStepError(call, call.TStart);
            if (!check && !std::isnan(error)) call.EstimatedError -= 4 * error / 3;
        }
        if (check) call.SinceCheck = 0;
    }
    // A step from the upper limit to the lower one is controlled like any other.
    if (entry && call.Dt != 0 && check && ControlsItsStep(call, *entry)) ControlStep(call, *entry, increment);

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
        if (call->Steps == 0 && call->Evaluations > 0 &&
            (std::fabs(lower - call->LowerTaken) > IntegralLimitTolerance ||
             std::fabs(upper - call->UpperTaken) > IntegralLimitTolerance)) {
            // Limits that move while the first point is solved are being solved for:
            // the integral up to the lower limit is 0 whatever they are.
            SetMessageParam(1, VariableDisplayName(v->Name));
            SetMessageParam(2, IntegralEquationShown(f.Equation));
            SetError(ErrIntegralLimitSolvedFor);
            f.Stop(FailureValue);
            return;
        }
        call->LowerTaken = lower;
        call->UpperTaken = upper;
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

std::string IntegralEquationShown(const TEquationRecord* equation) {
    constexpr std::size_t kShownLength = 60;
    if (!equation) return {};
    std::string text = equation->Text;
    if (!text.empty() && text.front() == '~') text.erase(0, 1);
    if (text.size() > kShownLength) text = text.substr(0, kShownLength - 3) + "...";
    return text;
}

void AddIntegralHandlers(TOpcodeTable& table) { table[static_cast<std::size_t>(OpcodeIntegral)] = RunIntegralOpcode; }

void InstallIntegrationVariableHooks() {
    CompileHooks.AssignIntegrationVariables = AssignModuleIntegrationVariables;
}

}  // namespace qel
