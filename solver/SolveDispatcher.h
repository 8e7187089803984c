// What a compiled main program gets once its compile succeeded: the degrees-of-
// freedom report with the offer of the Debug window when the counts of equations and
// variables differ, the optimiser in Min/Max mode, or the ordinary solve by structural
// analysis and block Newton iteration, repeated while the user agrees to continue
// after a failure to converge. Afterwards the lookup file and the export files named
// by directives are written and the Arrays table is rebuilt.
#pragma once
#include <cstdint>
#include <string>
#include "core/compiler/CompileDriver.h"
#include "core/model/ModelRecords.h"
#include "solver/DispatchSummary.h"
#include "solver/SolveObserver.h"

namespace qel {

// Set when the Residuals window has something to show although no solution exists
// (the structure was analysed for the Debug window).
extern uint8_t ResidualsAvailable;

// Work that other parts of the program do for the dispatcher. Every member may stay
// null: the step then does nothing (no Min/Max dialog counts as Cancel).
struct TSolveDispatchHooks {
    // The Find Minimum or Maximum dialog with its table form off (returns the modal
    // result; OK = 1).
    int32_t (*MinMaxDlg)() = nullptr;
    // True while a $SAVELOOKUP directive is in force and the Lookup table window is
    // open; the file named by LookupFileName is then written. A file that cannot be
    // written leaves its error in ErrorCode and shows nothing: the solve reports it.
    bool (*LookupSavePending)() = nullptr;
    void (*SaveLookupTableFile)() = nullptr;
    // True when $EXPORT directives hold lines; then their files are written for run,
    // a failure left in ErrorCode like the lookup file's.
    bool (*ExportPending)() = nullptr;
    void (*WriteExportFiles)(int32_t run) = nullptr;
    // Rebuilds the Arrays table window (show: 1 to bring it up).
    void (*MakeArraysTable)(uint8_t show) = nullptr;
    // True when the active child window is the Diagram window.
    bool (*DiagramIsActiveChild)() = nullptr;
    // Hears the dispatcher's solves (a test's recorder); null: the calculation progress
    // dialog.
    TSolveObserver* Observer = nullptr;
};
extern TSolveDispatchHooks SolveDispatchHooks;

// Runs the calculation of the compiled main program that the compile's intent asks
// for (Solve, MinMax or Uncertainty) and says how it ended; ErrorCode holds its
// message too. The compile driver hands over to it after a compile without error.
// Questions are asked here (the counts differ, equations outside the tolerance,
// continue?); the windows to show afterwards are the caller's choice.
TDispatchSummary DispatchSolve(TCompileIntent intent);
// Compiles the text with the options and returns the summary of the dispatch that
// followed; when none followed (a compile error, a model with nothing to solve, an
// intent that does not solve) the summary's path is NotReached and it holds what the
// compile left.
TDispatchSummary CompileAndSolve(const std::string& text, const TCompileOptions& options);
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
// After a solve: the first equation of CurrentModule left outside the tolerance is
// ErrConstrained. Quiet: the error stands; otherwise the user is asked whether to look
// at the Debug window (constrained variables of the main program), and the error is
// cleared. True when the user asked for that window (there is no solution then).
bool CheckResidualTolerance(int32_t quiet);

// The hooks and ResidualsAvailable back to their start values (tests use it).
void ResetSolveDispatcher();

}  // namespace qel
