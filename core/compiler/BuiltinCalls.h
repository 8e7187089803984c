// Calls of the built-in functions at compile time. A call is compiled by rewriting
// it in the working text: its arguments are counted and checked, some get rewritten
// or added (unit texts turned into a factor, SUM and PRODUCT expanded into their
// terms, INTEGRAL registered with the integrator), and the name is replaced by the
// one character whose code is the function's opcode, which the conversion emits
// after the arguments. A sub-opcode becomes a new first argument. Positions are
// 1-based. The argument scanner, SUM and PRODUCT, CONVERT and INTEGRAL have files
// of their own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "core/functions/CodeLayout.h"
#include "core/model/ModelRecords.h"
#include "core/compiler/PostfixCompiler.h"

namespace qel {

// The call compiler of the built-in functions (the Builtin slot of CallCompilers).
bool CompileBuiltinCall(std::string& text, int32_t& position, TNameOperand& name);

// A built-in call being compiled, as the rewriters of table and lookup arguments see
// it; they may change the text between Open and Close and update Close.
struct TBuiltinCall {
    int32_t Function = 0;       // number in BuiltinFunctions
    int32_t NameStart = 0;      // position of the name's first character
    int32_t Open = 0;           // position of the "(" after the name
    int32_t Close = 0;          // position of the ")" that closes the call
    int32_t LastSeparator = 0;  // position of the last separator at the call's level
    int32_t Count = 0;          // number of arguments
};

// ---- Shared by the rewriters of built-in calls ----

// The 0-based index of the character at a 1-based position.
inline std::size_t CharIndex(int32_t position) { return static_cast<std::size_t>(position) - 1; }
// Where a character of the working text stands in the Equations window, for
// writing a name back in its case; the window search starts a little before it, so
// an estimate serves.
int32_t WindowPosition(int32_t start);
// The arguments of the call, each as [first, last) (0-based) between its "(" and ")".
std::vector<std::pair<std::size_t, std::size_t>> ArgumentSpans(const std::string& text, const TBuiltinCall& call);
// Puts arguments in place of everything between the call's "(" and ")".
void ReplaceArguments(std::string& text, TBuiltinCall& call, const std::string& arguments);

}  // namespace qel
