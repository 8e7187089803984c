// The interpreter's complex forms: "*", "/", "^" and unary minus on pairs, the
// functions with a complex form (EXP .. ABS, ARCSIN, SINH .. TANH), the complex-only
// functions REAL .. CIS and POLARTORECT. Each levels the two stacks, pops its pairs
// and leaves one pair in place.
#pragma once
#include "solver/eval/Interpreter.h"

namespace qel {

// Puts the complex forms in complexTable and the handlers of opcodes 202 and 203 in
// table.
void AddComplexHandlers(TOpcodeTable& table, TOpcodeTable& complexTable);

}  // namespace qel
