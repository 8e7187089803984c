// Array subscripts at compile time: every subscript that can be evaluated while
// compiling is reduced to a plain integer (X[N+1] with N fixed to 2 becomes X[3]);
// a subscript naming a parameter or local of a FUNCTION or PROCEDURE waits for run
// time (the postfix conversion turns it into an ARRAYELMT call); where ranges are
// allowed X[1..3] stands for its elements. Also the integer bounds of SUM, PRODUCT
// and DUPLICATE and two small text helpers of the call compilers. Positions are
// 1-based.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

// Checks and reduces the subscripts of the name whose "[" is at position; position ends
// on the "]". Returns an error code (0 = none; ErrSubscriptNotSet marks a subscript
// that only run time can evaluate, left in place). nameSeen is set when a subscript
// holds a name.
int32_t CheckSubscript(std::string& text, int32_t& position, uint8_t& nameSeen);

// Evaluates the subscript term text[first..last]: integers, names of variables fixed
// at compile time, + - * / applied as in arithmetic. error: 0;
// ErrSubscriptNotSet for a routine's parameter or local (result 9999);
// ErrStringOperation for a string variable; ErrNotDefined for a name that is not
// defined (MessageParams[1] set); ErrBadSubscript for anything else (result 0).
int32_t EvaluateSubscript(const std::string& text, int32_t first, int32_t last, int32_t& error);

// The value of a bound of SUM, PRODUCT or DUPLICATE: integers, fixed variables (a
// routine's parameters inside a routine), parentheses, + - * and integer /, applied
// as in arithmetic. error: 0, ErrDivisionByZero, ErrBadLimit,
// ErrStringOperation or ErrSubscriptNotSet.
int32_t EvaluateIntegerText(const std::string& text, int32_t& error);
// EvaluateIntegerText for the command called name: the error goes to ErrorCode
// (ErrBadLimit names the command in %%1; ErrSubscriptNotSet is no error here) and the
// result is then -1.
int32_t EvaluateBound(const std::string& text, const std::string& name);
// Writes an evaluated bound into CurrentEquation's text in place of the bound's text
// (whole words, any case) and marks the statement not re-usable; a bound written as
// a single digit is left alone.
void WriteBoundValue(const std::string& boundText, int32_t value);

// The element names of the range name (holding ".." in its subscripts), the first
// subscript varying slowest: X[1..2,1..2] gives X[1,1], X[1,2], X[2,1], X[2,2]. An
// upper bound below the lower one gives no elements. error as for EvaluateSubscript,
// and ErrTooManyVariables beyond the variable limit of a module.
std::vector<std::string> ListRangeElements(const std::string& name, int32_t& error);
// From position, the first list separator outside parentheses, square brackets and
// quotes. found: position is left on it. Otherwise position is left on the ")" that
// closes the enclosing parenthesis, or one past the end of the text. Returns the
// parenthesis depth where the search stopped (0 at a separator, -1 at that ")").
int32_t FindArgumentEnd(const std::string& text, int32_t& position, bool& found);
// The position of the nearest delimiter (CharacterSets().Delimiters) before position; 0 when
// there is none.
int32_t FindNameStartBack(const std::string& text, int32_t position);

}  // namespace qel
