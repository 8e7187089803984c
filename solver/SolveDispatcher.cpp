#include "solver/SolveDispatcher.h"

#include <cstddef>
#include <string>
#include "core/compiler/CompileContext.h"
#include "core/errors/NotSolvingMessages.h"
#include "core/errors/ErrorState.h"
#include "core/help/HelpTopics.h"
#include "core/lookup/LookupFileList.h"
#include "core/model/Guesses.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/model/LookupFiles.h"
#include "platform/Platform.h"
#include "solver/CalculationGlobals.h"
#include "solver/CalculationProgress.h"
#include "solver/SolveModel.h"
#include "solver/integrals/Integrals.h"
#include "solver/minmax/MinMaxSetup.h"
#include "solver/newton/BlockSolver.h"
#include "solver/newton/FailedBlock.h"
#include "solver/newton/SingleUnknownSolver.h"
#include "solver/newton/StopRules.h"
#include "solver/newton/StructuralAnalysis.h"

namespace qel {

uint8_t ResidualsAvailable = 0;
TSolveDispatchHooks SolveDispatchHooks;

namespace {

// The summary that CompileAndSolve hands back: the dispatch of its compile fills it.
TDispatchSummary* dispatchReceiver = nullptr;

constexpr int32_t kDebugModeCounts = 0;

// How a dispatch ended: through the final steps, or at once (structural-analysis
// errors, a min/max set-up that failed, the uncertainty driver's turn).
enum class TDispatchEnd { FinalSteps, AtOnce };

// The solve's summary kept; a solve that iterated nothing ends the dispatch at once.
TDispatchEnd EndAfter(const TSolveSummary& solve, TDispatchSummary& summary) {
    summary.Solve = solve;
    return solve.NothingIterated() ? TDispatchEnd::AtOnce : TDispatchEnd::FinalSteps;
}

TCalculationMode ModeFor(TCompileIntent intent) {
    if (intent == TCompileIntent::MinMax) return TCalculationMode::MinMax;
    if (intent == TCompileIntent::Uncertainty) return TCalculationMode::Uncertainty;
    return TCalculationMode::Plain;
}

// The options of the dispatcher's solves: the document's, in the given mode, outside
// any table run.
TSolveOptions DispatchOptions(TCalculationMode mode) {
    TSolveOptions options = TSolveOptions::FromSettings();
    options.Mode = mode;
    options.Run = 0;
    return options;
}

// The counts of equations and unknowns differ: compute what can be computed, then
// report the counts and offer the Debug window.
TDispatchEnd CountsDiffer(TDispatchSummary& dispatch) {
    dispatch.Path = TDispatchPath::CountsDiffer;
    SolveSingleUnknowns();
    if (ErrorCode > 0) {
        ReportSolveError();
        return TDispatchEnd::FinalSteps;
    }
    const std::string summary = BuildCheckSummary(MainModule, 0);
    if (AutomationRun) {
        MessageText = summary;
        ErrorCode = ErrComposedText;
        return TDispatchEnd::FinalSteps;
    }
    const int32_t answer =
        ShowMessageDialogFor(MsgShowDebugQuestion, CutCopy(summary + LoadMessageText(MsgShowDebugQuestion)),
                             mkErrorYesNo, true, HelpTopicName(HelpTopic::DebugWindow));
    MainWindow().CloseFormattedWindow();
    if (answer == platform::mrYes) {
        AnalyzeStructure();
        if (ErrorCode > 0) return TDispatchEnd::AtOnce;
        ResidualsAvailable = 1;
        dispatch.Debug = TDebugRequest::Counts;
    } else {
        ClearCompiledCode();
    }
    return TDispatchEnd::FinalSteps;
}

TDispatchEnd MinMaxSolve(TSolveObserver& observer, TDispatchSummary& dispatch) {
    dispatch.Path = TDispatchPath::MinMax;
    SolutionAvailable = 1;
    ValuesComputed = 1;
    if (!PrepareMinMax(0)) return TDispatchEnd::AtOnce;
    TSolveOptions options = DispatchOptions(TCalculationMode::MinMax);
    options.StartFromGuesses = false;
    if (Distributable || CalcFromDiagram) return EndAfter(SolveModel(*MainModule, options, observer), dispatch);
    const int32_t result = SolveDispatchHooks.MinMaxDlg ? SolveDispatchHooks.MinMaxDlg() : platform::mrCancel;
    if (result != platform::mrOK) {
        SolutionAvailable = 0;
        ValuesComputed = 0;
        return TDispatchEnd::AtOnce;
    }
    ResetToGuessValues();
    if (ErrorCode != 0) return TDispatchEnd::FinalSteps;
    return EndAfter(SolveModel(*MainModule, options, observer), dispatch);
}

// Structural analysis and the block solver, again from the updated guesses while the
// user agrees to continue after a failure to converge.
TDispatchEnd OrdinarySolve(TSolveObserver& observer, TDispatchSummary& dispatch) {
    dispatch.Path = TDispatchPath::Solve;
    CalcStopTick = platform::Ticks().TickCount();
    if (MainModule->NumSolve <= 0) {
        // The direct solutions solved it all: their residuals are the report's.
        dispatch.Solve.WorstResidual = WorstEvaluatedResidual(*MainModule);
        SolutionAvailable = 1;
        return TDispatchEnd::FinalSteps;
    }
    return EndAfter(SolveModel(*MainModule, DispatchOptions(TCalculationMode::Plain), observer), dispatch);
}

// A lookup or export file that was not written is reported, never passed over: the
// user would take the file for this solve's results. The solution itself stands; an
// unattended run, which shows no box, keeps the error as its outcome.
void ReportResultFileError(int32_t& saved, const char* file, TDispatchSummary& summary) {
    const int32_t code = ErrorCode;
    // Taken before the report, which may clear the message's parameters.
    if (summary.ResultFileMessageId <= 0) {
        summary.ResultFile = file;
        summary.ResultFileMessageId = code;
        summary.ResultFileMessageText = ErrorBoxText(code);
    }
    ReportEquationError(code, 0, 0, 0);
    if (AutomationRun) saved = code;
}

void FinalSteps(TDispatchSummary& summary) {
    int32_t saved = ErrorCode;
    const TSolveDispatchHooks& hooks = SolveDispatchHooks;
    if (saved <= 0 && hooks.LookupSavePending && hooks.SaveLookupTableFile && !LookupFileName.empty() &&
        hooks.LookupSavePending()) {
        ErrorCode = 0;
        hooks.SaveLookupTableFile();
        if (ErrorCode > 0) ReportResultFileError(saved, "Lookup file", summary);
    }
    ErrorCode = saved;
    if (saved <= 0 && hooks.ExportPending && hooks.WriteExportFiles && hooks.ExportPending()) {
        ErrorCode = 0;
        hooks.WriteExportFiles(0);
        if (ErrorCode > 0) ReportResultFileError(saved, "Export", summary);
    }
    ErrorCode = saved;
    if ((DegreesOfFreedom == 0 && !MinMaxMode) || (DegreesOfFreedom >= 1 && MinMaxMode)) {
        const bool diagramActive = SolveDispatchHooks.DiagramIsActiveChild && SolveDispatchHooks.DiagramIsActiveChild();
        const uint8_t show = (saved <= 0 && !diagramActive) ? 1 : 0;
        if (SolveDispatchHooks.MakeArraysTable) SolveDispatchHooks.MakeArraysTable(show);
    }
    if (MainWindow().DebugWindowOpen()) MainWindow().BringDebugWindowToFront();
    ErrorCode = saved;
}

TDispatchEnd Dispatch(TCalculationMode mode, TSolveObserver& observer, TDispatchSummary& dispatch) {
    const TLookupDateCheckRound lookupDates;
    CalcStartTick = platform::Ticks().TickCount();
    ProgressTick = CalcStartTick;
    CalcStopTick = CalcStartTick;  // never the stop of an earlier calculation
    TakeIntegrationVariablesOutOfSolveList(false);
    DegreesOfFreedom = MainModule->NumSolve - MainModule->NumEquations;
    SolutionAvailable = 0;
    // Nothing is solved with stop criteria out of range, the single unknowns of a
    // model whose counts differ included: the values would pass for a solution.
    if (RefuseStopCriteria(StopCriteria)) {
        dispatch.Path = TDispatchPath::Refused;
        ReportEquationError(ErrorCode, 0, 0, 0);
        return TDispatchEnd::AtOnce;
    }

    if (mode != TCalculationMode::MinMax && DegreesOfFreedom != 0) return CountsDiffer(dispatch);

    AbortRequested = 0;
    MainModule->BlockCount = 0;
    if (ErrorCode == 0) {
        // The uncertainty driver solves by itself.
        if (mode == TCalculationMode::Uncertainty) {
            dispatch.Path = TDispatchPath::Uncertainty;
            return TDispatchEnd::AtOnce;
        }
        SolveSingleUnknowns();
        ValuesComputed = 1;
    }
    if (ErrorCode <= 0 && !AbortRequested) {
        const TDispatchEnd end =
            mode == TCalculationMode::MinMax ? MinMaxSolve(observer, dispatch) : OrdinarySolve(observer, dispatch);
        if (end == TDispatchEnd::AtOnce) return end;
    } else {
        dispatch.Path = mode == TCalculationMode::MinMax ? TDispatchPath::MinMax : TDispatchPath::Solve;
        CalcStopTick = platform::Ticks().TickCount();  // the direct solutions failed: the end
        dispatch.Solve.WorstResidual = WorstEvaluatedResidual(*MainModule);
    }
    // Outside an unattended run the user is asked about equations left outside the
    // tolerance; an unattended run keeps the message as its error instead.
    if (ErrorCode <= 0 && CheckResidualTolerance(AutomationRun ? 1 : 0)) dispatch.Debug = TDebugRequest::Constrained;
    if (ErrorCode != 0) ReportSolveError();
    return TDispatchEnd::FinalSteps;
}

// The message the calculation ended with, in the words of its box.
void TakeEndingMessage(TDispatchSummary& summary) {
    summary.MessageId = ErrorCode;
    if (summary.MessageId != 0) summary.MessageText = ErrorBoxText(summary.MessageId);
}

}  // namespace

void TakeIntegrationVariablesOutOfSolveList(bool mark) {
    if (!MainModule) return;
    TCurrentModuleScope main(MainModule);
    AssignModuleIntegrationVariables(MainModule);
    const int32_t count = MainModule->NumIntegrals;
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(MainModule->Integrals.size()); ++i) {
        const int32_t index = MainModule->Integrals[static_cast<std::size_t>(i)].Variable;
        RemoveFromSolveList(index);
        if (mark)
            if (TVariableRecord* v = VariableAt(MainModule, index)) v->SolvePos = IntegrationSolvePos;
    }
}

