// Calls of property functions, MODULEs, user FUNCTIONs and PROCEDUREs and external
// functions at compile time (the call compilers of the conversion after the
// built-ins). Each rewrites the call in the working text so that the conversion
// emits its opcode after its arguments, and records what the evaluator needs: a
// property object per property call, a call record per user or external call.
#pragma once
#include <cstdint>
#include <string>
#include "core/compiler/PostfixCompiler.h"

namespace qel {

// The external functions of the loaded libraries are offered a name before the
// property functions. EXT('abc'; x) becomes the call 255 with the arguments (number; index of abc; x; 2).
bool CompileExternalFunctionCall(std::string& text, int32_t& position, TNameOperand& name);
// ENTHALPY(Water;T=300;P=100) becomes the call 211 with (300; 100; 'Water') and a
// property object with the input kinds T and P.
bool CompilePropertyCall(std::string& text, int32_t& position, TNameOperand& name);
// A defined MODULE's name becomes the call 253.
bool CompileModuleCall(std::string& text, int32_t& position, TNameOperand& name);
// F(a;b) becomes a, b, 4, k, 4, 208 with a call record for routine k.
bool CompileUserFunctionCall(std::string& text, int32_t& position, TNameOperand& name);

}  // namespace qel
