/*
 * Turns raised floating-point status flags into a single message number; reading leaves them
 * raised, and lowering them is a separate call.
 */
#include "solver/eval/FloatingPointFaults.h"

namespace qel {

int32_t FaultMessageForFlags(int flags) {
    if (flags & FE_INVALID) return ErrFaultInvalidOperation;
    if (flags & FE_DIVBYZERO) return ErrFaultDivisionByZero;
    if (flags & FE_OVERFLOW) return ErrFaultOverflow;
    return 0;
}

int32_t PendingFloatingPointFault() {
    return FaultMessageForFlags(std::fetestexcept(FloatingPointFaultFlags));
}

void ClearFloatingPointFaults() { std::feclearexcept(FloatingPointFaultFlags); }

// Starts false, so an evaluation outside any sweep tests its own steps.
bool FaultTestsDeferred = false;

}  // namespace qel
