// Strings in equations at run time: CONCAT$, STRINGPOS, COPY$, STRINGVAL, STRING$,
// UPPERCASE$, LOWERCASE$, CONVERTTEMP (which shares COPY$'s opcode) and ERROR, which
// stops a calculation with the model's own message. A string is its StringPool index;
// results are pooled texts.
#pragma once
#include <cstdint>
#include <string>
#include "core/base/Types.h"
#include "core/functions/CodeLayout.h"
#include "solver/eval/Interpreter.h"

namespace qel {

// The text of a pool index; "??" for an index outside the pool (no error).
std::string TextOfStringValue(Extended index);
// ERROR's message: the text with its first XXX, XXXF2, XXXE3, XXXA, XXXS ... replaced
// by the value in that form, at most 255 characters.
std::string ComposeErrorText(const std::string& text, Extended value);

// Puts ERROR and the families 247, 249 and 250 in the table; the mathematical members
// of 247 and 249 go on to their own handlers, NTABLEROWS and INTEGRALVALUE to the
// table functions'.
void AddTextFunctionHandlers(TOpcodeTable& table);

}  // namespace qel
