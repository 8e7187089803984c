// Texts of string variables needed while an equation is compiled (substance
// names, lookup files and columns given through a "$" variable), and the mark of
// an equation whose compiled form depends on such a value.
#pragma once
#include <cstdint>
#include <string>
#include "core/model/ModelRecords.h"
#include "core/base/Types.h"

namespace qel {

// Puts "~" in front of the equation's text (once), so the next compile does not
// re-use its code.
void PrefixEquationTilde(TEquationRecord* equation);
// Number of the parameter or local of that name in the routine being compiled,
// 0 when none (state and value 0). A subscripted name whose value was not fixed
// at compile time sets ErrSubscriptNotSet.
int32_t FindRoutineParameter(const std::string& name, int32_t& state, Extended& value);
// The same lookup leaving the error state as it was: callers that only ask whether
// a name is a parameter get the error the lookup raised (0 for none) in raised.
int32_t FindRoutineParameterQuietly(const std::string& name, Extended& value, int32_t& raised);
// For a name ending in "$": the StringPool index the string variable holds now
// and its text. Other names come back unchanged with index 0.
void GetStringVariableText(const std::string& name, int32_t& index, std::string& text);

}  // namespace qel
