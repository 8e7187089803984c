// How large a variable is, for the solvers' steps and stop tests: relative to its
// own size, so that a model gives the same answer in any consistent units. Near 0 a
// value's own size says nothing, and the size its guess gives it (or, with a guess of
// 0, its bounds) takes over.
#pragma once
#include "core/base/Types.h"
#include "core/model/ModelRecords.h"

namespace qel {

// The size the variable's bounds give it: the largest finite bound in magnitude, 1
// when neither is.
Extended BoundsSize(const TVariableRecord& v);

// The size the variable's guess gives it: |guess|; with a guess of 0 its bounds'.
inline Extended GuessSize(const TVariableRecord& v) {
    const Extended g = v.Guess < 0 ? -v.Guess : v.Guess;
    return g != 0 && g < InfiniteValue ? g : BoundsSize(v);
}

// The variable's typical size: its value's magnitude, but at least its guess size.
// In line: every step of every variable is measured by it.
inline Extended TypicalSize(const TVariableRecord& v) {
    const Extended x = v.Value < 0 ? -v.Value : v.Value, g = GuessSize(v);
    return x < g ? g : x;
}

// A change of a value from `from` to `to` against the value's own size, for the rule
// that stops an iteration whose variables no longer move: a value that settles far
// below its guess (1E-7 from a guess of 1) must still move by a small part of itself
// before it counts as settled. 0 when the value stayed where it was.
inline Extended ChangeAgainstOwnSize(Extended from, Extended to) {
    const Extended change = to < from ? from - to : to - from;
    if (change == 0) return 0;
    const Extended a = from < 0 ? -from : from, b = to < 0 ? -to : to;
    return change / (a < b ? b : a);
}

// Below this part of its guess size a value is as good as 0: its own size says
// nothing there, and that part of the guess size stands in for it.
inline constexpr Extended NearZeroFraction = 1E-12L;

// The floor of an equation's residual scale, given the residual's size with every
// variable at its typical size. An equation without a scale of its own (nothing on one
// side and no sum: x = 0, x*y = 0) is judged against that size, as a change of its
// variables measured against their sizes. Every other equation is judged against its
// own scale (its side, or the terms of a sum) alone: a floor from the variables'
// guesses would pass residuals far larger than its terms where its values settle far
// below their guesses.
inline Extended ResidualFloorFor(const TEquationRecord& e, Extended sizeAtTypicalValues) {
    return e.ResidualScale == 0 ? sizeAtTypicalValues : 0;
}

// The forward-difference step of a derivative by the variable at value x: a relative
// 1E-5 of x, and 1E-5 of 1E-12 of the guess size where x is below that.
Extended DifferenceStep(const TVariableRecord& v, Extended x);

}  // namespace qel
