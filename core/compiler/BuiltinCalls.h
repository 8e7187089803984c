// Calls of the built-in functions at compile time. A call is compiled by rewriting
// it in the working text: its arguments are counted and checked, some get rewritten
// or added (unit texts turned into a factor, SUM and PRODUCT expanded into their
// terms, INTEGRAL registered with the integrator), and the name is replaced by the
// one character whose code is the function's opcode, which the conversion emits
// after the arguments. A sub-opcode becomes a new first argument. Also the argument
// scanner shared with the other call compilers. Positions are 1-based.
#pragma once
#include <cstdint>
#include <string>
#include "core/model/ModelRecords.h"
#include "core/compiler/PostfixCompiler.h"

namespace qel {

// Rewritten argument forms.
inline constexpr int32_t FixedTextOffset = 20000;     // a text fixed at compile time: pool index + this
inline constexpr int32_t StringVariableOffset = 10000;  // a string variable given by its index + this
inline constexpr int32_t RuntimeConvertFactor = 9999;  // a CONVERT factor only run time can compute
// The step argument added to an INTEGRAL given its limits but no step.
inline constexpr int32_t IntegralDefaultStepMark = 999;
// No SUM or PRODUCT expands into more terms than this.
inline constexpr int32_t MaxExpansionTerms = 100000;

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
// its first element and -1 for each further one). Errors: 1 (unclosed call), 162
// (unclosed quote), 3 (a range inside a larger argument), and those of the range
// bounds.
TArgumentScan ScanArguments(std::string& text, int32_t open, bool extractLiteral, TCallRecord* record);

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
using TBuiltinArgumentRewriter = void (*)(std::string& text, TBuiltinCall& call);
// Installed by the table code; unset, the arguments stay as written.
struct TTableArgumentRewriters {
    TBuiltinArgumentRewriter Interpolate = nullptr;       // INTERPOLATE family, DIFFERENTIATE
    TBuiltinArgumentRewriter Lookup = nullptr;            // LOOKUP, LOOKUP$, LOOKUPCOL, LOOKUPROW, LOOKUP$ROW
    TBuiltinArgumentRewriter IntegralValue = nullptr;     // INTEGRALVALUE
    TBuiltinArgumentRewriter TableValueColumn = nullptr;  // TABLEVALUE
};
extern TTableArgumentRewriters TableArgumentRewriters;

// Whether the upper-case name is the loop index of a DUPLICATE being compiled; the
// DUPLICATE code installs it. Unset: no DUPLICATE is open.
using TDuplicateIndexQuery = bool (*)(const std::string& upperName);
extern TDuplicateIndexQuery DuplicateIndexInUse;

// SUM (op "+") or PRODUCT (op "*") with an index, SUM(X[i],i=1,3): the terms are
// queued for the conversion and the working text ends at the call's "(" with the
// splice mark. Error 233 when the call has not the indexed form.
void ExpandSumProduct(std::string& text, const TNameOperand& name, char op);

// Installs the subscript checker, the range emitters, the ARRAYELMT rewriter, the
// built-in call compiler and the disposal of INTEGRAL references.
void InstallCompilerCallHandlers();

}  // namespace qel
