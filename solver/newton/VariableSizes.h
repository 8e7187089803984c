// How large a variable is, for the solvers' steps and stop tests: relative to its
// own size, so that a model gives the same answer in any consistent units. Near 0 a
// value's own size says nothing, and the size its guess gives it (or, with a guess of
// 0, its bounds) takes over.
#pragma once
#include "core/base/Types.h"
#include "core/model/ModelRecords.h"

namespace qel {

// The size the variable's guess gives it: |guess|; with a guess of 0 the largest
// finite bound in magnitude; 1 when neither tells.
Extended GuessSize(const TVariableRecord& v);

// The variable's typical size: its value's magnitude, but at least its guess size.
Extended TypicalSize(const TVariableRecord& v);

// A residual is judged absolutely only where its terms vanish: below this fraction of
// the residual's size with every variable at its typical size, its own terms no
// longer set its scale (the floor of the residual's scale, Interpreter.h).
inline constexpr Extended VanishingFraction = 1E-10L;

// The floor of an equation's residual scale, given the residual's size with every
// variable at its typical size: that size itself for an equation without a scale of
// its own (x = 0: judged as a change of its variables against their sizes), the
// vanishing fraction of it for the rest.
Extended ResidualFloorFor(const TEquationRecord& e, Extended sizeAtTypicalValues);

// The forward-difference step of a derivative by the variable at value x: a relative
// 1E-5 of x, and 1E-5 of the guess size where x is below that.
Extended DifferenceStep(const TVariableRecord& v, Extended x);

}  // namespace qel
