// What a compiled main program gets once its compile succeeded: the degrees-of-
// freedom report with the offer of the Debug window when the counts of equations and
// variables differ, the optimiser in Min/Max mode, or the ordinary solve by structural
// analysis and block Newton iteration, repeated while the user agrees to continue
// after a failure to converge. Afterwards the lookup file and the export files named
// by directives are written and the Arrays table is rebuilt.
#pragma once
#include <cstdint>
#include "core/model/ModelRecords.h"

namespace qel {

// Set when the Residuals window has something to show although no solution exists
// (the structure was analysed for the Debug window).
extern uint8_t ResidualsAvailable;

// Work that other parts of the program do for the dispatcher. Every member may stay
// null: the step then does nothing (a null PrepareMinMax counts as a set-up that
// failed, so the optimiser is never entered without one).
struct TSolveDispatchHooks {
    // Registers the integration variables of the module in its integral entries.
    void (*AssignIntegrationVariables)(TModuleRecord* module) = nullptr;
    // Min/max: the set-up (true when the optimiser may run), the modal dialog with its
    // table form off (returns the modal result; OK = 1) and the optimiser itself.
    bool (*PrepareMinMax)(int32_t tableMode) = nullptr;
    int32_t (*MinMaxDialog)() = nullptr;
    void (*RunMinMax)() = nullptr;
    // True while a $SAVELOOKUP directive is in force and the Lookup table window is
    // open; the file named by LookupFileName is then written.
    bool (*LookupSavePending)() = nullptr;
    void (*SaveLookupTableFile)() = nullptr;
    // True when $EXPORT directives hold lines; then their files are written for run.
    bool (*ExportPending)() = nullptr;
    void (*WriteExportFiles)(int32_t run) = nullptr;
    // Rebuilds the Arrays table window (show: 1 to bring it up).
    void (*MakeArraysTable)(uint8_t show) = nullptr;
    // True when the active child window is the Diagram window.
    bool (*DiagramIsActiveChild)() = nullptr;
};
extern TSolveDispatchHooks SolveDispatchHooks;

// Runs the calculation of the compiled main program; the result is in ErrorCode.
// Called by the compile driver after a compile without CheckOnly and without error.
void DispatchSolve();
// The main program's integration variables registered and taken out of its solve
// list; with mark, each also gets the solve position of an integration variable.
void TakeIntegrationVariablesOutOfSolveList(bool mark);
inline constexpr int16_t IntegrationSolvePos = -3;
// Reports ErrorCode with the equation at fault (CurrentModule's LastEquation) selected.
void ReportSolveError();
// A MODULE whose equations and unknowns do not match stopped the compile and the user
// asked to see why: the structure is analysed and the Debug window opened on that
// module. The compile's error stays, whatever the analysis finds.
void ShowModuleDebugWindow(TModuleRecord* module);

// The hooks and ResidualsAvailable back to their start values (tests use it).
void ResetSolveDispatcher();

}  // namespace qel
