// The numerical kernel under both solvers: one equation's residual evaluated with
// its floating-point faults turned into messages, and a trial value kept inside a
// variable's bounds. The block's Jacobian is in Jacobian.h.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "core/model/ModelRecords.h"
#include "core/base/Types.h"
#include "solver/eval/FloatingPointFaults.h"

namespace qel {

// What computes an equation's residual (left minus right side); the interpreter's
// EvaluateEquation unless a test installs a stand-in.
using TResidualFunction = Extended (*)(TEquationRecord* equation, int32_t routine);
extern TResidualFunction ResidualFunction;

// The equation's residual in solve mode. An invalid operation gives
// ErrFaultInvalidOperation, a division by zero ErrFaultDivisionByZero, an overflow
// ErrFaultOverflow, and the result is then 1.
Extended EvaluateResidual(TEquationRecord* equation);

// The error state as a sweep found it, put back before the sweep runs again.
class TErrorStateMark {
public:
    TErrorStateMark();
    void Rewind() const;

private:
    int32_t code_;
    std::string text_;
    std::array<std::string, 5> params_;
    TEquationRecord* errorEquation_;
    TEquationRecord* lastEquation_;
};

// The residuals of equations as they were before a sweep, put back before it runs again.
// The sweep keeps each equation as it reaches it, so that a sweep without a fault
// reads no record a second time.
class TResidualsKept {
public:
    explicit TResidualsKept(int32_t expected);
    // Before the sweep's first evaluation of e.
    void Keep(TEquationRecord* e) { kept_.push_back({e, e->Residual, e->RawResidual}); }
    // Every equation kept gets the values it was first kept with.
    void Restore() const;

private:
    struct TKept {
        TEquationRecord* Equation;
        Extended Residual;
        Extended RawResidual;
    };
    std::vector<TKept> kept_;
};

// Runs sweep, a series of evaluations through EvaluateResidual, with the fault test of
// each left to the end of the series: one test instead of one after every step of
// every equation. When a fault flag is raised by then, the error state and the
// residuals go back to what they were and replay, the same series with every
// evaluation testing its own steps, finds the equation and the message as it would
// have on its own. The caller's own flags are kept.
template <class Sweep, class Replay>
void SweepWithFaultTestAtEnd(const TResidualsKept& kept, Sweep&& sweep, Replay&& replay) {
    const TErrorStateMark mark;
    const TFloatingPointFaultScope faults;
    {
        const TFaultTestsDeferred deferred(true);
        sweep();
    }
    if (!faults.Fault()) return;
    ClearFloatingPointFaults();
    mark.Rewind();
    kept.Restore();
    replay();
}

// Bounds of CurrentModule's variable refreshed from the variables they are taken
// from; a value below the lower bound becomes lower + 1E-100, one above the upper
// bound upper - 1E-100 (clamped set). String variables are left alone.
void ClampToBounds(int32_t varIndex, Extended& value, bool& clamped);
// The same for the record itself, found already (a step of every entry of every
// Jacobian takes one).
void ClampToBounds(TVariableRecord& v, Extended& value, bool& clamped);

}  // namespace qel