void ReportSolveError() {
    const TEquationRecord* eq = CurrentModule ? CurrentModule->LastEquation : nullptr;
    if (!eq) {
        ReportEquationError(ErrorCode, 0, 0, 0);
        return;
    }
    // An equation from an included file is named by that file's line.
    TIncludedLine& included = CurrentCompile().IncludedLine;
    included = {eq->IncludeEntry, eq->IncludeLine};
    ReportEquationError(ErrorCode, eq->TextStart, eq->TextEnd, eq->Line);
    included = {};
}

void ShowModuleDebugWindow(TModuleRecord* module) {
    {
        const TErrorStateAside aside;
        AnalyzeStructure();
        if (aside.Code() > 0) return;
    }
    ResidualsAvailable = 1;
    MainWindow().ShowDebugWindow(kDebugModeCounts, module ? module->Index : 0);
}

bool CheckResidualTolerance(int32_t quiet) {
    TModuleRecord* m = CurrentModule ? CurrentModule : MainModule;
    if (!m) return false;
    for (TEquationRecord* e = m->FirstEquation; e && !AbortRequested; e = e->Next) {
        m->LastEquation = e;
        if (ResidualWithinTolerance(StopCriteria, e->Residual)) continue;
        SetError(ErrConstrained);
        DescribeEquationsOutsideTolerance(*m, StopCriteria, ErrConstrained);
        if (quiet) return false;
        const bool debug = ShowMessageDialogFor(ErrConstrained, ErrorBoxText(ErrConstrained), mkErrorYesNo, true,
                                                HelpTopicName(HelpTopic::DebugWindow)) == platform::mrYes;
        if (debug) SolutionAvailable = 0;
        ErrorCode = 0;
        return debug;
    }
    return false;
}

