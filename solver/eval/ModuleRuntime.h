// A MODULE evaluated as a function of its inputs at run time (the module-call
// opcode 253): the module is solved on its own for the inputs on the stack, and
// output k is the result. The last inputs and outputs are kept, so that the
// further outputs of one CALL, and calls with unchanged inputs, cost no new solve.
//
// Stack (bottom to top): input 1 .. input n, the output number k; the result
// replaces input 1. The module is the one the calling equation names.
#pragma once
#include "solver/eval/Interpreter.h"

namespace qel {

// Puts the opcode's handler in the table.
void AddModuleCallHandler(TOpcodeTable& table);

}  // namespace qel
