// State that the statement compiler, the compile driver and the record builders
// share while one Equations text is compiled.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "core/ModelRecords.h"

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

// Everything above back to its value at program start (tests use it).
void ResetCompileState();

}  // namespace qel
