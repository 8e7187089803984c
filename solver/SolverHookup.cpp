#include "solver/SolverHookup.h"

#include <cstdint>
#include "core/compiler/CompileDriver.h"
#include "core/compiler/CompileContext.h"
#include "core/base/ModelEvents.h"
#include "core/model/ModelStore.h"
#include "solver/ExportFiles.h"
#include "solver/MinMaxSettings.h"
#include "solver/UncertaintySettings.h"
#include "solver/minmax/MinMaxSetup.h"
#include "solver/minmax/Optimiser.h"
#include "solver/newton/SingleUnknownSolver.h"
#include "solver/SolveDispatcher.h"
#include "solver/SolveModel.h"

namespace qel {

namespace {

// Block numbers of the equations solved while the text is read: -1, -2, ... in the
// order they were tried, counted again from the first equation of each compile, so
// that the solve's own pass continues below them. An equation library compiled from
// $INCLUDE is part of the compile that includes it.
int32_t earlyBlockCounter = 0;
int32_t counterCompileStart = 0;

void SolveWhileCompiling(TEquationRecord* equation) {
    if (ModelCompile().StartTick != counterCompileStart || (CurrentModule && CurrentModule->FirstEquation == equation)) {
        earlyBlockCounter = 0;
        counterCompileStart = ModelCompile().StartTick;
    }
    bool solved = false;
    SolveForSingleUnknown(equation, earlyBlockCounter, solved, false, SettingsControl());
}

}  // namespace

void InstallSolverHooks() {
    CompileHooks.SolveDispatcher = [](TCompileIntent intent) { DispatchSolve(intent); };
    CompileHooks.SolveForSingleUnknown = SolveWhileCompiling;
    CompileHooks.ShowDebugWindow = ShowModuleDebugWindow;
    SolveDispatchHooks.ExportPending = ExportPending;
    SolveDispatchHooks.WriteExportFiles = WriteExportFiles;
}

void InstallSolverSettingsResets() {
    ListenToModelEvent(ModelEvent::NewModel, [](const TModelEventArgs&) {
        ResetMinMaxSettings();
        ResetUncertaintySettings();
    });
}

}  // namespace qel
