// The variable table of a module: the name hash, finding and adding variables,
// the used and solve lists, the parameters and locals of FUNCTION and PROCEDURE
// bodies, the variable-name check and the rewriting of a name into its stored or
// preferred case in the Equations window.
#pragma once
#include <cstdint>
#include <string>
#include "core/model/ModelRecords.h"

namespace qel {

struct TVarDefaults;

// A variable name holds at most this many characters.
inline constexpr std::size_t MaxNameLength = 30;
// A name-hash entry left behind by a renamed variable.
inline constexpr int16_t DeletedNameSlot = -1;

// The variable at a 1-based index of a module's table; nullptr when the index is
// outside the table or the module is missing. Inline: the evaluator looks up a
// variable for every operand of every equation it evaluates.
inline TVariableRecord* VariableAt(const TModuleRecord& m, int64_t index) {
    if (index < 1 || index > m.NumVariables || static_cast<uint64_t>(index) >= m.Variables.size()) return nullptr;
    return m.Variables[static_cast<std::size_t>(index)];
}
inline TVariableRecord* VariableAt(const TModuleRecord* m, int64_t index) { return m ? VariableAt(*m, index) : nullptr; }

// The slot (1..12000) of CurrentModule's name hash that holds the upper-case name,
// or the free slot where it is to be entered (a deleted slot passed on the way is
// preferred, so renames never use up the free slots).
int32_t FindNameSlot(const std::string& upperName);
// The first probe slot of a name: where the search for it starts.
int32_t NameHashStart(const std::string& upperName);
// The defaults a new variable of this name takes (those of its first letter).
const TVarDefaults& DefaultsForName(const std::string& name);
// Index (1-based) of the variable of CurrentModule; 0 when absent.
int32_t FindVariable(const std::string& name);
// The same in the given module (CurrentModule stays as it is).
int32_t FindVariableIn(TModuleRecord* module, const std::string& name);
// Appends a variable with the defaults of its first letter; returns its index,
// 0 when it could not be added (ErrTooManyVariables at the limit, ErrOutOfMemory when
// memory runs out).
int32_t AddVariable(const std::string& name);
// Enters the variable in the used and solve lists once per compile.
void RegisterVariableUse(int32_t index, const std::string& name);
// The compiler's entry point for a variable of the main program or a module.
int32_t FindOrAddVariable(const std::string& name, int32_t textPos = 0);
// Position of a parameter or local of the routine being compiled (0 with an error).
int32_t FindOrAddLocal(const std::string& name, int32_t textPos = 0);
// Sets ErrIllegalName or ErrNameTooLong when the name is not a legal variable name;
// subscripts are checked and reduced in place.
void CheckVariableName(std::string& name);
// The new (last) variable takes the units of an earlier element of its array.
void CopyArrayUnits(const std::string& name);
// Gives a variable of CurrentModule a new name and moves its hash entry; raises
// VariableRenamed.
void RenameVariable(int32_t index, const std::string& newName);

// What AdjustNameCase writes: the case preference that applies.
inline constexpr int32_t NameKindFunction = 1;
inline constexpr int32_t NameKindVariable = 2;
inline constexpr int32_t NameKindKeyword = 4;
// Writes a name back into the Equations window in its stored or preferred case.
void AdjustNameCase(const std::string& typed, const std::string& stored, int32_t textPos, int32_t kind);
// True when word at the 1-based position stands between delimiters (or text ends).
bool IsWholeWordAt(const std::string& word, const std::string& text, int32_t position,
                   const std::string& delimiters);

// ASCII upper case, as the name hash keys are built.
std::string NameToUpper(const std::string& name);

}  // namespace qel
