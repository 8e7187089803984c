// What the statement compiler does after every statement: units written with an
// assignment go to its variable, and a statement that only sets a variable to a
// constant fixes the variable at compile time, so the solver never sees it.
#pragma once
#include <cstdint>
#include "core/base/Types.h"

namespace qel {

// After every statement, also after a failed one.
void ApplyConstantShortcut();
// Units from a comment on the statement's line, or from a named constant the
// variable is set to.
void TakeUnitsFromAssignment();
// Fixes variable index of CurrentModule to value (ErrIntegrationVariableFixed,
// ErrVariablePreviouslyDefined; the warning WarnComposedText with the text of
// ErrGuessOutsideBounds when the value lies outside the variable's bounds).
void FixVariableValue(int32_t index, Extended value);
// Gives the parameter or local at position of the routine being compiled its value
// at compile time.
void FixLocalValue(int32_t position, Extended value);

// The equation's block number once the compiler has settled it.
inline constexpr int32_t SettledBlockNumber = -32766;

}  // namespace qel
