// The interpreter's handlers of the mathematical built-ins: they take the arguments
// (and sub-codes) from the evaluation stack, call the functions of BuiltinMath.h and
// BesselFunctions.h and leave the result in place. Real forms only; the complex forms
// and the refusals of complex mode are the interpreter's and the complex family's.
#pragma once
#include "solver/eval/Interpreter.h"

namespace qel {

// Puts the handlers of opcodes 200, 201, 225..233, 235..240 and 248 in the table. The
// mathematical members of the shared families 247 (ROUND .. STEP) and 249 (RANDOM)
// are run by the string functions' family handlers, which hold those opcodes.
void AddBuiltinMathHandlers(TOpcodeTable& table);

// The handlers themselves; the two family handlers refuse a sub-code that is not
// mathematical (ErrMissingOperator).
void RunBesselOpcode(TEvaluationFrame& frame, TTokenCode code);
void RunConvertOpcode(TEvaluationFrame& frame, TTokenCode code);
void RunSingleArgumentOpcode(TEvaluationFrame& frame, TTokenCode code);
void RunListOpcode(TEvaluationFrame& frame, TTokenCode code);
void RunOneArgumentFamilyOpcode(TEvaluationFrame& frame, TTokenCode code);
void RunUnitSystemOpcode(TEvaluationFrame& frame, TTokenCode code);
void RunTwoArgumentFamilyOpcode(TEvaluationFrame& frame, TTokenCode code);

}  // namespace qel
