// The interpreter's handlers of the mathematical built-ins: they take the arguments
// (and sub-codes) from the evaluation stack, call the functions of BuiltinMath.h and
// BesselFunctions.h and leave the result in place. Real forms only; the complex forms
// and the refusals of complex mode are the interpreter's and the complex family's.
#pragma once
#include "solver/eval/Interpreter.h"

namespace qel {

// Installs the handlers of opcodes 200, 201, 225..233, 235..240, 248, and of the
// mathematical members of the shared families 247 (ROUND .. STEP) and 249 (RANDOM).
// A handler already installed for 247 or 249 is kept and receives the sub-codes that
// are not mathematical (strings, tables), so the families may install in any order as
// long as each keeps what it finds. Calling it again changes nothing.
void InstallBuiltinMathHandlers();

// The handlers themselves, for tables built by hand.
void RunBesselOpcode(TEvaluationFrame& frame, TTokenCode code);
void RunConvertOpcode(TEvaluationFrame& frame, TTokenCode code);
void RunSingleArgumentOpcode(TEvaluationFrame& frame, TTokenCode code);
void RunListOpcode(TEvaluationFrame& frame, TTokenCode code);
void RunOneArgumentFamilyOpcode(TEvaluationFrame& frame, TTokenCode code);
void RunUnitSystemOpcode(TEvaluationFrame& frame, TTokenCode code);
void RunTwoArgumentFamilyOpcode(TEvaluationFrame& frame, TTokenCode code);

}  // namespace qel
