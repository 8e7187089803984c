// When an iteration may stop, and when a finished solve is accepted. The three
// rules share the stop criteria (relative residual, variable change) but differ on
// purpose:
// - a block of Newton steps stops on a small residual, or on a small change once
//   three iterations have passed: the first steps from a poor guess can be short
//   while the residual is still large;
// - the single-unknown secant stops on a small residual where its next step is small
//   too, or on a small change
//   made without more than one halving (from the second step on): a step that had
//   to be halved again and again is short because it was cut, not because x settled;
// - after the whole solve every equation's residual is checked again against the
//   residual criterion alone, because a block may have stopped on the change rule.
#pragma once
#include <cstdint>
#include "core/base/Types.h"
#include "core/settings/Settings.h"

namespace qel {

// The changes a rule stops on are measured against each value's own size
// (ChangeAgainstOwnSize, VariableSizes.h): a value settling at 1E-7 from a guess of 1
// has not settled while it still moves by 1E-10. The size of a Newton step is
// measured against the variables' typical sizes, which near 0 come from the guesses.

// The Newton step just taken: the largest change of a variable relative to its
// typical size (before any pull-back), and the largest residual at the point reached
// against that at the point it started from, both measured on the start's scales.
struct TNewtonStepOutcome {
    Extended RelativeSize = 0;
    Extended ResidualRatio = 0;
};

// The block Newton iteration has converged. A small residual after a large step may
// be one the step made small without reaching the root (an ill-conditioned block, an
// equation whose terms are far larger than what it says about its variables), and
// counts only when the step that would follow is small.
bool BlockNewtonConverged(const TStopCriteria& stop, Extended maxResidual, Extended maxOwnChange,
                          const TNewtonStepOutcome& step, int32_t iteration);

// The secant iteration for one unknown has converged after step `step` (1-based)
// whose last point was reached after `halvings` tries (1: not halved). As for a
// block, a small residual counts only when the step that would follow (nextChange,
// against the value's own size) is small: an equation whose terms are far larger
// than what it says of its unknown (a difference of nearly equal terms) passes the
// residual criterion far from its root.
bool SecantConverged(const TStopCriteria& stop, int32_t step, Extended relativeChange, int32_t halvings,
                     Extended residual, Extended nextChange);

// A solved equation's residual passes the check after the solve.
bool ResidualWithinTolerance(const TStopCriteria& stop, Extended residual);

}  // namespace qel
