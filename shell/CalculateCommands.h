// The Calculate menu's commands apart from any widget: Check/Format, Solve, Update
// Guesses and Reset Guesses with the run state they set, the busy guard that refuses
// them while a calculation runs, what the result windows show afterwards, and the
// menu's enabled items.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include "core/base/ShellServices.h"
#include "core/model/TableWindows.h"
#include "solver/DispatchSummary.h"

namespace qel {

// What the commands need of the result windows; the desktop implements it.
class CalculateWindows {
public:
    virtual ~CalculateWindows() = default;
    // Solution and Residuals (and the Arrays and Integral tables) are closed before a
    // calculation: they would show stale values.
    virtual void CloseResults() {}
    virtual void ReleaseDebug() {}
    virtual void CloseFormatted() {}
    virtual bool ParametricTableExists() { return TableWindowOf(ParametricTableKind) != nullptr; }
    // The Solution window with its caption, brought to the front.
    virtual void ShowSolution(const std::string& /*caption*/) {}
    virtual void SetSolutionCaption(const std::string& /*caption*/) {}
    // The modal dialogs of the table and optimisation commands; each returns the
    // platform's modal result (OK 1). Solve Table's dialog runs the table itself.
    virtual int32_t RunSolveTableDialog() { return 2; }
    virtual int32_t RunMinMaxTableDialog() { return 2; }
    virtual int32_t RunUncertaintyDialog() { return 2; }
};

// The Solution window's caption after a solve: "Solution" (with the complex-mode
// note), or "Last Iteration Values" when no solution was found.
std::string SolutionCaption(bool solved);

// Each returns false when the busy guard refused it.
bool CheckFormatCommand(CalculateWindows& windows, EquationWindowServices& editor);
// The summary of the solve, from which the command chose the windows to show (the
// Solution window with its caption, the Debug window the user asked for); none when
// the busy guard or a diagram input that cannot be read refused the command.
std::optional<TDispatchSummary> SolveCommand(CalculateWindows& windows, EquationWindowServices& editor);
// The diagram's automatic update of outputs (a drop-down switched inputs and
// outputs): a quiet compile with the diagram's inputs and the single-unknown pass,
// which computes every output that follows directly from them; reports nothing.
void DiagramUpdateCommand(EquationWindowServices& editor);
// Check Units: compiles quietly without solving and lists in the Debug window the
// equations whose units disagree. Refused in complex mode.
bool CheckUnitsCommand(EquationWindowServices& editor);
// Solve Table, Min/Max Table and Uncertainty Propagation Table need the Parametric
// table (message 304 without it); Min/Max and Uncertainty Propagation solve the model
// and show the Solution window, the latter titled with message 537 and the name of
// the calculated variable.
bool SolveTableCommand(CalculateWindows& windows, EquationWindowServices& editor);
bool MinMaxCommand(CalculateWindows& windows, EquationWindowServices& editor);
bool MinMaxTableCommand(CalculateWindows& windows, EquationWindowServices& editor);
// The diagram's Calculate button: its action (0 Solve, 1 Solve Table, 2 Min/Max, 3
// Min/Max Table), a table run directly when confirmations are skipped and one exists.
bool DiagramCalculateCommand(CalculateWindows& windows, EquationWindowServices& editor, int16_t action,
                             bool skipConfirmations);
bool UncertaintyCommand(CalculateWindows& windows, EquationWindowServices& editor);
bool UncertaintyTableCommand(CalculateWindows& windows, EquationWindowServices& editor);
bool UpdateGuessesCommand();
bool ResetGuessesCommand();
// Every variable's value becomes its guess, in every module; the guesses are the
// document's, so it counts as changed (Update Guesses and the UPDATEGUESS line).
void UpdateAllGuesses();

struct CalculateMenuState {
    bool checkUnits = false;
    bool solveTable = false, minMax = false, minMaxTable = false;
    bool uncertainty = false, uncertaintyTable = false;
    bool updateGuesses = false, resetGuesses = false;
};
// The table commands are enabled while a Parametric table exists.
CalculateMenuState CalculateMenuFor(bool parametricTable);

}  // namespace qel
