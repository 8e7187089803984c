#include "solver/SolveModel.h"

#include <optional>
#include <string>
#include "core/errors/ErrorState.h"
#include "core/lookup/LookupFileList.h"
#include "core/model/Guesses.h"
#include "core/model/ModelStore.h"
#include "core/settings/SettingsRanges.h"
#include "core/units/UnitInference.h"
#include "platform/Platform.h"
#include "solver/CalculationGlobals.h"
#include "solver/minmax/Optimiser.h"
#include "solver/newton/BlockSolver.h"
#include "solver/newton/RestartDraws.h"
#include "solver/newton/SingleUnknownSolver.h"
#include "solver/newton/StructuralAnalysis.h"
#include "solver/uncertainty/UncertaintyPropagation.h"

namespace qel {

namespace {

// The solves under way, innermost last: a MODULE called from an equation is solved
// with the options and the observer of the solve that evaluates the equation.
struct TRunningSolve {
    const TSolveOptions* Options = nullptr;
    TSolveObserver* Observer = nullptr;
    const TRunningSolve* Outer = nullptr;
};
const TRunningSolve* running = nullptr;

class TRunningSolveScope {
public:
    TRunningSolveScope(const TSolveOptions& options, TSolveObserver& observer) : entry_{&options, &observer, running} {
        running = &entry_;
    }
    ~TRunningSolveScope() { running = entry_.Outer; }
    TRunningSolveScope(const TRunningSolveScope&) = delete;
    TRunningSolveScope& operator=(const TRunningSolveScope&) = delete;
    bool Nested() const { return entry_.Outer != nullptr; }

private:
    TRunningSolve entry_;
};

TSolveTermination TerminationFor(int32_t code) {
    if (code <= 0) return TSolveTermination::Converged;
    if (code == ErrNotConverged) return TSolveTermination::IterationLimit;
    if (code == ErrTimeExceeded) return TSolveTermination::TimeLimit;
    if (code == ErrCancelled) return TSolveTermination::Cancelled;
    return TSolveTermination::Failed;
}

// What the solvers get: the options' stop criteria and the calculation's clock, which
// the progress dialog restarts when it is shown.
TSolveControl ControlFor(const TSolveOptions& options, TSolveObserver& observer) {
    TSolveControl control;
    control.Limits = options.Stop;
    control.Observer = &observer;
    control.StartTick = CalcStartTick;
    control.Run = options.Run;
    control.EveryVariableCounts =
        options.Mode == TCalculationMode::Uncertainty || options.Mode == TCalculationMode::UncertaintyTable;
    return control;
}

void ReportStarted(TSolveObserver& observer, const TModuleRecord& module, const TSolveOptions& options, bool nested) {
    TSolveProgress p;
    p.Event = TSolveEvent::Started;
    p.Module = &module;
    p.Run = options.Run;
    p.Nested = nested;
    observer.Progress(p);
}

// The main program's structure takes every module along; a MODULE alone is analysed
// when it is called outside a solve of the main program.
void Analyse(TModuleRecord& module, TSolveSummary& summary) {
    const uint32_t start = platform::Ticks().TickCount();
    if (&module == MainModule) AnalyzeStructure();
    else AnalyzeModuleStructure();
    summary.AnalysisMs += platform::Ticks().TickCount() - start;
}

// The block iteration, again from the values reached while the observer agrees to go
// on after too many iterations. Table runs of Uncertainty Propagation Table propagate
// after each attempt.
void SolveBlocks(TModuleRecord& module, const TSolveOptions& options, TSolveObserver& observer,
                 TSolveSummary& summary) {
    bool analyse = options.AnalyseStructure;
    for (;;) {
        if (analyse) {
            Analyse(module, summary);
            if (ErrorCode > 0) {
                summary.AnalysisFailed = true;
                return;
            }
            analyse = false;
        }
        ++summary.Attempts;
        ReportStarted(observer, module, options, summary.Nested);
        TBlockSolve blocks(ControlFor(options, observer));
        blocks.Run();
        summary.Iterations += blocks.Iterations;
        summary.Blocks += blocks.BlocksSolved;
        if (options.Mode == TCalculationMode::UncertaintyTable && !summary.Nested) PropagateRunUncertainty(options.Run);
        if (!options.KeepStructure) {
            FreeIncidenceLists();
            analyse = true;
        }
        if (ErrorCode != ErrNotConverged || !options.OfferToContinue || options.Unattended) return;
        summary.MessageId = ErrorCode;
        summary.Termination = TSolveTermination::IterationLimit;
        ErrorCode = 0;
        if (!observer.ContinueAfterNotConverged(summary)) {
            ErrorCode = ErrCancelled;
            return;
        }
        UpdateGuesses(-1);
    }
}

void SolvePlain(TModuleRecord& module, const TSolveOptions& options, TSolveObserver& observer,
                TSolveSummary& summary) {
    if (options.StartFromGuesses) {
        ResetToGuessValues();
        if (ErrorCode > 0) return;
    }
    // A warning left before the blocks (a property beyond its range in a direct
    // solution) is no failure of theirs: they are solved from a clear state, and the
    // warning stands unless they end with a message of their own.
    const int32_t warning = ErrorCode < 0 ? ErrorCode : 0;
    const std::string warningText = MessageText;
    TEquationRecord* const warningEquation = ErrorEquation;
    if (warning < 0) ErrorCode = 0;
    SolveBlocks(module, options, observer, summary);
    if (warning < 0 && ErrorCode == 0) {
        ErrorCode = warning;
        MessageText = warningText;
        ErrorEquation = warningEquation;
    }
}

void SolveMinMax(TModuleRecord& module, const TSolveOptions& options, TSolveObserver& observer,
                 TSolveSummary& summary) {
    if (options.StartFromGuesses) {
        ResetToGuessValues();
        if (ErrorCode > 0) return;
    }
    RunMinMax(ControlFor(options, observer), [&] { ReportStarted(observer, module, options, summary.Nested); });
    summary.FunctionCalls = MinMaxRun.FunctionCalls;
    summary.Objective = MinMaxRun.BestValue == BlankValue ? BlankValue : MinMaxRun.BestValue * MinMaxRun.Sign;
}

void SolveUncertainty(TModuleRecord& module, const TSolveOptions& options, TSolveObserver& observer,
                      TSolveSummary& summary) {
    if (options.StartFromGuesses) ResetToGuessValues();
    if (ErrorCode <= 0 && options.AnalyseStructure) Analyse(module, summary);
    if (ErrorCode > 0) {
        summary.AnalysisFailed = true;
        return;
    }
    ReportStarted(observer, module, options, summary.Nested);
    TSolveOptions solve = options;
    solve.Mode = TCalculationMode::Plain;
    solve.StartFromGuesses = false;
    solve.AnalyseStructure = false;
    solve.KeepStructure = true;
    solve.OfferToContinue = false;
    const TSolveSummary solved = SolveModel(module, solve, observer);
    summary.Iterations += solved.Iterations;
    summary.Blocks += solved.Blocks;
    summary.AnalysisMs += solved.AnalysisMs;
    if (ErrorCode <= 0) {
        SolutionAvailable = 1;
        PropagateAtSolution();
    }
    if (!options.KeepStructure) FreeIncidenceLists();
}

}  // namespace

TSolveOptions TSolveOptions::FromSettings() {
    TSolveOptions options;
    options.Stop = StopCriteria;
    options.Mode = CalculationMode();
    options.Run = CurrentRun;
    options.Unattended = AutomationRun != 0;
    return options;
}

bool RefuseStopCriteria(const TStopCriteria& stop) {
    if (StopTolerancesUsable(stop)) return false;
    SetMessageParam(1, StopCriteriaFault(stop));
    SetError(ErrStopCriteriaOutOfRange);
    return true;
}

TSolveSummary SolveModel(TModuleRecord& module, const TSolveOptions& options, TSolveObserver& observer) {
    TRunningSolveScope solving(options, observer);
    const TLookupDateCheckRound lookupDates;
    TSolveSummary summary;
    summary.Module = &module;
    summary.Run = options.Run;
    summary.Nested = solving.Nested();
    if (RefuseStopCriteria(options.Stop)) {
        module.LastEquation = nullptr;  // the message belongs to no equation
        summary.Termination = TSolveTermination::Refused;
        summary.MessageId = ErrorCode;
        observer.Finished(summary);
        return summary;
    }
    // A solve inside another is part of that calculation: its mode and run stand.
    std::optional<TCalculationModeScope> mode;
    std::optional<TRunNumberScope> run;
    if (!summary.Nested) {
        mode.emplace(options.Mode);
        run.emplace(CurrentRun, options.Run);
        // A failed block of an earlier solve is not this one's.
        SetErrorDetail(0, {});
    }
    const uint32_t start = platform::Ticks().TickCount();
    {
        TCurrentModuleScope current(&module);
        switch (summary.Nested ? TCalculationMode::Plain : options.Mode) {
            case TCalculationMode::MinMax:
                SolveMinMax(module, options, observer, summary);
                AssignUnitsOfCallResults();
                break;
            case TCalculationMode::Uncertainty:
                SolveUncertainty(module, options, observer, summary);
                AssignUnitsOfCallResults();
                break;
            default:
                SolvePlain(module, options, observer, summary);
                break;
        }
    }
    summary.MessageId = ErrorCode;
    summary.Termination = TerminationFor(ErrorCode);
    // A search the user let stop at its call limit keeps its best point, no error.
    if (summary.Converged() && options.Mode == TCalculationMode::MinMax && !summary.Nested && MinMaxRun.StoppedAtLimit)
        summary.Termination = TSolveTermination::IterationLimit;
    summary.Equation = ErrorCode > 0 ? module.LastEquation : nullptr;
    summary.WorstResidual = WorstEvaluatedResidual(module);
    summary.ElapsedMs = platform::Ticks().TickCount() - start;
    observer.Finished(summary);
    return summary;
}

TSolveControl SettingsControl(TSolveObserver* observer) {
    return ControlFor(TSolveOptions::FromSettings(), observer ? *observer : HeadlessSolveObserver());
}

void SolveSingleUnknowns(TSolveObserver* observer) {
    if (RefuseStopCriteria(StopCriteria)) {
        if (CurrentModule) CurrentModule->LastEquation = nullptr;
        return;
    }
    const TLookupDateCheckRound lookupDates;
    SolveSingleUnknownPass(SettingsControl(observer));
}

const TSolveOptions& RunningSolveOptions() {
    static TSolveOptions none;
    if (running) return *running->Options;
    none = TSolveOptions::FromSettings();
    return none;
}

TSolveObserver& RunningSolveObserver() { return running ? *running->Observer : HeadlessSolveObserver(); }

}  // namespace qel
