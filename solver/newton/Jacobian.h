// The finite-difference Jacobian of the current block, entry by entry over the
// sparse structure that the structural analysis built.
#pragma once
#include <cstdint>
#include "core/model/ModelRecords.h"
#include "core/base/Types.h"

namespace qel {

class TBlockSolve;

// d residual / d variable by a forward (else backward) difference against the
// equation's RawResidual; 1 when the variable cannot move either way. rounding, when
// given, receives the size exponent of the quotient's rounding (CancelledPivots.h).
Extended NumericalDerivative(int32_t varIndex, TEquationRecord* equation, int32_t* rounding = nullptr);
// Values of the current block's entries (BlockFirst..BlockLast of CurrentModule):
// the derivatives, 0 for fill-in entries; the solve's observer hears of each entry.
// Stops at the first error.
void ComputeJacobian(TBlockSolve* solve = nullptr);

}  // namespace qel
