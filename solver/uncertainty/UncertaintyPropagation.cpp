#include "solver/uncertainty/UncertaintyPropagation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "platform/Platform.h"
#include "solver/CalculationGlobals.h"
#include "solver/CalculationProgress.h"
#include "solver/ParametricTable.h"
#include "solver/SolveDispatcher.h"
#include "solver/SolveModel.h"
#include "solver/UncertaintySettings.h"
#include "solver/newton/BlockSolver.h"
#include "solver/newton/Residuals.h"
#include "solver/newton/StructuralAnalysis.h"

namespace qel {

namespace {

constexpr Extended kSmallValue = 1E-5L;
constexpr Extended kRelativeStep = 1E-5L;

TVariableRecord* MainVar(int32_t index) { return VariableAt(MainModule, index); }

// A value of any size is stepped on its own size: a fixed step of 1E-5 about a value of
// 1E-7 would difference a cube at 3,300 times its slope, and take a logarithm's or a
// root's argument below 0. Only 0 (or a value below the normal numbers) takes it.
bool SteppedOnItsOwnSize(Extended x0) { return std::fabs(x0) >= std::numeric_limits<Extended>::min(); }

// Whether the change of y between the two steps holds the digits of a derivative good
// to about 1E-6: at least 2^-44 of y (some 2^20 of its roundings). Y = 2 + 5*a at
// a = 1E-12 changes by 1E-16 of itself, and its derivative from the steps is noise.
bool ChangeResolved(Extended yUp, Extended yDown) {
    const Extended size = std::max(std::fabs(yUp), std::fabs(yDown));
    return std::fabs(yUp - yDown) >= std::ldexp(size, -44);
}

// Said with the result, which is shown all the same.
void WarnUnresolved(const TVariableRecord& y, const TVariableRecord& x) {
    SetMessageParam(1, VariableDisplayName(y.Name));
    SetMessageParam(2, VariableDisplayName(x.Name));
    MessageText = LoadMessageText(MsgPartialUnresolved);
    ErrorCode = WarnComposed;
}

// One solve of the blocks about the current values, with the structure of the
// propagation; nothing after an error.
void SolveBlocks() {
    if (ErrorCode > 0) return;
    TSolveOptions perturbed = RunningSolveOptions();
    perturbed.StartFromGuesses = false;
    perturbed.AnalyseStructure = false;
    perturbed.KeepStructure = true;
    perturbed.OfferToContinue = false;
    if (!SolveModel(*MainModule, perturbed, RunningSolveObserver()).Failed()) SolutionAvailable = 1;
}

// The used variables of the main program in used-list order.
template <typename Visit>
void ForEachUsedVariable(Visit visit) {
    TModuleRecord* m = MainModule;
    if (!m) return;
    for (int32_t i = 1; i <= m->NumUsed && i < static_cast<int32_t>(m->UsedList.size()); ++i)
        visit(static_cast<int32_t>(m->UsedList[static_cast<std::size_t>(i)]));
}

std::vector<int32_t> TableColumns(bool entered) {
    std::vector<int32_t> found;
    const ParametricTableAccess* table = ParametricTable();
    if (!table) return found;
    for (int32_t col = 1; col <= table->Columns(); ++col)
        if (table->Entered(FirstRun, col) == entered && MainVar(table->ColumnVariable(col)))
            found.push_back(table->ColumnVariable(col));
    return found;
}

std::vector<int32_t> UsedVariables(bool fixed) {
    std::vector<int32_t> found;
    ForEachUsedVariable([&](int32_t index) {
        const TVariableRecord* v = MainVar(index);
        if (v && (v->SolvePos == -1) == fixed) found.push_back(index);
    });
    return found;
}

}  // namespace

Extended PerturbedUp(Extended x0) { return SteppedOnItsOwnSize(x0) ? x0 * (1 + kRelativeStep) : x0 + kSmallValue; }

Extended PerturbedDown(Extended x0) { return SteppedOnItsOwnSize(x0) ? x0 * (1 - kRelativeStep) : x0 - kSmallValue; }

Extended AbsoluteUncertainty(int32_t index) {
    const TVariableRecord* v = MainVar(index);
    if (!v) return 0;
    return v->UncertaintyRelative == 1 ? v->Uncertainty * v->Value : v->Uncertainty;
}

std::vector<int32_t> CalculatedCandidates(bool tableMode) {
    return tableMode ? TableColumns(false) : UsedVariables(false);
}

std::vector<int32_t> MeasuredCandidates(bool tableMode) {
    return tableMode ? TableColumns(true) : UsedVariables(true);
}

void ClearMeasuredMarks() {
    if (MainModule)
        for (int32_t i = 1; i <= MainModule->NumVariables; ++i)
            if (TVariableRecord* v = MainVar(i)) v->MeasuredOrder = NotMeasuredMark;
    UncertaintySettings.NumMeasured = 0;
}

void SetMeasuredVariables(const std::vector<int32_t>& measured) {
    ClearMeasuredMarks();
    for (int32_t index : measured) {
        if (UncertaintySettings.NumMeasured >= MaxMeasuredVariables) break;
        const int32_t k = ++UncertaintySettings.NumMeasured;
        UncertaintySettings.MeasuredVars[static_cast<std::size_t>(k)] = index;
        if (TVariableRecord* v = MainVar(index)) v->MeasuredOrder = static_cast<int16_t>(k);
    }
}

void SetUncertaintyChoice(int32_t calculated, const std::vector<int32_t>& measured) {
    SetMeasuredVariables(measured);
    UncertaintySettings.CalculatedVar = calculated;
    if (TVariableRecord* y = MainVar(calculated); y && y->MeasuredOrder < 1) y->MeasuredOrder = 0;
}

void PropagateAboutSolution() {
    TModuleRecord* m = MainModule;
    TVariableRecord* y = MainVar(UncertaintySettings.CalculatedVar);
    if (!m || !y) {
        SetMessageParam(1, "The calculated variable");
        SetError(ErrNotDefined);
        return;
    }
    // Every value comes back afterwards: the perturbed solves must not leave the
    // model a step away from its solution.
    std::vector<Extended> values(static_cast<std::size_t>(m->NumVariables) + 1, 0);
    for (int32_t i = 1; i <= m->NumVariables; ++i)
        if (const TVariableRecord* v = MainVar(i)) values[static_cast<std::size_t>(i)] = v->Value;
    const Extended yValue = y->Value;
    Extended sum = 0;
    // The first measured variable whose steps change y by less than its digits show.
    const TVariableRecord* unresolved = nullptr;
    const int32_t count = std::min(UncertaintySettings.NumMeasured, MaxMeasuredVariables);
    for (int32_t i = 1; i <= count && ErrorCode <= 0; ++i) {
        const int32_t index = UncertaintySettings.MeasuredVars[static_cast<std::size_t>(i)];
        TVariableRecord* x = MainVar(index);
        if (!x) {
            SetMessageParam(1, "Measured variable " + std::to_string(i));
            SetError(ErrNotDefined);
            break;
        }
        const Extended x0 = x->Value;
        bool clamped = false;
        TCurrentModuleScope current(m);
        Extended up = PerturbedUp(x0);
        ClampToBounds(index, up, clamped);
        x->Value = up;
        if (ProgressDlg) ProgressDlg->Window().SetCaption("Calculating Partial Derivatives");
        SolveBlocks();
        const Extended yUp = y->Value;
        Extended down = PerturbedDown(x0);
        current.Set(m);
        ClampToBounds(index, down, clamped);
        x->Value = down;
        SolveBlocks();
        const Extended yDown = y->Value;
        x->Value = x0;
        if (ErrorCode > 0) break;
        // Both steps pinned to the same bound leave no difference to divide by.
        const Extended partial = up == down ? 0 : (yUp - yDown) / (up - down);
        if (up != down && !unresolved && !ChangeResolved(yUp, yDown)) unresolved = x;
        UncertaintySettings.Partials[static_cast<std::size_t>(i)] = partial;
        const Extended u = AbsoluteUncertainty(index);
        sum += (partial * u) * (partial * u);
    }
    for (int32_t i = 1; i <= m->NumVariables; ++i)
        if (TVariableRecord* v = MainVar(i)) v->Value = values[static_cast<std::size_t>(i)];
    y->Value = yValue;
    if (ErrorCode > 0) return;
    y->Uncertainty = std::sqrt(sum);
    y->UncertaintyRelative = 0;
    if (unresolved) WarnUnresolved(*y, *unresolved);
}

void PropagateAtSolution() {
    // The perturbed solves start from the solution.
    if (TVariableRecord* y = MainVar(UncertaintySettings.CalculatedVar)) y->Guess = y->Value;
    for (int32_t i = 1; i <= std::min(UncertaintySettings.NumMeasured, MaxMeasuredVariables); ++i)
        if (TVariableRecord* x = MainVar(UncertaintySettings.MeasuredVars[static_cast<std::size_t>(i)]))
            x->Guess = x->Value;
    PropagateAboutSolution();
}

TSolveSummary RunUncertaintyPropagation(TSolveObserver* observer) {
    if (!MainModule) return {};
    TSolveOptions options = TSolveOptions::FromSettings();
    options.Mode = TCalculationMode::Uncertainty;
    options.Run = 0;
    TProgressObserver progress;
    const TSolveSummary summary = SolveModel(*MainModule, options, observer ? *observer : progress);
    if (!summary.NothingIterated()) DocumentSaved = 0;
    if (summary.Failed()) ReportSolveError();
    return summary;
}

void PropagateRunUncertainty(int32_t run) {
    if (ErrorCode > 0) return;
    // The perturbed solves must not hide a warning of the run's own solve.
    const int32_t warning = ErrorCode;
    ErrorCode = 0;
    PropagateAboutSolution();
    if (ErrorCode > 0) return;
    if (ErrorCode == 0) ErrorCode = warning;
    ParametricTableAccess* table = ParametricTable();
    const TVariableRecord* y = MainVar(UncertaintySettings.CalculatedVar);
    if (table && y) table->SetRunUncertainty(run, y->Uncertainty);
}

}  // namespace qel
