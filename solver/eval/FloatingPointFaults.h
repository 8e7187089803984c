// Floating-point faults of a calculation. Nothing traps: an invalid operation, a
// division by zero or an overflow only raises a status flag, and the evaluator reads
// the flags to report the fault as a program message. Trapping is never enabled.
#pragma once
#include <cfenv>
#include <cstdint>
#include "core/errors/MessageIds.h"

namespace qel {

// The flags that count as faults; underflow and inexact results do not.
inline constexpr int FloatingPointFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// The message for a set of raised flags: an invalid operation first, then a division
// by zero, then an overflow; 0 when none of them is raised.
int32_t FaultMessageForFlags(int flags);
// The message of the fault flags raised now (0 for none); the flags stay as they are.
int32_t PendingFloatingPointFault();
// Lowers the three fault flags; the other flags stay.
void ClearFloatingPointFaults();

// Keeps the floating-point status flags as they are across work that is no part of
// the calculation: the key poll inside an evaluation runs the desktop's event loop,
// which may leave the invalid-operation flag raised, and the evaluation would then
// report a fault of its own that never happened.
class TFloatingPointFlagsKept {
public:
    TFloatingPointFlagsKept() { std::fegetexceptflag(&saved_, FE_ALL_EXCEPT); }
    ~TFloatingPointFlagsKept() { std::fesetexceptflag(&saved_, FE_ALL_EXCEPT); }
    TFloatingPointFlagsKept(const TFloatingPointFlagsKept&) = delete;
    TFloatingPointFlagsKept& operator=(const TFloatingPointFlagsKept&) = delete;

private:
    std::fexcept_t saved_{};
};

// Starts a calculation with the fault flags lowered and, when it ends, gives the
// caller its own fault flags back, so a fault is reported once, by the calculation
// that raised it, and a fault the caller had pending is neither lost nor blamed on it.
// Most calculations start and end with no flag raised: then it only tests them.
class TFloatingPointFaultScope {
public:
    TFloatingPointFaultScope() : callers_(std::fetestexcept(FloatingPointFaultFlags)) {
        if (callers_) std::feclearexcept(callers_);
    }
    ~TFloatingPointFaultScope() {
        const int raised = std::fetestexcept(FloatingPointFaultFlags);
        if (raised & ~callers_) std::feclearexcept(raised & ~callers_);
        if (callers_ & ~raised) std::feraiseexcept(callers_ & ~raised);
    }
    TFloatingPointFaultScope(const TFloatingPointFaultScope&) = delete;
    TFloatingPointFaultScope& operator=(const TFloatingPointFaultScope&) = delete;
    // The message of a fault raised since the scope began; 0 for none.
    int32_t Fault() const { return PendingFloatingPointFault(); }

private:
    int callers_;
};

// Whether the evaluation about to start leaves its fault test to the sweep of
// evaluations it belongs to (a block's residuals, a Jacobian row): testing the flags
// once per sweep instead of after every step of every equation. A sweep that ends
// with a flag raised is run again with the tests on, which finds the equation and the
// message exactly as an evaluation on its own does. Only the outermost evaluation
// defers: the statements of a routine it calls test their own steps, so a loop in a
// procedure never runs on with an infinity.
extern bool FaultTestsDeferred;

// Sets FaultTestsDeferred for its lifetime and restores it.
class TFaultTestsDeferred {
public:
    explicit TFaultTestsDeferred(bool deferred) : saved_(FaultTestsDeferred) { FaultTestsDeferred = deferred; }
    ~TFaultTestsDeferred() { FaultTestsDeferred = saved_; }
    TFaultTestsDeferred(const TFaultTestsDeferred&) = delete;
    TFaultTestsDeferred& operator=(const TFaultTestsDeferred&) = delete;

private:
    bool saved_;
};

}  // namespace qel
