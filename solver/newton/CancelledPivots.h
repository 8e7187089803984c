// When a pivot counts as zero. Elimination subtracts multiples of rows from rows: a
// value it cancels to a small part of the largest value that position held on the
// way is the rounding of a row that the others make up (a block that is singular, or
// inconsistent), and no pivot. The test compares each value with its own history, so
// it does not depend on the units of the rows or columns: a regular block written in
// any units, or with coefficients of 1E-20, factorises, and a singular one whose
// values the rounding left at 1E-14 does not, whatever its size.
//
// Sizes are binary exponents (SizeExponent): a position holds the largest exponent of
// the values that formed it, its own at the start and each term subtracted from it
// (its value never exceeds four times that).
#pragma once
#include <cstdint>
#include "core/base/Types.h"
#include "solver/eval/Interpreter.h"

namespace qel {

// The size of a position that held nothing: far below any value's, and still so when
// two of them are added as the sizes of a product's factors.
inline constexpr int32_t NothingHeld = -30000;

// A value below 2^-CancelledBits of the largest its position held, about 1E-10 of
// it, is cancelled. A difference quotient of the Jacobian is good to about 1E-13 of
// its terms, so a dependent row is left well below that; a regular block, whatever
// the units of its rows and columns, cancels its pivots far less.
inline constexpr int32_t CancelledBits = 33;

// A value cancelled to below 2^-ResidueBits of what its position held is the residue
// of a cancellation: whatever it multiplies inherits the size it came from, so that
// its rounding, spread by elimination into places that held nothing larger, is seen
// as rounding there too. A value cancelled less counts at its own size (regular
// blocks cancel that much on the way, and their sizes must not grow with each step).
inline constexpr int32_t ResidueBits = 20;

inline int32_t SizeHeld(Extended value) { return value == 0 ? NothingHeld : SizeExponent(value); }

// The size a value counts at in the products it enters.
inline int32_t EffectiveSize(Extended value, int32_t held) {
    const int32_t own = SizeHeld(value);
    return own < held - ResidueBits ? held : own;
}

// The size held after a term of size termHeld (the sum of its factors' effective
// sizes; a quotient's divisor counts negative) was subtracted.
inline int32_t HeldAfter(int32_t held, int32_t termHeld) { return held > termHeld ? held : termHeld; }

inline bool Cancelled(Extended value, int32_t held) {
    return value == 0 || SizeExponent(value) < held - CancelledBits;
}

}  // namespace qel
