// User FUNCTIONs and PROCEDUREs at run time (the call opcode), the array elements
// named at run time (ARRAYELMT) and property-function calls: the handlers the
// evaluator dispatches to.
#pragma once
#include "solver/eval/Interpreter.h"

namespace qel {

// A routine's statements run once per call, in order; a call whose inputs equal
// those of the last run returns the last results without running them (never for a
// routine that reads $COMMON variables or the table run).
void AddRoutineHandlers(TOpcodeTable& table);
// Property-function opcodes 209..223 through the call's property object.
void AddPropertyHandlers(TOpcodeTable& table);

}  // namespace qel
