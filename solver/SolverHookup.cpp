#include "solver/SolverHookup.h"

#include <cstdint>
#include "core/base/ProgramHooks.h"
#include "core/compiler/CompileDriver.h"
#include "core/compiler/CompileContext.h"
#include "core/base/ModelEvents.h"
#include "core/model/ModelStore.h"
#include "solver/CalculationProgress.h"
#include "solver/ExportFiles.h"
#include "solver/MinMaxSettings.h"
#include "solver/UncertaintySettings.h"
#include "solver/minmax/MinMaxSetup.h"
#include "solver/integrals/Integrals.h"
#include "solver/minmax/Optimiser.h"
#include "solver/newton/Residuals.h"
#include "solver/newton/SingleUnknownSolver.h"
#include "solver/SolveDispatcher.h"
#include "solver/SolveModel.h"

namespace qel {

namespace {

// Equations solved while the text is read are numbered in the model compile's count,
// which every compile starts again; an equation library compiled from $INCLUDE is part
// of the compile that includes it.
void SolveWhileCompiling(TEquationRecord* equation) {
    int32_t& counter = ModelCompile().EarlyBlockCounter;
    if (CurrentModule && CurrentModule->FirstEquation == equation) counter = 0;
    bool solved = false;
    SolveForSingleUnknown(equation, counter, solved, false, SettingsControl());
}

// The dispatcher's slots are plain function pointers; registered here so that the
// start-up check and the shared reset reach them as they reach every hook.

const bool dispatchSlotsRegistered = [] {
    TSolveDispatchHooks& h = SolveDispatchHooks;
    RegisterPlainHookSlot("SolveDispatchHooks.MinMaxDlg", h.MinMaxDlg);
    RegisterPlainHookSlot("SolveDispatchHooks.LookupSavePending", h.LookupSavePending);
    RegisterPlainHookSlot("SolveDispatchHooks.SaveLookupTableFile", h.SaveLookupTableFile);
    RegisterPlainHookSlot("SolveDispatchHooks.ExportPending", h.ExportPending);
    RegisterPlainHookSlot("SolveDispatchHooks.WriteExportFiles", h.WriteExportFiles);
    RegisterPlainHookSlot("SolveDispatchHooks.MakeArraysTable", h.MakeArraysTable);
    RegisterPlainHookSlot("SolveDispatchHooks.DiagramIsActiveChild", h.DiagramIsActiveChild);
    // No observer of its own is the program's start: the dispatcher's solves show the
    // calculation progress dialog. A test's recorder goes with the reset.
    RegisterHookSlot("SolveDispatchHooks.Observer", [] { return true; }, [] { SolveDispatchHooks.Observer = nullptr; });
    return true;
}();

}  // namespace

void InstallSolverHooks() {
    CompileHooks.SolveDispatcher = [](TCompileIntent intent) { DispatchSolve(intent); };
    CompileHooks.SolveForSingleUnknown = SolveWhileCompiling;
    CompileHooks.RunWhileCompiling = [](TEquationRecord* equation) { EvaluateResidual(equation); };
    CompileHooks.ShowDebugWindow = ShowModuleDebugWindow;
    CompileHooks.ProgressDialogOpen = [] { return ProgressDlg != nullptr; };
    InstallIntegrationVariableHooks();
    SolveDispatchHooks.ExportPending = ExportPending;
    SolveDispatchHooks.WriteExportFiles = WriteExportFiles;
}

void InstallSolverSettingsResets() {
    ListenToModelEvent(ModelEvent::NewModel, [](const TModelEventArgs&) {
        // The residuals of the model that went are no longer there to show.
        ResidualsAvailable = 0;
        ResetMinMaxSettings();
        ResetUncertaintySettings();
    });
}

}  // namespace qel
