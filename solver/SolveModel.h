// The one way into solving a compiled model: SolveModel(module, options, observer)
// gives a summary of how the solve ended. The options say what the document's stop
// criteria and the calculation's mode say; the observer hears the progress and
// answers whether to stop or to go on after too many iterations; the summary tells
// whether the solve converged, ran into a limit, failed (with which message, at which
// equation) or was cancelled, with its iterations, blocks, time and worst residual.
//
// Solve, Solve Table, Min/Max, Uncertainty Propagation and the calls of a MODULE
// from an equation all solve through it. The run-state globals that windows and
// dialogs read (CurrentModule, ErrorCode, the mode flags) are set while it runs and
// given back when it returns.
#pragma once
#include <cstdint>
#include "core/base/RunState.h"
#include "core/model/ModelRecords.h"
#include "core/settings/Settings.h"
#include "solver/SolveObserver.h"
#include "solver/newton/BlockSolver.h"

namespace qel {

struct TSolveOptions {
    // The document's stop criteria.
    TStopCriteria Stop;
    // Plain solve, min/max search, uncertainty propagation (single run or a table's).
    TCalculationMode Mode = TCalculationMode::Plain;
    // The Parametric table's run being solved; 0 outside a table.
    int32_t Run = 0;
    // Nobody to ask: a macro from the command line, DDE, a diagram button, qelsolve.
    bool Unattended = false;

    // Every unknown starts from its guess (bounds and guesses taken from the
    // variables they name); otherwise from the values the model holds.
    bool StartFromGuesses = true;
    // The structure is analysed first; otherwise the blocks of the last analysis
    // serve (a table's later runs, the trial points of a search, a MODULE called again).
    bool AnalyseStructure = true;
    // The structure stays for the next solve; otherwise it is freed when the solve
    // ends (and analysed again before an attempt that goes on after "continue?").
    bool KeepStructure = false;
    // After too many iterations the observer is asked whether to go on from the values
    // reached (never in an unattended run).
    bool OfferToContinue = true;

    // What the settings and the run state say now: StopCriteria, the calculation mode,
    // CurrentRun and AutomationRun.
    static TSolveOptions FromSettings();
};

// Tolerances that would end the iteration far from the solution and take it for one
// (0.9 stops Newton at once) are refused, with the range the Tolerances dialog and
// QEL.DFT keep: true, with the error set (its text says which), when one is out of
// range. Limits of iterations or time out of range are not refused here: reaching
// them ends a solve as not converged, never as solved.
bool RefuseStopCriteria(const TStopCriteria& stop);

// Solves the module, unless its stop criteria are refused (a Refused summary, nothing
// solved). In Plain and UncertaintyTable mode: guesses, structure, the
// block Newton iteration, and again from the values reached while the observer
// agrees to continue after too many iterations; UncertaintyTable then propagates the
// uncertainties of the run. In MinMax mode the search of MinMaxSettings, whose trial
// points are each such a solve; in Uncertainty mode the solve and the propagation of
// UncertaintySettings. ErrorCode holds the summary's message when it returns;
// SolutionAvailable and ValuesComputed say what the model's values are.
TSolveSummary SolveModel(TModuleRecord& module, const TSolveOptions& options, TSolveObserver& observer);

// The single-unknown equations of the current module solved directly, before the
// blocks (the dispatcher, a table's runs, the uncertainty dialog's lists) or as they
// are compiled: with the document's stop criteria, in the calculation's mode, asking
// the observer (the headless one when none is given) whether to stop. Refused, with
// the error set, like SolveModel when the stop criteria are out of range.
void SolveSingleUnknowns(TSolveObserver* observer = nullptr);
// The control those solves run under.
TSolveControl SettingsControl(TSolveObserver* observer = nullptr);

// The options and the observer of the solve under way (a MODULE called from one of its
// equations is solved with them); FromSettings() and the headless observer when none
// runs.
const TSolveOptions& RunningSolveOptions();
TSolveObserver& RunningSolveObserver();

}  // namespace qel
