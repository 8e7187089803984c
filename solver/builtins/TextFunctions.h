// Strings in equations at run time: CONCAT$, STRINGPOS, COPY$, STRINGVAL, STRING$,
// UPPERCASE$, LOWERCASE$, CONVERTTEMP (which shares COPY$'s opcode) and ERROR, which
// stops a calculation with the model's own message. A string is its StringPool index;
// results are pooled texts.
#pragma once
#include <cstdint>
#include <string>
#include "core/base/Types.h"
#include "core/model/CodeLayout.h"
#include "solver/eval/Interpreter.h"

namespace qel {

// The text of a pool index; "??" for an index outside the pool (no error).
std::string TextOfStringValue(Extended index);
// ERROR's message: the text with its first XXX, XXXF2, XXXE3, XXXA, XXXS ... replaced
// by the value in that form, at most 255 characters.
std::string ComposeErrorText(const std::string& text, Extended value);

// The table members of the shared families (NTABLEROWS, INTEGRALVALUE), installed by
// the table functions; unset, they are undefined functions.
extern TOpcodeHandler TableRowCountMember;
extern TOpcodeHandler IntegralValueMember;

// Installs ERROR and the families 247, 249 and 250; the mathematical members of 247
// and 249 go on to their own handlers.
void InstallTextFunctionHandlers();

}  // namespace qel
