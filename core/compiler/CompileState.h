// State that the statement compiler, the compile driver and the record builders
// share while one Equations text is compiled.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>
#include "core/model/ModelRecords.h"

namespace qel {

// The equation record made last (and, while evaluating, the one being evaluated).
extern TEquationRecord* CurrentEquation;
// The record made while CompileWithoutReuse is set: not chained, kept only here.
extern TEquationRecord* RepeatedEquation;
// Set while a text is compiled once more only for its code (DUPLICATE templates,
// curve fits): no chaining, no re-use, no entries in the used and solve lists.
extern uint8_t CompileWithoutReuse;
// The equations of the previous compile, offered for re-use of unchanged texts.
extern TEquationRecord* ReusableEquations;
// Call records of user-function calls met in the statement, not yet emitted.
extern TCallRecord* PendingCallRecords;
// The last property object appended to the statement being compiled.
extern TFluidObject* CurrentPropertyObject;
// Text range of the statement being compiled (first character, last character).
extern int32_t EquationTextStart;
extern int32_t EquationTextEnd;
// 1 while lines come from an $INCLUDE text file or an equation library.
extern uint8_t IncludeFileCompiling;
// Index of the MODULE being compiled; 0 for the main program and inside routines.
extern int32_t CompilingModule;
// Set once a MODULE header or the first main-program equation has been compiled.
extern uint8_t MainHasEquations;
// Tick counts at the start and at the end of reading the Equations text.
extern int32_t CompileStartTick;
extern int32_t CompileStopTick;
// The rectangle every new variable starts with.
extern std::array<uint8_t, 16> InitialVarRect;

// The operator characters: a token's operator code is its 1-based position here.
// Position 4 is the list separator ("," or ";" with a decimal comma).
extern std::string OperatorString;
extern char ListSeparator;
// The characters that end a name (DelimiterString), that a number is made of
// (NumberChars) and that start one (DigitChars); the separator of the bounds of an
// array range; the characters a name may begin with (module instancing adds "@").
extern std::string DelimiterString;
extern std::string NumberChars;
extern std::string DigitChars;
extern char RangeSeparator;
extern std::string NameLetters;
// Builds OperatorString, DelimiterString, NumberChars, DigitChars, ListSeparator,
// RangeSeparator and NameLetters for the decimal separator: "." keeps the list
// separator ","; anything else is taken as the decimal comma, which moves the list
// separator to ";" and the range separator to ":".
void BuildCharacterSets(char decimalSeparator);
// True for a character that ends a name (a member of DelimiterString).
inline bool IsDelimiter(char c) { return DelimiterString.find(c) != std::string::npos; }

// Everything above back to its value at program start (tests use it).
void ResetCompileState();

// ---- Owned by the compile driver ----

// Copy of the Equations text being compiled (every line ends with CR LF) and its
// length plus 1.
extern std::string CompileText;
extern int32_t CompileTextLength;
// Physical lines of the Equations text read so far: the line of the statement
// being compiled.
extern int32_t CompileLineNumber;
// ReusableEquations of the main program while a FUNCTION, PROCEDURE or MODULE is compiled.
extern TEquationRecord* SavedReusableEquations;
// Equation lines from the diagram's drop-down inputs, fed in after the first
// main-program equation.
extern std::deque<std::string> DiagramLines;
// One entry per included file: "$Include " + file name and the line of the directive.
struct TIncludeEntry {
    std::string Text;
    int32_t Line = 0;
};
extern std::vector<TIncludeEntry> IncludeList;

// The driver's globals back to their start values (tests use it).
void ResetCompileDriverState();

}  // namespace qel
