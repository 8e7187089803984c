// The containers of the compiled model (modules, routines, comment lists) and the
// two resets: ResetModel (new document) and ClearCompiledCode (before compiling).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "core/functions/CodeLayout.h"
#include "core/model/ModelRecords.h"

namespace qel {

// Entry 0 is the main program; the others are MODULEs in order of first appearance.
extern std::vector<TModuleRecord*> ModuleList;
extern TModuleRecord* MainModule;
// The module being compiled or solved. The model store (making and freeing modules,
// the model reset) and the compile driver (compiling into a MODULE) own it and set it
// themselves; everywhere else it is set through TCurrentModuleScope.
extern TModuleRecord* CurrentModule;
// Entries 1..200; 1..RoutineCount are non-nil after every compaction.
extern std::array<TRoutineRecord*, RoutineTableSize + 1> RoutineTable;
extern int32_t RoutineCount;
// The equation whose evaluation raised the last warning or error.
extern TEquationRecord* ErrorEquation;

// CurrentModule while the scope lives; the module before comes back when it ends, on
// every way out (the main program when that module was freed meanwhile).
class TCurrentModuleScope {
public:
    explicit TCurrentModuleScope(TModuleRecord* module);
    ~TCurrentModuleScope();
    TCurrentModuleScope(const TCurrentModuleScope&) = delete;
    TCurrentModuleScope& operator=(const TCurrentModuleScope&) = delete;
    // Another module for the rest of the scope.
    void Set(TModuleRecord* module);

private:
    TModuleRecord* saved_;
};

// CurrentModule becomes the main program for good: the end of reading a document or
// of an analysis of every module leaves the main program current.
void MakeMainModuleCurrent();

// A comment span of the last compile (filled by the compile driver).
struct TCommentSpan {
    int32_t Start = 0;
    int32_t End = 0;
    uint8_t Category = 0;
    std::array<uint8_t, 2> Kept{};  // the two kept attributes
    TCommentSpan* Next = nullptr;
};
extern TCommentSpan* CommentList;
extern TCommentSpan* CommentListTail;
extern TCommentSpan* KeptCommentList;

// Remembered placement of the linear-regression dialog.
struct TRegressionDialogGeometry {
    std::array<int32_t, 4> Values{};
    uint8_t Flag = 0;
};
extern TRegressionDialogGeometry RegressionDialogGeometry;
// The window kind whose results the last solve shows (Solve Table sets 4).
extern int32_t ResultWindowKind;
struct TSolveTableOptions {
    uint8_t UpdateGuesses = 1;
    uint8_t UseDiagramInput = 1;
    uint8_t StopOnWarning = 1;
};
extern TSolveTableOptions SolveTableOptions;
extern uint8_t BlockSolverRestart;
extern uint8_t Printing;
extern std::array<int16_t, 21> PrintStates;  // 1..20, one per window kind

// The main program's record, made by the main window at start-up.
TModuleRecord* CreateMainModule();
TModuleRecord* NewModuleRecord();
TModuleRecord* FindOrCreateModule(const std::string& name);
void DisposeModuleVariables(TModuleRecord* module);
void DisposeModuleRecord(TModuleRecord* module);
void DisposeModules();
// Frees one equation and advances the handle to the next one.
void DisposeEquation(TEquationRecord*& handle);
void DisposeEquationChain(TEquationRecord*& first);
// Frees an IF record with the ELSE statement it owns.
void DisposeIfTargets(TIfTargets*& targets);
void DisposeCallChain(TCallRecord*& first);
void DisposeParamChain(TParamRecord*& first);
void DisposeRoutine(int32_t i);
void DisposeRoutines();
void RecycleCommentList();
void DisposeLookupFiles(bool recompileUsers);
void ResetModel();
void ClearCompiledCode();
// How often ClearCompiledCode has run: a compile that sees it change knows its code is gone.
extern uint32_t CompiledCodeClearings;

// Frees everything the model store holds, the main program included (tests, exit).
void DestroyModelStore();

// The lookup-table function codes whose compiled form depends on the files read.
inline constexpr int32_t LookupFunctionCodes[] = {OpcodeLookup, OpcodeLookupCol, OpcodeLookupRow};
// True when the postfix code calls one of the lookup-table functions.
bool CodeUsesLookupFiles(const std::vector<int32_t>& tokens);

}  // namespace qel
