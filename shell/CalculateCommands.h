// The Calculate menu's commands apart from any widget: Check/Format, Solve, Update
// Guesses and Reset Guesses with the run state they set, the busy guard that refuses
// them while a calculation runs, what the result windows show afterwards, and the
// menu's enabled items.
#pragma once
#include <cstdint>
#include <string>
#include "core/base/ShellServices.h"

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
    virtual bool ParametricTableExists() { return false; }
    // The Solution window with its caption, brought to the front.
    virtual void ShowSolution(const std::string& /*caption*/) {}
    virtual void SetSolutionCaption(const std::string& /*caption*/) {}
};

// The Solution window's caption after a solve: "Solution" (with the complex-mode
// note), or "Last Iteration Values" when no solution was found.
std::string SolutionCaption(bool solved);

// Each returns false when the busy guard refused it.
bool CheckFormatCommand(CalculateWindows& windows, EquationWindowServices& editor);
bool SolveCommand(CalculateWindows& windows, EquationWindowServices& editor);
// Check Units: compiles quietly without solving and lists in the Debug window the
// equations whose units disagree. Refused in complex mode.
bool CheckUnitsCommand(EquationWindowServices& editor);
bool UpdateGuessesCommand();
bool ResetGuessesCommand();

struct CalculateMenuState {
    bool checkUnits = false;
    bool solveTable = false, minMax = false, minMaxTable = false;
    bool uncertainty = false, uncertaintyTable = false;
    bool updateGuesses = false, resetGuesses = false;
};
// Solve Table, Min/Max and uncertainty stay disabled until the program has them: an
// item that did nothing would look like success.
CalculateMenuState CalculateMenuFor(bool parametricTable);

}  // namespace qel
