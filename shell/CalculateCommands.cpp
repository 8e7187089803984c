#include "shell/CalculateCommands.h"

#include "core/base/RunState.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/model/Guesses.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "core/settings/StartupInit.h"
#include "platform/Platform.h"
#include "shell/MainFrameState.h"
#include "solver/CalculationGlobals.h"
#include "windows/DebugReport.h"
#include "windows/SolutionContent.h"

namespace qel {

std::string SolutionCaption(bool solved) {
    if (!solved) return LoadMessageText(MsgLastIterationValues);
    return Preferences.ComplexMode ? "Solution (Complex Mode)" : "Solution";
}

bool CheckFormatCommand(CalculateWindows& windows, EquationWindowServices& editor) {
    if (RefuseWhileCalculating()) return false;
    CalculationScope running;
    ErrorCode = 0;
    UncertaintyMode = 0;
    UncertaintyTableMode = 0;
    SolveTableOptions.UseDiagramInput = 1;
    windows.ReleaseDebug();
    RecycleCommentList();
    EquationsCompiled = 0;
    windows.CloseFormatted();
    ClearCompiledCode();
    CheckOnly = 1;
    CompileEquations(editor.Text(), TCompileOptions{.ShowSummary = true, .SetUpIntegralTable = false});
    CheckOnly = 0;
    return true;
}

bool SolveCommand(CalculateWindows& windows, EquationWindowServices& editor) {
    ErrorCode = 0;
    if (RefuseWhileCalculating()) return false;
    UncertaintyMode = 0;
    UncertaintyTableMode = 0;
    SolveTableOptions.UseDiagramInput = 1;
    windows.ReleaseDebug();
    {
        CalculationScope running;
        MinMaxMode = 0;
        windows.CloseResults();
        CheckOnly = 0;
        QuietCheck = 0;
        ValuesComputed = 0;
        CompileEquations(editor.Text(), TCompileOptions{.ShowSummary = false, .SetUpIntegralTable = true});
        CalcStopTick = platform::Ticks().TickCount();
    }
    CurrentModule = MainModule;
    if (SolutionAvailable) {
        if (VarinSolution()) windows.ShowSolution(SolutionCaption(true));
        else windows.SetSolutionCaption(SolutionCaption(true));
    } else if (ValuesComputed && VarinSolution()) {
        // The solve ran and failed: the values it reached, so the user can see where.
        windows.ShowSolution(SolutionCaption(false));
    } else {
        windows.SetSolutionCaption(SolutionCaption(false));
    }
    return true;
}

bool CheckUnitsCommand(EquationWindowServices& editor) {
    if (Preferences.ComplexMode || Distributable || RefuseWhileCalculating()) return false;
    ErrorCode = 0;
    const uint8_t solved = SolutionAvailable;
    {
        CalculationScope running;
        QuietCheck = 1;
        EquationsCompiled = 0;
        EnsureEquationsCompiled(editor.Text(), 1);
        QuietCheck = 0;
        CheckOnly = 0;
    }
    SolutionAvailable = solved;
    if (ErrorCode > 0) return true;  // the compile has shown its error
    MainWindow().ShowDebugWindow(dmUnits, 0);
    return true;
}

bool UpdateGuessesCommand() {
    if (RefuseWhileCalculating()) return false;
    if (ShowMessageDialog(LoadMessageText(MsgUpdateGuessesQuestion), mkQuestion, false) == platform::mrYes) UpdateGuesses(-1);
    return true;
}

bool ResetGuessesCommand() {
    if (RefuseWhileCalculating()) return false;
    // All variables: an index outside every module's range.
    if (AutomationRun || ShowMessageDialog(LoadMessageText(MsgResetGuessesQuestion), mkQuestion, false) == platform::mrYes)
        ResetGuesses(0);
    return true;
}

CalculateMenuState CalculateMenuFor(bool /*parametricTable*/) {
    CalculateMenuState s;
    const bool hasVariables = CurrentModule && CurrentModule->NumVariables > 0;
    s.updateGuesses = !DoingCalcs && hasVariables && SolutionAvailable;
    s.resetGuesses = !DoingCalcs && hasVariables;
    s.checkUnits = !DoingCalcs && !Preferences.ComplexMode && !Distributable;
    return s;
}

}  // namespace qel
