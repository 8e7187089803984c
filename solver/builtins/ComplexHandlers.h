// The interpreter's complex forms: "*", "/", "^" and unary minus on pairs, the
// functions with a complex form (EXP .. ABS, ARCSIN, SINH .. TANH), the complex-only
// functions REAL .. CIS and POLARTORECT. Each levels the two stacks, pops its pairs
// and leaves one pair in place.
#pragma once
#include "solver/eval/Interpreter.h"

namespace qel {

// Installs the complex table's handlers and the handlers of opcodes 202 and 203.
void InstallComplexHandlers();

}  // namespace qel
