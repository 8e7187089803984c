// The pieces the CALL statement compilers share: the argument lists of a call, cut
// and expanded, and the generated equations that stand for a call's outputs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/compiler/StatementCompiler.h"
#include "core/model/ModelRecords.h"

namespace qel {

// The arguments of one side of a call, cut at list separators outside quotes,
// parentheses and square brackets. An empty text has none.
std::vector<std::string> SplitCallArguments(const std::string& text);
// The element names an argument stands for: its elements for an array range
// (X[1..2,1..3] gives six), else the argument itself. Range errors in ErrorCode.
std::vector<std::string> CallArgumentElements(const std::string& item);
// The arguments of one side, each range expanded into its elements.
std::vector<std::string> ExpandedCallArguments(const std::string& text);
// The arguments joined by list separators.
std::string JoinCallArguments(const std::vector<std::string>& items);
// The first ":" outside quotes, parentheses and square brackets; npos when none.
std::size_t FindOutputColon(const std::string& text);

// Compiles one equation the compiler wrote for a CALL (never solved alone while the
// text is read); the equation made, or nullptr when none was (ErrorCode tells why).
// The first one of a call takes over an IF waiting for its statement.
TEquationRecord* CompileGeneratedEquation(std::string statement, int32_t maxLen, const TStatementContext& context,
                                          bool first);

}  // namespace qel
