// FUNCTION, PROCEDURE and MODULE blocks at compile time: their headers (name and
// parameters), their END statements and the checks after the last line. A routine
// whose header text did not change keeps its slot and record across compiles and
// offers its old statements for re-use; a changed header rebuilds it in the same slot.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "core/model/ModelRecords.h"

namespace qel {

// True when the upper-case statement begins with the keyword as a word of its own:
// followed by a blank, "(" or nothing. ModuleLoss = 5 is an equation, not a header.
bool BeginsWithKeyword(const std::string& upper, const std::string& keyword);

// The statement without blanks or control characters at either end; without any.
std::string Trimmed(const std::string& s);
std::string WithoutBlanks(const std::string& s);
// True when the statement, after its leading blanks and control characters, begins
// with the upper-case word in any case. The handlers ask it before they copy the
// statement: most statements are equations that begin with no keyword.
bool StartsWithWord(const std::string& statement, std::string_view word);
// The statement's first character that is no blank or control character; '\0' when
// there is none.
char FirstNonBlank(const std::string& statement);
// "END" alone or followed by a blank or a comment.
bool IsEndStatement(const std::string& statement);

// ErrNameTaken when name is a built-in or property function, an external routine or
// (outside a library compile) a library module.
void CheckRoutineName(const std::string& name);

// The statement handlers of the compile driver: true when they took the statement.
bool HandleProcedureStatement(std::string& statement);
bool HandleFunctionStatement(std::string& statement);
bool HandleModuleStatement(std::string& statement);

// Fills the open routine's Locals: each parameter record at its Number.
void BuildParamIndex(TRoutineRecord& routine);
// After the last line: a block left open, parameters named like routines, GOTO
// labels. start and end receive the range of the header concerned on error.
void CheckRoutinesAfterCompile(int32_t& start, int32_t& end);
// Binds every GOTO of the routine to its labelled statement.
void ResolveRoutineLabels(TRoutineRecord& routine);

// What an equation-library compile created: its routines (slots) and modules.
struct TLibraryDefinitions {
    std::vector<int32_t> Routines;
    std::vector<TModuleRecord*> Modules;
};
// Records a module whose header the running equation-library compile handled.
void NoteLibraryModule(TModuleRecord* module);
// Compiles the text of an equation library (FUNCTION, PROCEDURE and MODULE blocks)
// into the model without solving, and marks as library items exactly the routines
// and modules that this compile defined, with their library and help file names.
// Errors in ErrorCode (reported by the compile driver). Returns what it defined.
TLibraryDefinitions CompileEquationLibrary(const std::string& text, const std::string& libraryFile,
                                           const std::string& helpFile);

// Frees the run-time parameter copies hung on the routines: the results kept from the
// last runs belong to the code a compile replaces.
void FreeRoutineRuntimeParams();

}  // namespace qel
