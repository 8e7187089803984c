// Calls of external routines at run time: the external-function opcode (255) and
// the external-procedure opcode (254) in the procedure and FORTRAN forms. A
// procedure remembers its last call, so that the further outputs of one CALL with
// unchanged inputs and text cost no new call.
//
// Stack layouts (bottom to top):
//   255: function number, text index, input 1 .. input n, n + 1
//   254: text index, input 1 .. input n, n + 1, outputs m, procedure number, output k
// The text index is a StringPool index, 0 for no text; the result replaces the
// function number (255) or the text index (254).
#pragma once
#include "solver/eval/Interpreter.h"

namespace qel {

// Puts the two opcodes' handlers in the table.
void AddExternalCallHandlers(TOpcodeTable& table);

}  // namespace qel
