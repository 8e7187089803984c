// The numerical kernel under both solvers: one equation's residual evaluated with
// its floating-point faults turned into messages, and a trial value kept inside a
// variable's bounds. The block's Jacobian is in Jacobian.h.
#pragma once
#include <cstdint>
#include "core/model/ModelRecords.h"
#include "core/base/Types.h"

namespace qel {

// What computes an equation's residual (left minus right side); the interpreter's
// EvaluateEquation unless a test installs a stand-in.
using TResidualFunction = Extended (*)(TEquationRecord* equation, int32_t routine);
extern TResidualFunction ResidualFunction;

// The equation's residual in solve mode. An invalid operation gives
// ErrFaultInvalidOperation, a division by zero ErrFaultDivisionByZero, an overflow
// ErrFaultOverflow, and the result is then 1.
Extended EvaluateResidual(TEquationRecord* equation);
// Bounds of CurrentModule's variable refreshed from the variables they are taken
// from; a value below the lower bound becomes lower + 1E-100, one above the upper
// bound upper - 1E-100 (clamped set). String variables are left alone.
void ClampToBounds(int32_t varIndex, Extended& value, bool& clamped);

}  // namespace qel
