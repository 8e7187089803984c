// The step a block takes where its Jacobian is singular: a damped least-squares
// (Levenberg-Marquardt) correction, which moves the variables that the residuals
// depend on and leaves still those they do not, where a Newton step does not exist.
// It depends on the block alone (its equations, values and Jacobian), never on draws.
#pragma once
#include <vector>
#include "core/base/Types.h"
#include "core/model/ModelRecords.h"

namespace qel {

// Blocks larger than this take the perturbed restart instead (the solve is dense).
inline constexpr int32_t LeastSquaresBlockLimit = 400;

// With the Jacobian of CurrentModule's current block in its entries and each row's
// residual in its equation's RawResidual: step[BlockFirst..BlockLast] := the
// correction d of (J'J + mu diag(J'J)) d = J'F, the variables to move by -d. False
// when the block is too large or no residual depends on any variable.
bool LeastSquaresCorrection(const TModuleRecord* m, std::vector<Extended>& step);

}  // namespace qel
