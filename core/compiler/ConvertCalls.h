// CONVERT(units1, units2) and CONVERTTEMP(scale1, scale2, value) at compile time:
// unit and scale texts fixed when the statement is compiled become pool indices,
// and CONVERT's factor is worked out once when both units are known.
#pragma once
#include <string>
#include "core/compiler/BuiltinCalls.h"

namespace qel {

// CONVERT(A, B) becomes CONVERT(factor, A', B'): A' and B' the texts' pool indices
// + FixedTextOffset (or a string variable's name), the factor RuntimeConvertFactor
// when a text is known only at run time. ErrConvertArguments without two arguments.
void CompileConvertCall(std::string& text, TBuiltinCall& call);
// CONVERTTEMP: the two scales become pool indices as for CONVERT, in upper case; the
// value stays. ErrConvertTempArguments without three arguments.
void CompileConvertTempCall(std::string& text, TBuiltinCall& call);

}  // namespace qel
