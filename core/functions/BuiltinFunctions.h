// The built-in functions and property functions of the equation language, the
// first-letter index the compiler searches them by, and the UnitSystem keywords.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "core/base/Types.h"
#include "core/functions/BuiltinFunctionRows.h"
#include "core/text/TextCase.h"

namespace qel {

struct TBuiltinFunction {
    std::string Name;       // string[15], as shown to the user
    std::string UpperName;  // string[15], Name in ASCII capitals: the lookup key
    int32_t ArgCount = 0;   // > 0 exact count; 0 used without arguments; -2 indexed SUM/PRODUCT
    std::string HelpPage;   // help page and #anchor in the help folder
    uint8_t Opcode = 0;     // the token code the compiler puts in place of the call
    int32_t SubOpcode = 0;  // selects the function within its opcode's family; 0 = none
    std::string Template;   // string[55]: example call; for property functions the result code
    // The value the compiler substitutes for a name used as a constant (PI only).
    Extended Value = 0;
};

inline constexpr int UnitSystemKeywordCount = 14;
inline constexpr std::size_t BuiltinNameMax = 15;
inline constexpr std::size_t BuiltinTemplateMax = 55;
// PI stands for the 12-digit decimal 3.14159265359, not the full-precision constant.
inline constexpr Extended BuiltinPiValue = 3.14159265359L;

// Entries 1..BuiltinFunctionCount in table order; entry 0 is unused.
// nullptr until BuildBuiltinFunctionTable has run.
extern std::array<TBuiltinFunction*, BuiltinFunctionCount + 1> BuiltinFunctions;
// Entry i (0..25) for letter 'A'+i: the first function of that letter, or of the
// next used letter (BuiltinFunctionCount + 1 after the last); entry 26 is 0.
extern std::array<uint8_t, 27> BuiltinIndex;
// Entries 1..PropertyFunctionCount; filled at the end of BuildSubstanceTable.
extern std::array<TBuiltinFunction*, PropertyFunctionCount + 1> PropertyFunctions;
// Entries 1..14: "SI", "EN", ... "R"; entry 0 unused.
extern std::array<std::string, UnitSystemKeywordCount + 1> UnitSystemKeywords;

// Fills BuiltinFunctions, BuiltinIndex and UnitSystemKeywords.
void BuildBuiltinFunctionTable();
// Fills PropertyFunctions (called by BuildSubstanceTable).
void BuildPropertyFunctionTable();
// Releases both tables (the main window's destruction).
void FreeBuiltinFunctionTables();

// The compiler's lookup: the number (from 1) of the built-in function called name, or
// 0. A name counts as a call only when "(" follows it, except PI.
int32_t FindBuiltinFunction(const std::string& name, bool parenthesisFollows);
// The number (from 1) of the property function called name (any case), or 0.
int32_t FindPropertyFunction(const std::string& name);
// The number 1..14 of the UnitSystem keyword that the first two characters of the
// argument (any case) equal, or 0.
int32_t FindUnitSystemKeyword(const std::string& argument);
// True when a user routine or module may not take this name: it is the name of a
// built-in or property function.
bool IsReservedFunctionName(const std::string& name);
// The opcodes whose argument lists the compiler checks itself (no exact count).
bool CompilerChecksArguments(uint8_t opcode);

// The first row of the table with this opcode and sub-opcode, or nullptr. Needs no
// built table: the solver names family members by it.
const TBuiltinFunctionRow* FindBuiltinRow(TTokenCode opcode, int32_t subOpcode);
// The argument count of the rows of an opcode's family (which all take the same
// number, the sub-opcode not counted), or 0 for an opcode without a row.
int32_t FamilyArgumentCount(TTokenCode opcode);

}  // namespace qel
