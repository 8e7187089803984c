#include "shell/CalculateCommands.h"

#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/help/HelpTopics.h"
#include "core/model/Guesses.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "diagram/model/DiagramHooks.h"
#include "diagram/view/DiagramButtons.h"
#include "platform/Platform.h"
#include "shell/MainFrameState.h"
#include "shell/SaveResultsOffer.h"
#include "solver/CalculationGlobals.h"
#include "solver/SolveDispatcher.h"
#include "solver/SolveModel.h"
#include "solver/UncertaintySettings.h"
#include "solver/minmax/MinMaxSetup.h"
#include "tables/ParametricTableAdapter.h"
#include "tables/SolveTable.h"
#include "tables/TableForm.h"
#include "tables/TableWindowShow.h"
#include "windows/ChildWindow.h"
#include "windows/DebugReport.h"
#include "windows/SolutionContent.h"

namespace qel {

std::string SolutionCaption(bool solved) {
    if (!solved) return LoadMessageText(MsgLastIterationValues);
    return Preferences.ComplexMode ? "Solution (Complex Mode)" : "Solution";
}

bool CheckFormatCommand(CalculateWindows& windows, EquationWindowServices& editor) {
    if (RefuseWhileCalculating()) return false;
    // The value being typed in the diagram is committed first; a refused one stops.
    if (!diagram::CommitDiagramInputs()) return false;
    CalculationScope running;
    ErrorCode = 0;
    // An uncertainty analysis is over; a Min/Max mode stays.
    if (UncertaintyMode || UncertaintyTableMode) SetCalculationMode(TCalculationMode::Plain);
    SolveTableOptions.UseDiagramInput = 1;
    windows.ReleaseDebug();
    RecycleCommentList();
    EquationsCompiled = 0;
    windows.CloseFormatted();
    ClearCompiledCode();
    CompileEquations(editor.Text(), TCompileOptions{.Intent = TCompileIntent::CheckOnly});
    return true;
}

namespace {

// The Arrays table that the solve's last steps brought up ("Place array variables in
// the Arrays Window"): in front again once the compile has given the Equations
// window back its focus, which raised that window over it.
void BringArraysTableToFront() {
    const ChildWindow* arrays = WindowOfKind(wkArrays);
    if (Preferences.UseArraysWindow && TableFormOf(ArraysTableKind) && arrays && arrays->Shown())
        ShowTableWindow(ArraysTableKind);
}

// The Debug window the user asked for while the solve asked: the counts of equations
// and variables, or the equations left outside the tolerance.
void ShowRequestedDebugWindow(const TDispatchSummary& solve) {
    if (solve.Debug == TDebugRequest::Counts) MainWindow().ShowDebugWindow(dmCounts, 0);
    else if (solve.Debug == TDebugRequest::Constrained) MainWindow().ShowDebugWindow(dmConstrained, 0);
}

// The Solution window after a solve or an optimisation: the solution, the values the
// failed solve reached, or nothing to show.
void ShowSolveResults(CalculateWindows& windows, const TDispatchSummary& solve) {
    TCurrentModuleScope main(MainModule);
    if (solve.Solved) {
        BringArraysTableToFront();
        if (VarinSolution()) windows.ShowSolution(SolutionCaption(true));
        else windows.SetSolutionCaption(SolutionCaption(true));
    } else if (solve.ValuesComputed && VarinSolution()) {
        // The solve ran and failed: the values it reached, so the user can see where.
        windows.ShowSolution(SolutionCaption(false));
    } else {
        windows.SetSolutionCaption(SolutionCaption(false));
    }
}

// While recording: the Arrays table when the solve brought it up, then the values of
// the Solution window, each offered to be saved.
void OfferToSaveSolveResults(const TDispatchSummary& solve) {
    if (!solve.Solved || !MacroRecording) return;
    const ChildWindow* arrays = WindowOfKind(wkArrays);
    if (Preferences.UseArraysWindow && TableFormOf(ArraysTableKind) && arrays && arrays->Shown())
        OfferToSaveResults(TSavedResults::ArraysTable);
    TCurrentModuleScope main(MainModule);
    if (VarinSolution()) OfferToSaveResults(TSavedResults::Solution);
}

// The Parametric table for a table command; message 304 when there is none. The
// run range is moved into the table and the table's undo copy dropped: the run
// changes the table, and an undo afterwards would bring back stale results.
TTableForm* TableForCommand() {
    TTableForm* table = TableFormOf(ParametricTableKind);
    if (!table) {
        ShowMessageDialog(LoadMessageText(ErrNoParametricTable), mkError, true);
        return nullptr;
    }
    table->DisposeUndo();
    ClampRunRange();
    return table;
}

// Compiles without solving, as the table commands do before their dialog; false
// after a compile error, which the compile driver has shown.
bool CompileOnly(EquationWindowServices& editor) {
    ErrorCode = 0;
    CompileEquations(editor.Text(), TCompileOptions{.Intent = TCompileIntent::CompileOnly});
    return ErrorCode == 0 && MainModule;
}

// Min/Max and Min/Max Table: optimisation mode, the stale result windows closed.
void EnterMinMaxMode(CalculateWindows& windows) {
    windows.CloseFormatted();
    SolveTableOptions.UseDiagramInput = 1;
    SetCalculationMode(TCalculationMode::MinMax);
    windows.ReleaseDebug();
    windows.CloseResults();
}

}  // namespace

std::optional<TDispatchSummary> SolveCommand(CalculateWindows& windows, EquationWindowServices& editor) {
    ErrorCode = 0;
    if (RefuseWhileCalculating()) return std::nullopt;
    // The value being typed in the diagram is committed first; a refused one stops.
    if (!diagram::CommitDiagramInputs()) return std::nullopt;
    const bool fromDiagram = diagram::DiagramShowsResults();
    RecordMacroLine("Solve");
    SetCalculationMode(TCalculationMode::Plain);
    SolveTableOptions.UseDiagramInput = 1;
    windows.ReleaseDebug();
    TDispatchSummary solve;
    {
        CalculationScope running;
        windows.CloseResults();
        ValuesComputed = 0;
        solve = CompileAndSolve(editor.Text(), TCompileOptions{.Intent = TCompileIntent::Solve, .SetUpIntegralTable = true});
    }
    ShowRequestedDebugWindow(solve);
    // A solve started from the diagram shows its outputs there.
    if (fromDiagram && solve.Solved && diagram::DiagramWindowHooks.BringToFront) {
        windows.SetSolutionCaption(SolutionCaption(true));
        diagram::DiagramWindowHooks.BringToFront();
    } else {
        ShowSolveResults(windows, solve);
    }
    diagram::RepaintDiagramWindows();
    OfferToSaveSolveResults(solve);
    return solve;
}

void DiagramUpdateCommand(EquationWindowServices& editor) {
    if (RefuseWhileCalculating()) return;
    CalculationScope running;
    ErrorCode = 0;
    const TRunFlagScope quiet(QuietCheck, 1);
    // The compile ends it early once it has read the diagram's lines.
    const TRunFlagScope updating(DiagramUpdating, 1);
    SolveTableOptions.UseDiagramInput = 1;
    EquationsCompiled = 0;
    CompileEquations(editor.Text(), TCompileOptions{.Intent = TCompileIntent::QuietCheck});
    if (ErrorCode == 0 && MainModule) {
        TCurrentModuleScope main(MainModule);
        SolveSingleUnknowns(nullptr);
    }
    // The update reports nothing.
    ErrorCode = 0;
    diagram::RepaintDiagramWindows();
}

bool SolveTableCommand(CalculateWindows& windows, EquationWindowServices& /*editor*/) {
    if (RefuseWhileCalculating()) return false;
    // The value being typed in the diagram is committed first; a refused one stops.
    if (!diagram::CommitDiagramInputs()) return false;
    TTableForm* table = TableForCommand();
    if (!table) return true;
    // An uncertainty analysis is over; the Min/Max mode goes once the table runs.
    if (UncertaintyMode || UncertaintyTableMode) SetCalculationMode(TCalculationMode::Plain);
    windows.ReleaseDebug();
    // A cell being typed is part of the table the runs read; one that is no number
    // stops the command (the table has said so).
    if (!table->RegisterEdit()) return true;
    windows.CloseFormatted();
    SetCalculationMode(TCalculationMode::Plain);
    int32_t result = platform::mrCancel;
    {
        CalculationScope running;
        ErrorCode = 0;
        result = windows.RunSolveTableDialog();
    }
    if (!TableFormOf(ParametricTableKind)) return true;
    table->Repaint();
    // Runs that failed (the Debug window asked for or not) have no results to keep.
    if (result == platform::mrOK && ErrorCode == 0 && !MainWindow().DebugWindowOpen())
        OfferToSaveResults(TSavedResults::ParametricTable);
    return true;
}

bool MinMaxCommand(CalculateWindows& windows, EquationWindowServices& editor) {
    if (RefuseWhileCalculating()) return false;
    // The value being typed in the diagram is committed first; a refused one stops.
    if (!diagram::CommitDiagramInputs()) return false;
    EnterMinMaxMode(windows);
    TDispatchSummary search;
    {
        CalculationScope running;
        TRunNumberScope noRun(CurrentRun, 0);
        ErrorCode = 0;
        ValuesComputed = 0;
        // The solve driver runs the dialog and the optimiser.
        search = CompileAndSolve(editor.Text(), TCompileOptions{.Intent = TCompileIntent::MinMax});
    }
    ShowRequestedDebugWindow(search);
    ShowSolveResults(windows, search);
    diagram::RepaintDiagramWindows();
    return true;
}

bool MinMaxTableCommand(CalculateWindows& windows, EquationWindowServices& editor) {
    if (RefuseWhileCalculating()) return false;
    // The value being typed in the diagram is committed first; a refused one stops.
    if (!diagram::CommitDiagramInputs()) return false;
    TTableForm* table = TableForCommand();
    if (!table) return true;
    EnterMinMaxMode(windows);
    CalculationScope running;
    if (!CompileOnly(editor)) {
        SetCalculationMode(TCalculationMode::Plain);
        return true;
    }
    TRunNumberScope firstRun(CurrentRun, 1);
    if (PrepareMinMax(1) && windows.RunMinMaxTableDialog() == platform::mrOK) {
        RunSolveTable(editor.Text());
        // The runs just optimised come up, as after Solve Table.
        if (TableFormOf(ParametricTableKind)) {
            table->Repaint();
            ShowTableWindow(ParametricTableKind);
        }
    }
    firstRun.Set(0);
    return true;
}

bool UncertaintyCommand(CalculateWindows& windows, EquationWindowServices& editor) {
    if (RefuseWhileCalculating()) return false;
    // The value being typed in the diagram is committed first; a refused one stops.
    if (!diagram::CommitDiagramInputs()) return false;
    SolveTableOptions.UseDiagramInput = 1;
    windows.ReleaseDebug();
    windows.CloseFormatted();
    windows.CloseResults();
    SetCalculationMode(TCalculationMode::Uncertainty);
    TDispatchSummary solve;
    {
        CalculationScope running;
        ErrorCode = 0;
        solve = CompileAndSolve(editor.Text(), TCompileOptions{.Intent = TCompileIntent::Uncertainty});
    }
    ShowRequestedDebugWindow(solve);
    if (solve.Failed() || solve.DegreesOfFreedom != 0 || !MainModule) {
        SetCalculationMode(TCalculationMode::Plain);
        return true;
    }
    if (windows.RunUncertaintyDialog() != platform::mrOK || ErrorCode > 0 || !SolutionAvailable) return true;
    const TVariableRecord* y = VariableAt(MainModule, UncertaintySettings.CalculatedVar);
    windows.ShowSolution(LoadMessageText(MsgUncertaintyResultsFor) + (y ? y->Name : std::string()));
    return true;
}

bool UncertaintyTableCommand(CalculateWindows& windows, EquationWindowServices& editor) {
    if (RefuseWhileCalculating()) return false;
    // The value being typed in the diagram is committed first; a refused one stops.
    if (!diagram::CommitDiagramInputs()) return false;
    TTableForm* table = TableForCommand();
    if (!table) return true;
    // The runs are Solve Table's: no optimisation left from an earlier command.
    SetCalculationMode(TCalculationMode::UncertaintyTable);
    // The runs take the diagram's inputs while its window is shown.
    SolveTableOptions.UseDiagramInput = diagram::DiagramWindowShown() ? 1 : 0;
    windows.ReleaseDebug();
    windows.CloseFormatted();
    windows.CloseResults();
    CalculationScope running;
    TRunNumberScope firstRun(CurrentRun, 1);
    int32_t result = platform::mrCancel;
    if (CompileOnly(editor)) result = windows.RunUncertaintyDialog();
    if (ErrorCode <= 0 && result == platform::mrOK) {
        PrepareRunUncertainties(UncertaintySettings.CalculatedVar);
        RunSolveTable(editor.Text());
    }
    // The table shows each run's uncertainty while the mode stays set.
    if (ErrorCode > 0 || result != platform::mrOK) SetCalculationMode(TCalculationMode::Plain);
    firstRun.Set(0);
    if (TableFormOf(ParametricTableKind)) {
        table->Repaint();
        // The runs with their uncertainties come up, as after Solve Table.
        if (result == platform::mrOK) ShowTableWindow(ParametricTableKind);
    }
    return true;
}

bool CheckUnitsCommand(EquationWindowServices& editor) {
    if (Preferences.ComplexMode || Distributable || RefuseWhileCalculating()) return false;
    ErrorCode = 0;
    const uint8_t solved = SolutionAvailable;
    {
        CalculationScope running;
        EquationsCompiled = 0;
        EnsureEquationsCompiled(editor.Text(), 1);
    }
    SolutionAvailable = solved;
    if (ErrorCode > 0) return true;  // the compile has shown its error
    MainWindow().ShowDebugWindow(dmUnits, 0);
    return true;
}

bool UpdateGuessesCommand() {
    if (RefuseWhileCalculating()) return false;
    if (ShowMessageDialog(LoadMessageText(MsgUpdateGuessesQuestion), mkQuestion, false,
                          HelpTopicName(HelpTopic::CalculateMenu)) != platform::mrYes)
        return true;
    RecordMacroLine("UpdateGuesses");
    UpdateAllGuesses();
    return true;
}

void UpdateAllGuesses() {
    UpdateGuesses(-1);
    DocumentSaved = 0;
}

bool ResetGuessesCommand() {
    if (RefuseWhileCalculating()) return false;
    // All variables: an index outside every module's range.
    if (AutomationRun || ShowMessageDialog(LoadMessageText(MsgResetGuessesQuestion), mkQuestion, false,
                                           HelpTopicName(HelpTopic::CalculateMenu)) == platform::mrYes) {
        RecordMacroLine("ResetGuesses");
        ResetGuesses(0);
        // The guesses and bounds are the document's.
        DocumentSaved = 0;
    }
    return true;
}

CalculateMenuState CalculateMenuFor(bool parametricTable) {
    CalculateMenuState s;
    s.solveTable = s.minMaxTable = s.uncertaintyTable = !DoingCalcs && parametricTable;
    s.minMax = s.uncertainty = !DoingCalcs;
    const bool hasVariables = CurrentModule && CurrentModule->NumVariables > 0;
    s.updateGuesses = !DoingCalcs && hasVariables && SolutionAvailable;
    s.resetGuesses = !DoingCalcs && hasVariables;
    s.checkUnits = !DoingCalcs && !Preferences.ComplexMode && !Distributable;
    return s;
}

bool DiagramCalculateCommand(CalculateWindows& windows, EquationWindowServices& editor, int16_t action,
                             bool skipConfirmations) {
    const diagram::TCalcPlan plan =
        diagram::PlanCalculation(action, skipConfirmations, TableFormOf(ParametricTableKind) != nullptr);
    TRunFlagScope fromDiagram(CalcFromDiagram, plan.FromDiagram ? 1 : 0);
    switch (plan.Route) {
        case diagram::CalcRoute::Solve: return SolveCommand(windows, editor).has_value();
        case diagram::CalcRoute::SolveTable: return SolveTableCommand(windows, editor);
        case diagram::CalcRoute::MinMax: return MinMaxCommand(windows, editor);
        case diagram::CalcRoute::MinMaxTable: return MinMaxTableCommand(windows, editor);
        case diagram::CalcRoute::SolveTableDirect:
        case diagram::CalcRoute::MinMaxTableDirect: break;
    }
    // The table runs at once, without its dialog.
    if (RefuseWhileCalculating()) return false;
    if (!diagram::CommitDiagramInputs()) return false;
    TTableForm* table = TableForCommand();
    if (!table) return true;
    ErrorCode = 0;
    AbortRequested = 0;
    if (!table->RegisterEdit()) return true;
    windows.CloseFormatted();
    CalculationScope running;
    if (plan.Route == diagram::CalcRoute::MinMaxTableDirect) {
        EnterMinMaxMode(windows);
        if (!CompileOnly(editor) || !PrepareMinMax(1)) {
            SetCalculationMode(TCalculationMode::Plain);
            return true;
        }
    } else {
        SetCalculationMode(TCalculationMode::Plain);
    }
    RunSolveTable(editor.Text());
    if (TableFormOf(ParametricTableKind)) table->Repaint();
    diagram::RepaintDiagramWindows();
    return true;
}

}  // namespace qel
