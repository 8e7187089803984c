// The numerical kernel under both solvers: one equation's residual evaluated with
// its floating-point faults turned into messages, a trial value kept inside a
// variable's bounds, and the finite-difference Jacobian of the current block.
#pragma once
#include <cstdint>
#include "core/model/ModelRecords.h"
#include "core/base/Types.h"

namespace qel {

// What computes an equation's residual (left minus right side); the interpreter's
// EvaluateEquation unless a test installs a stand-in.
using TResidualFunction = Extended (*)(TEquationRecord* equation, int32_t routine);
extern TResidualFunction ResidualFunction;

// The equation's residual in solve mode. An invalid operation gives ErrorCode 317,
// a division by zero 318, an overflow 319, and the result is then 1.
Extended EvaluateResidual(TEquationRecord* equation);
// Bounds of CurrentModule's variable refreshed from the variables they are taken
// from; a value below the lower bound becomes lower + 1E-100, one above the upper
// bound upper - 1E-100 (clamped set). String variables are left alone.
void ClampToBounds(int32_t varIndex, Extended& value, bool& clamped);
// d residual / d variable by a forward (else backward) difference against the
// equation's RawResidual; 1 when the variable cannot move either way.
Extended NumericalDerivative(int32_t varIndex, TEquationRecord* equation);
// Values of the current block's entries (BlockFirst..BlockLast of CurrentModule):
// the derivatives, 0 for fill-in entries; the progress dialog may redraw after each
// entry. Stops at the first error.
void ComputeJacobian();

}  // namespace qel
