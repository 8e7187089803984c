// Whether a Newton step is made of the rounding of its Jacobian. Each difference
// quotient is good only to its rounding (the entry's Rounding); the step's error from
// those roundings is about J^-1 (N |x|), N their sizes. Where that is as large as the
// step itself, the step says nothing: the block is singular to the accuracy its
// derivatives have, however its factorisation's pivots came out (a row that others
// make up but for the rounding of a weakly seen column, in any units).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>
#include "core/base/Types.h"
#include "core/model/ModelRecords.h"

namespace qel {

// x: the step by column from the block's first; solveAgain solves two right-hand
// sides with the same factors (each by row in, by column out; false when stopped).
// The column (a block position) whose change the rounding rules most, or 0 when none
// does.
int32_t StepRuledByRounding(const TModuleRecord* m, const std::vector<Extended>& x,
                            const std::function<bool(std::vector<Extended>&, std::vector<Extended>&)>& solveAgain);

// Whether the block's factors fix its values at all, asked where a step cannot tell
// (every residual exactly 0): the block is solved for a probe, a right side of each
// row's own size (its largest entry times its variable's size, taken from the Jacobian
// before it is factorised), and the solution measured against the variables' sizes.
// Beyond 2^CancelledBits, the share of a pivot's history below which it counts as
// cancelled, the factors are singular to their accuracy.
std::vector<Extended> SingularProbe(const TModuleRecord* m);
bool ProbeFindsSingular(const TModuleRecord* m, const std::vector<Extended>& solved);

}  // namespace qel
