// The argument scanner of the call compilers: counts the arguments of a call in the
// working text, follows array ranges (each element one argument), and can take a
// quoted literal out of the text. Positions are 1-based.
#pragma once
#include <cstdint>
#include <string>
#include "core/model/ModelRecords.h"

namespace qel {

// What ScanArguments found.
struct TArgumentScan {
    int32_t Count = 0;          // arguments, each element of an array range counted
    int32_t LastSeparator = 0;  // position of the last separator at the call's level (0: none)
    int32_t Close = 0;          // position of the ")" that closes the call
    // Extract mode: the StringPool index of the literal taken out, 0 when there was
    // none, -1 when the first argument is a string variable.
    int32_t LiteralIndex = 0;
};

// Scans the arguments of the call whose "(" is at open. extractLiteral: the first
// quoted literal is taken out of the text with the separator that belongs to it and
// pooled. record: an item per argument is appended (0; an array range gives 0 for
// its first element and -1 for each further one). Errors: ErrUnmatchedParentheses
// (unclosed call), ErrMissingQuoteMark (unclosed quote), ErrSyntax (a range inside a
// larger argument), and those of the range bounds.
TArgumentScan ScanArguments(std::string& text, int32_t open, bool extractLiteral, TCallRecord* record);

}  // namespace qel
