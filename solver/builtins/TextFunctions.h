// Strings in equations at run time: CONCAT$, STRINGPOS, COPY$, STRINGVAL, STRING$,
// UPPERCASE$, LOWERCASE$, CONVERTTEMP (which shares COPY$'s opcode) and ERROR, which
// stops a calculation with the model's own message. A string is its StringPool index;
// results are pooled texts.
#pragma once
#include <cstdint>
#include <string>
#include "core/base/Types.h"
#include "solver/eval/Interpreter.h"

namespace qel {

// Sub-codes of the families these functions share.
inline constexpr int32_t SubStringVal = 6;
inline constexpr int32_t SubStringOf = 7;
inline constexpr int32_t SubLowerCase = 11;
inline constexpr int32_t SubUpperCase = 12;
inline constexpr int32_t SubTableRowCount = 13;
inline constexpr int32_t SubConcat = 1;
inline constexpr int32_t SubStringPos = 2;
inline constexpr int32_t SubIntegralValue = 3;
inline constexpr int32_t SubCopy = 1;
inline constexpr int32_t SubConvertTemp = 2;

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
