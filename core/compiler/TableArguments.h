// Table and lookup arguments of built-in calls at compile time: the table a LOOKUP,
// LOOKUPCOL, LOOKUPROW or INTERPOLATE call names becomes its number (0 the Lookup
// table, -1 the Parametric table, n a lookup file, loaded now; a string variable
// 10000 + its index for run time), a column named by a table known now becomes the
// quoted "#c" form, TABLEVALUE's column named by a variable becomes 9000 + its
// Parametric column, and INTEGRALVALUE's variable its number.
#pragma once
#include <string>
#include "core/compiler/BuiltinCalls.h"

namespace qel {

void CompileLookupCall(std::string& text, TBuiltinCall& call);
void CompileInterpolateCall(std::string& text, TBuiltinCall& call);
void CompileTableValueColumn(std::string& text, TBuiltinCall& call);
void CompileIntegralValueCall(std::string& text, TBuiltinCall& call);

}  // namespace qel
