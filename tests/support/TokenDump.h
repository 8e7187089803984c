// Test helper: an equation's postfix code as words, so tests can compare whole
// codes in tables ("a b c 8 5 7").
#pragma once
#include <string>
#include "core/model/ModelRecords.h"

namespace qel::test {

// Variables (of CurrentModule) by name, constants by value, string constants
// quoted, locals as "local<n>", named constants by name, operators and opcodes
// by number; the rarer operands by their kind (TABLERUN#, IMAG, DEG, RAD,
// label:<n>, OUTPUTS, END-OUTPUTS).
std::string DumpTokens(const TEquationRecord& equation);

}  // namespace qel::test
