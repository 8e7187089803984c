// The compile driver: turns the Equations window's text into the compiled model.
// It reads the text line by line, joins continuation lines, cuts statements at
// their separators, removes comments, expands $INCLUDE files and offers each
// statement in a fixed order to the directive, routine, module, IF and DUPLICATE
// handlers and finally to the statement compiler. After the last line it checks the
// structure, sorts the variables and shows the check summary or hands over to the
// solve dispatcher. Errors select the offending statement in the editor.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "core/model/ModelRecords.h"
#include "core/base/ProgramHooks.h"
#include "core/base/Types.h"
#include "core/compiler/StatementCompiler.h"
#include "core/compiler/DiagramInputs.h"

namespace qel {

// What the caller of a compile means to do with the model. It travels with the
// compile: the driver sets CheckOnly and QuietCheck from it for the compile's
// duration and hands a solve over to the solve dispatcher.
enum class TCompileIntent : uint8_t {
    Solve,        // compile, then solve (the Solve command)
    MinMax,       // compile, then the Min/Max search (the dispatcher shows its dialog)
    Uncertainty,  // compile, then stop before solving: the propagation solves by itself
    CheckOnly,    // compile without solving and show the check summary (Check/Format)
    CompileOnly,  // compile without solving and without the summary: a table's runs and
                  // the table commands' dialogs solve or read the model afterwards
    QuietCheck,   // compile without solving, warnings and questions held back
    Library,      // an equation library read into the model: no solve, no summary
};
// True for the intents that end in the solve dispatcher.
bool IntentSolves(TCompileIntent intent);

// Where a compile reaches up into the solver, the windows and the program that runs
// it. The statement handlers ($ directives, routines, modules, IF, DUPLICATE) and the
// library loader are the compiler's own and called directly. Handlers read the
// statement's range from EquationTextStart and EquationTextEnd of CurrentCompile()
// and report errors through ErrorCode.
struct TCompileHooks {
    // The statement compiler: text, maximum length, start, line, end. The program's
    // start-up installs its own (CompileStatement); the compile driver's tests put a
    // recorder in its place to see what the driver hands over.
    THook<void(std::string&, int32_t, int32_t, int32_t, int32_t)> CompileStatement{"CompileHooks.CompileStatement"};

    // ErrModuleCountsDiffer answered Yes: analyse the structure and show the Debug
    // window on the module whose counts differ.
    std::function<void(TModuleRecord* module)> ShowDebugWindow;

    std::function<void(TEquationRecord*)> SolveForSingleUnknown;
    // Evaluates an equation once for what its calls do (a CALL of an external
    // procedure whose inputs are known runs while compiling); it settles nothing.
    std::function<void(TEquationRecord*)> RunWhileCompiling;
    std::function<void(TModuleRecord*)> AssignIntegrationVariables;
    std::function<void()> SetupIntegralTable;
    // The hand-over to solving after a compile without error whose intent is a solve
    // (Solve, MinMax or Uncertainty); installed once at start-up.
    std::function<void(TCompileIntent intent)> SolveDispatcher;
    // The text of a warning in an unattended run (the compile goes on). Its statement
    // has just been selected in the editor (SelectAndCenter, with the compile's
    // IncludedLine set for a line of an included file), as errors are.
    THook<void(const std::string& text)> UnattendedWarning{"CompileHooks.UnattendedWarning"};

    // The Diagram window's input items (empty without inputs) and whether the
    // calculation progress dialog is open.
    THook<std::vector<TDiagramInputItem*>()> DiagramInputs{"CompileHooks.DiagramInputs"};
    THook<bool()> ProgressDialogOpen{"CompileHooks.ProgressDialogOpen"};
};
extern TCompileHooks CompileHooks;

// The Compiling window that shows the line being read and offers an Abort button.
class CompilingWindowServices {
public:
    virtual ~CompilingWindowServices() = default;
    virtual void Show() {}
    virtual void Hide() {}
    virtual void ShowLine(int32_t /*line*/) {}
    // Takes one pending click on the Abort button; true when there was one.
    virtual bool TakeAbortClick() { return false; }
};
CompilingWindowServices& CompilingWindow();
void InstallCompilingWindowServices(CompilingWindowServices* services);

// What a compile does after the last line besides checking the model.
struct TCompileOptions {
    TCompileIntent Intent = TCompileIntent::Solve;
    // Set up the Integral table (Solve).
    bool SetUpIntegralTable = false;
};

// Compiles the text of the Equations window (CR LF line ends); the window itself
// only shows the selection of an error and takes names back in their case. An
// equation library's loader calls it with the library's text while the including
// compile waits. Result in ErrorCode; when the intent solves and the compile had no
// error the solve runs inside this call (a document or library being read never
// solves).
void CompileEquations(const std::string& text, const TCompileOptions& options);
// Compiles the text quietly without solving unless the compiled model is current.
void EnsureEquationsCompiled(const std::string& text, uint8_t withTableColumns);
// Compiles a statement a handler made (a copy of a DUPLICATE block's statement) as a
// statement that no handler took: the statement compiler, then for an equation of the
// main program the solve of a single unknown and, in complex mode, the imaginary twin.
// The range is CurrentCompile()'s.
void CompileHandledStatement(std::string& statement);
// Shows the error in ErrorCode with the statement's range selected.
void ReportCompileError();
// Updates the Compiling window with the line and takes an abort request.
void UpdateCompilingWindow(int32_t line);

// The driver's globals and hooks back to their start values (tests use it).
void ResetCompileDriver();

}  // namespace qel