TDispatchSummary DispatchSolve(TCompileIntent intent) {
    TDispatchSummary summary;
    if (!MainModule) return summary;
    // The calculation the intent asks for is what the run state says while it runs;
    // the dispatch solves the main program outside any table run.
    const TCalculationMode mode = ModeFor(intent);
    TCalculationModeScope modeScope(mode);
    TCurrentModuleScope main(MainModule);
    TRunNumberScope run(CurrentRun, 0);
    TProgressObserver progress;
    TSolveObserver& observer = SolveDispatchHooks.Observer ? *SolveDispatchHooks.Observer : progress;
    if (Dispatch(mode, observer, summary) == TDispatchEnd::FinalSteps) FinalSteps(summary);
    TakeEndingMessage(summary);
    // The compile that handed over takes an error or an abort for no solution; a
    // result file that failed after the solve takes nothing from it.
    summary.Solved = SolutionAvailable && (!summary.Failed() || summary.OnlyResultFileFailed()) && !AbortRequested;
    summary.ValuesComputed = ValuesComputed != 0;
    summary.DegreesOfFreedom = DegreesOfFreedom;
    summary.ElapsedMs = platform::Ticks().TickCount() - CalcStartTick;
    if (dispatchReceiver) *dispatchReceiver = summary;
    return summary;
}

TDispatchSummary CompileAndSolve(const std::string& text, const TCompileOptions& options) {
    TDispatchSummary summary;
    // Put back however the compile ends, so that no pointer to this frame outlives it.
    struct TReceiverScope {
        TDispatchSummary* const outer = dispatchReceiver;
        explicit TReceiverScope(TDispatchSummary* s) { dispatchReceiver = s; }
        ~TReceiverScope() { dispatchReceiver = outer; }
    } receiver(&summary);
    CompileEquations(text, options);
    if (summary.Path == TDispatchPath::NotReached) {
        // What the compile left: its error, or a model with nothing to solve.
        TakeEndingMessage(summary);
        summary.Solved = !summary.Failed() && EquationsCompiled;
        summary.ValuesComputed = ValuesComputed != 0;
    }
    return summary;
}

void ResetSolveDispatcher() {
    SolveDispatchHooks = TSolveDispatchHooks{};
    ResidualsAvailable = 0;
}

}  // namespace qel
