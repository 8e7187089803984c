#include "solver/newton/BlockSolver.h"
#include "solver/newton/FailedBlock.h"
#include "solver/newton/StopRules.h"
#include "core/base/NumericHelpers.h"
#include "core/model/VariableTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageTable.h"
#include "core/text/DisplayNames.h"
#include "core/text/NameLists.h"
#include "core/base/Handles.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "platform/Platform.h"
#include "solver/integrals/IntegrationLoops.h"
#include "solver/newton/Jacobian.h"
#include "solver/newton/LeastSquaresStep.h"
#include "solver/newton/Residuals.h"
#include "solver/newton/RestartDraws.h"
#include "solver/newton/SparseLinear.h"
#include "solver/newton/StructuralAnalysis.h"
#include "solver/newton/VariableSizes.h"
#include "solver/eval/Interpreter.h"

namespace qel {

namespace {

constexpr int32_t kAllBlocksFrom = -1;
constexpr int32_t kAllBlocksTo = 32766;

// A row without equation or a column without variable: the structure does not fit
// the equations.
void ReportBlockInconsistent(TModuleRecord* m) {
    SetMessageParam(1, std::to_string(m->CurrentBlock));
    SetError(ErrBlockInconsistent);
    m->LastEquation = nullptr;
}

}  // namespace

bool TSolveControl::TimeExceeded() const {
    const uint32_t elapsedMs = platform::Ticks().TickCount() - StartTick;
    return static_cast<Extended>(elapsedMs) / 1000 > Limits.MaxElapsedTime;
}

TBlockSolve::TBlockSolve(const TSolveControl& control) : control_(control) {}

void TBlockSolve::Report(TSolveEvent event) {
    const TModuleRecord* m = CurrentModule;
    TSolveProgress p;
    p.Event = event;
    p.Module = m;
    if (m) {
        p.Block = m->CurrentBlock;
        p.Iteration = m->Iteration;
        p.MaxResidual = m->MaxResidual;
        p.MaxChange = m->MaxChange;
    }
    p.Run = control_.Run;
    p.Integrating = integrating_;
    Observer().Progress(p);
}

// The step vector must reach the block even when a caller solves blocks without the
// driver having sized it.
bool TBlockSolve::EnsureStepVector(const TModuleRecord* m) {
    const std::size_t needed = static_cast<std::size_t>(std::max<int32_t>(m->BlockLast, m->NumSolve)) + 1;
    if (StepVector.size() >= needed) return true;
    try {
        StepVector.resize(needed, 0);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return false;
    }
    return true;
}

// After a variable of position i moved from saved: the bounds apply, and the step
// vector keeps the change actually made.
void TBlockSolve::ApplyVariableStep(TModuleRecord* m, int32_t i, TVariableRecord* v, Extended saved) {
    bool clamped = false;
    ClampToBounds(*v, v->Value, clamped);
    const Extended change = std::fabs(v->Value - saved);
    StepVector[static_cast<std::size_t>(i)] = v->Value - saved;
    m->MaxChange = std::max(m->MaxChange, change);
    maxRelativeChange_ = std::max(maxRelativeChange_, change / TypicalSize(*v));
    maxOwnChange_ = std::max(maxOwnChange_, ChangeAgainstOwnSize(saved, v->Value));
}

// Every variable of the block moves by factor times its entry of the step vector;
// false (ErrBlockInconsistent) when a column has no variable.
bool TBlockSolve::MoveBlockVariables(TModuleRecord* m, Extended factor) {
    m->MaxChange = 0;
    maxRelativeChange_ = 0;
    maxOwnChange_ = 0;
    for (int32_t i = m->BlockFirst; i <= m->BlockLast; ++i) {
        const int32_t index = ColumnVariable(m, i);
        TVariableRecord* v = VariableAt(m, index);
        if (!v) {
            ReportBlockInconsistent(m);
            return false;
        }
        const Extended saved = v->Value;
        v->Value = saved - factor * StepVector[static_cast<std::size_t>(i)];
        ApplyVariableStep(m, i, v, saved);
    }
    return true;
}

// After a singular Jacobian: first the damped least-squares correction at the point
// itself, where there is one; the next time (a symmetric start keeps a deterministic
// step symmetric) the perturbed restart.
void TBlockSolve::RestartAfterSingularJacobian(TModuleRecord* m, int32_t restartsBefore) {
    ErrorCode = 0;
    if (restartsBefore == 0) {
        NewJacobian(m);
        if (ErrorCode <= 0 && LeastSquaresCorrection(m, StepVector)) return;
    }
    RandomRestart(m);  // it starts clear of the error met here
}

namespace {

// Newton steps that shrank by a steady factor to the end, where near a regular root
// each is about the square of the last: the root is one where the Jacobian is
// singular (a double root, a toggle position), and the point accepted by its residual
// may lie as far from it as the square root of that residual.
bool ConvergedLinearly(const std::vector<Extended>& steps) {
    const std::size_t n = steps.size();
    if (n < 5) return false;
    for (std::size_t k = n - 3; k < n; ++k) {
        const Extended ratio = steps[k] / steps[k - 1];
        if (!(ratio >= 0.2L && ratio <= 0.9L)) return false;
    }
    return true;
}

}  // namespace

// A block accepted after a singular Jacobian: is the Jacobian singular at the point
// accepted too? Then the root may be neither accurate nor unique, and a warning says
// so with the answer.
void TBlockSolve::WarnWhereSingular(TModuleRecord* m) {
    const TErrorStateMark mark;
    std::vector<Extended> saved(StepVector);
    for (int32_t row = m->BlockFirst; row <= m->BlockLast; ++row)
        if (const TEquationRecord* e = RowEquation(m, row)) StepVector[static_cast<std::size_t>(row)] = e->RawResidual;
    ComputeJacobianAtThePoint(m);
    if (ErrorCode <= 0) SolveLinearBlock(StepVector, this);
    const int32_t outcome = ErrorCode;
    const bool singular = outcome == ErrSingularEquation || outcome == ErrInconsistentSet;
    mark.Rewind();
    StepVector = std::move(saved);
    if (singular) WarnSingular(m);
}

void TBlockSolve::WarnSingular(TModuleRecord* m) {
    if (ErrorCode != 0) return;  // an earlier warning keeps its place
    std::vector<std::string> names;
    for (int32_t i = m->BlockFirst; i <= m->BlockLast; ++i)
        if (const TVariableRecord* v = VariableAt(m, ColumnVariable(m, i))) names.push_back(VariableDisplayName(v->Name));
    SetMessageParam(1, std::to_string(m->CurrentBlock));
    // The names that fit the message whole, the rest counted.
    SetMessageParam(2, "");
    const std::size_t fixed = LoadMessageText(MsgSingularAtSolution).size();
    SetMessageParam(2, ShortNameList(names, std::min(MessageParamMax, ShortStringMax - std::min(fixed, ShortStringMax))));
    MessageText = LoadMessageText(MsgSingularAtSolution);
    ErrorCode = WarnComposed;
    ErrorEquation = nullptr;
}

// After a singular Jacobian: every value moves by up to 10 %, by a
// draw of its own name, and the Newton correction is computed afresh there.
void TBlockSolve::RandomRestart(TModuleRecord* m) {
    ErrorCode = 0;
    for (int32_t i = m->BlockFirst; i <= m->BlockLast; ++i) {
        const int32_t index = ColumnVariable(m, i);
        TVariableRecord* v = VariableAt(m, index);
        if (!v) continue;
        const Extended saved = v->Value;
        v->Value = saved * (1 + (RestartDraw(v->UpperName, 1) - 0.5L) * RestartSpread);
        ApplyVariableStep(m, i, v, saved);
    }
    EvaluateBlockResiduals(true);
    if (ErrorCode <= 0) NewJacobian(m);
    if (ErrorCode <= 0) SolveLinearBlock(StepVector, this);
}

// The Jacobian's evaluations leave each row's relative residual as at its last
// perturbed point (its scale stays the point's); the rows get back what they had at
// the point itself, then their floors.
void TBlockSolve::NewJacobian(TModuleRecord* m) {
    ComputeJacobianAtThePoint(m);
    if (ErrorCode <= 0) SetResidualFloors(m);
}

void TBlockSolve::ComputeJacobianAtThePoint(TModuleRecord* m) {
    rowResiduals_.clear();
    for (int32_t row = m->BlockFirst; row <= m->BlockLast; ++row)
        if (const TEquationRecord* e = RowEquation(m, row)) rowResiduals_.push_back(e->Residual);
    ComputeJacobian(this);
    std::size_t k = 0;
    for (int32_t row = m->BlockFirst; row <= m->BlockLast && k < rowResiduals_.size(); ++row)
        if (TEquationRecord* e = RowEquation(m, row)) e->Residual = rowResiduals_[k++];
}

// A row without a scale of its own whose one side is 0 because an unknown of the block
// stands exactly at 0 (Ka*HA = H*A at HA = 0, where a step from guesses of 0 lands) has
// something on that side: it is judged against its other side, where a floor from the
// unknowns' typical sizes would pass a residual as large as the whole of that side.
// A side that is 0 by itself (x*y = 0, or a product of values fixed outside the block)
// keeps the floor.
namespace {
void JudgeRowAgainstItsOtherSide(const TModuleRecord* m, int32_t row, TEquationRecord* e) {
    if (e->ResidualScale != 0 || e->RawResidual == 0 || !(std::fabs(e->RawResidual) < BlankValue)) return;
    const std::vector<TIncidenceEntry>& E = IncidenceEntries(m);
    for (int32_t h = m->RowHeads[static_cast<std::size_t>(row)]; h; h = E[static_cast<std::size_t>(h)].NextInRow) {
        const TIncidenceEntry& entry = E[static_cast<std::size_t>(h)];
        if (entry.VarIndex < 1 || entry.Column < m->BlockFirst || entry.Column > m->BlockLast) continue;
        const TVariableRecord* v = VariableAt(m, entry.VarIndex);
        if (v && v->Value == 0) {
            e->Residual = e->RawResidual > 0 ? 1 : -1;
            return;
        }
    }
}
}  // namespace

// A row without a scale of its own (x = 0, x*y = 0) is judged against its size when
// every variable of the row stands at its typical size: the Jacobian's entries times
// those sizes (ResidualFloorFor), as a change of its variables against their sizes.
// The scales reached are those of the point the next step starts from (meritScales_).
void TBlockSolve::SetResidualFloors(TModuleRecord* m) {
    const std::vector<TIncidenceEntry>& E = IncidenceEntries(m);
    m->MaxResidual = 0;
    meritScales_.clear();
    for (int32_t row = m->BlockFirst; row <= m->BlockLast; ++row) {
        TEquationRecord* e = RowEquation(m, row);
        if (!e) continue;
        // Only a row without a scale of its own takes its floor from this size.
        Extended size = 0;
        if (e->ResidualScale == 0)
            for (int32_t h = m->RowHeads[static_cast<std::size_t>(row)]; h; h = E[static_cast<std::size_t>(h)].NextInRow) {
                const TIncidenceEntry& entry = E[static_cast<std::size_t>(h)];
                if (const TVariableRecord* v = entry.VarIndex >= 1 ? VariableAt(m, entry.VarIndex) : nullptr)
                    size += std::fabs(entry.Value) * TypicalSize(*v);
            }
        const Extended before = EffectiveResidualScale(e->ResidualScale, e->ResidualFloor);
        e->ResidualFloor = ResidualFloorFor(*e, size);
        const Extended after = EffectiveResidualScale(e->ResidualScale, e->ResidualFloor);
        if (after != before) e->Residual = e->RawResidual / after;
        JudgeRowAgainstItsOtherSide(m, row, e);
        if (std::fabs(e->Residual) > std::fabs(m->MaxResidual)) m->MaxResidual = e->Residual;
        meritScales_.push_back(after);
    }
}

// The largest residual of the block at the point reached, divided by the scales of
// the point the step started from: points are compared by one measure, where each
// point's own scales (the sizes of its terms) would move with it.
Extended TBlockSolve::StepMerit(const TModuleRecord* m) const {
    Extended largest = 0;
    std::size_t k = 0;
    for (int32_t row = m->BlockFirst; row <= m->BlockLast && k < meritScales_.size(); ++row)
        if (const TEquationRecord* e = RowEquation(m, row))
            largest = std::max(largest, std::fabs(e->RawResidual / meritScales_[k++]));
    return largest;
}

// A step that made the largest residual grow is pulled back by 0.8 of the change last
// made, so the points lie at 1, 0.2, 0.84, 0.328, ... of the Newton step. Afterwards
// the step vector holds the residuals at the point reached.
void TBlockSolve::BacktrackStep(TModuleRecord* m) {
    m->PreviousResidual = std::fabs(m->MaxResidual);
    EvaluateBlockResiduals(false);
    stepMerit_ = StepMerit(m);
    int32_t tries = 1;
    if (control_.Limits.MaxRelResidual < m->PreviousResidual) {
        while (stepMerit_ > m->PreviousResidual && ErrorCode <= 0 && tries <= MaxPullBacks && !AbortPending()) {
            if (!MoveBlockVariables(m, PullBackFactor)) return;
            ++tries;
            EvaluateBlockResiduals(false);
            stepMerit_ = StepMerit(m);
        }
    }
    if (ErrorCode > 0) return;
    for (int32_t row = m->BlockFirst; row <= m->BlockLast; ++row)
        if (const TEquationRecord* e = RowEquation(m, row)) StepVector[static_cast<std::size_t>(row)] = e->RawResidual;
}

void TBlockSolve::EvaluateBlockResiduals(bool load) {
    TModuleRecord* m = CurrentModule;
    if (!m) return;
    m->MaxResidual = 0;
    if (!EnsureStepVector(m)) return;
    TResidualsKept kept(m->BlockLast - m->BlockFirst + 1);
    const auto sweep = [&] {
        m->MaxResidual = 0;
        int32_t position = m->BlockFirst;
        for (int32_t row = m->BlockFirst; row <= m->BlockLast; ++row) {
            TEquationRecord* e = RowEquation(m, row);
            if (!e) {
                ReportBlockInconsistent(m);
                return;
            }
            kept.Keep(e);
            e->RawResidual = EvaluateResidual(e);
            if (ErrorCode > 0) return;
            JudgeRowAgainstItsOtherSide(m, row, e);
            if (std::fabs(e->Residual) > std::fabs(m->MaxResidual)) m->MaxResidual = e->Residual;
            if (load) StepVector[static_cast<std::size_t>(position++)] = e->RawResidual;
        }
    };
    SweepWithFaultTestAtEnd(kept, sweep, sweep);
}

// A row whose scale grew this many times over its start's: its terms ran away.
constexpr Extended kRunawayGrowth = 1024;

void TBlockSolve::KeepStartScales(const TModuleRecord* m) {
    startScales_.assign(static_cast<std::size_t>(m->BlockLast - m->BlockFirst + 1), 0);
    for (int32_t row = m->BlockFirst; row <= m->BlockLast; ++row)
        if (const TEquationRecord* e = RowEquation(m, row))
            startScales_[static_cast<std::size_t>(row - m->BlockFirst)] =
                std::fabs(EffectiveResidualScale(e->ResidualScale, e->ResidualFloor));
}

// A block whose values ran far from where they started may meet its residuals only
// against the terms the run-away made: a system with no solution, whose residuals
// cannot fall below its inconsistency, does so as its values grow without bound.
// Such a row counts as met only when its residual is within the tolerance of its
// scale at the start too; a regular block gets there in another step or two.
bool TBlockSolve::RanAwayFromItsResidual(TModuleRecord* m) const {
    if (startScales_.size() != static_cast<std::size_t>(m->BlockLast - m->BlockFirst + 1)) return false;
    for (int32_t row = m->BlockFirst; row <= m->BlockLast; ++row) {
        const TEquationRecord* e = RowEquation(m, row);
        const Extended start = startScales_[static_cast<std::size_t>(row - m->BlockFirst)];
        if (!e || !(start > 0)) continue;
        const Extended now = std::fabs(EffectiveResidualScale(e->ResidualScale, e->ResidualFloor));
        if (now > kRunawayGrowth * start && !ResidualWithinTolerance(control_.Limits, e->RawResidual / start))
            return true;
    }
    return false;
}

void TBlockSolve::SolveBlockNewton(int32_t block) {
    TModuleRecord* m = CurrentModule;
    if (!m || !HasIncidenceLists(m) || !EnsureStepVector(m)) return;
    bool converged = false;
    m->Iteration = 0;
    // Set before the first evaluation, so that a message about this block names it.
    m->CurrentBlock = block;
    // Floors of an earlier solve say nothing of this one.
    for (int32_t row = m->BlockFirst; row <= m->BlockLast; ++row)
        if (TEquationRecord* e = RowEquation(m, row)) e->ResidualFloor = 0;
    // Counted once begun, so that a block that fails at its first evaluation is one.
    ++BlocksSolved;
    EvaluateBlockResiduals(true);
    if (const int32_t failure = DescribableError()) DescribeFailedBlock(*m, failure);
    if (ErrorCode > 0) return;
    KeepStartScales(m);
    m->MaxChange = 0;
    maxRelativeChange_ = 0;
    maxOwnChange_ = 0;
    int32_t restarts = 0;
    std::vector<Extended> newtonSteps;
    Report(TSolveEvent::BlockStarted);

    const TStopCriteria& limits = control_.Limits;
    bool timeUp = false;
    bool aborted = false;
    do {
        ++m->Iteration;
        ++Iterations;
        NewJacobian(m);
        if (ErrorCode <= 0) SolveLinearBlock(StepVector, this);
        if (ErrorCode == ErrSingularEquation && restarts < 2) {
            ++m->Iteration;
            RestartAfterSingularJacobian(m, restarts++);
        }
        if (ErrorCode <= 0) MoveBlockVariables(m, 1);
        const Extended newtonStep = maxRelativeChange_;
        newtonSteps.push_back(newtonStep);
        if (ErrorCode <= 0) BacktrackStep(m);
        if (ErrorCode <= 0) {
            const TNewtonStepOutcome step{newtonStep, m->PreviousResidual > 0 ? stepMerit_ / m->PreviousResidual : 0};
            converged = BlockNewtonConverged(limits, m->MaxResidual, maxOwnChange_, step, m->Iteration) &&
                        !RanAwayFromItsResidual(m);
        }
        timeUp = control_.TimeExceeded();
        aborted = ErrorCode <= 0 && AbortPending();
    } while (!aborted && ErrorCode <= 0 && m->Iteration <= limits.MaxIterations && !converged && !timeUp);

    if (converged) {
        SolutionAvailable = 1;
        // Steps that shrink while a bound holds a variable stop by their size alone,
        // with the residuals left outside the tolerance: that block is constrained,
        // which the check after the solve reports, not singular.
        const bool residualsPassed = std::fabs(m->MaxResidual) < limits.MaxRelResidual;
        if (residualsPassed && ConvergedLinearly(newtonSteps)) WarnSingular(m);
        else if (restarts > 0) WarnWhereSingular(m);
        else if (SingularWhereStepZero) WarnSingular(m);
        return;
    }
    SolutionAvailable = 0;
    ValuesComputed = 1;
    // An error or an abort that ended the iteration is the outcome; only a plain
    // failure to converge may become the question whether to go on.
    if (aborted) return;
    if (ErrorCode <= 0) {
        if (m->Iteration > limits.MaxIterations)
            SetError(ErrNotConverged);
        else if (timeUp)
            SetError(ErrTimeExceeded);
        else
            SetError(ErrSolutionDiverged);
    }
    // The message names the block whose equations failed, whatever failed in it (an
    // evaluation error as much as a failure to converge).
    if (const int32_t outcome = DescribableError()) DescribeFailedBlock(*m, outcome);
}

void TBlockSolve::SolveBlockRange(int32_t firstBlock, int32_t lastBlock) {
    TModuleRecord* m = CurrentModule;
    if (!m) return;
    Report(TSolveEvent::BlocksStarting);
    const int32_t count = std::min<int32_t>(m->BlockCount, static_cast<int32_t>(m->BlockEnds.size()) - 1);
    int32_t offset = 0;
    for (int32_t b = 1; b <= count; ++b) {
        m->BlockSize = m->BlockEnds[static_cast<std::size_t>(b)] - offset;
        m->BlockFirst = static_cast<int16_t>(b == 1 ? 1 : m->BlockEnds[static_cast<std::size_t>(b - 1)] + 1);
        m->BlockLast = m->BlockEnds[static_cast<std::size_t>(b)];
        if (firstBlock <= b && b <= lastBlock) {
            SolveBlockNewton(b);
            if (ErrorCode > 0 || AbortPending()) break;
        }
        offset += m->BlockSize;
    }
    if (m->BlockCount == 0) {
        m->Iteration = 1;
        m->MaxResidual = 0;
        m->MaxChange = 0;
        if (!driverIntegrating_) Report(TSolveEvent::NoBlocks);
    }
}

void TBlockSolve::Run() {
    ErrorEquation = nullptr;
    TModuleRecord* m = CurrentModule;
    if (!m) return;
    if (m->NumSolve > MaxBlockUnknowns) {
        SetError(ErrTooManyEquations);
        return;
    }
    if (TakeSimulatedAllocationFailure()) {
        ReportOutOfMemory();
        return;
    }
    try {
        StepVector.assign(static_cast<std::size_t>(std::max<int32_t>(m->NumSolve, 0)) + 1, 0);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return;
    }

    if (m->NumIntegrals == 0) {
        integrating_ = false;
        driverIntegrating_ = false;
        SolveBlockRange(kAllBlocksFrom, kAllBlocksTo);
    } else {
        driverIntegrating_ = true;
        // The integration loops solve the blocks for each step.
        RunIntegrationLoops(*this);
    }
    // An Abort click ends the iteration without a message of its own; it must not
    // pass for a solution.
    if (ErrorCode <= 0) PollAbort();
    StepVector.clear();
    StepVector.shrink_to_fit();
}

bool ResidualEvaluated(const TEquationRecord& e) { return std::fabs(e.Residual) < BlankValue; }

Extended LargestResidualOf(const TModuleRecord& module) {
    Extended largest = 0;
    for (const TEquationRecord* e = module.FirstEquation; e; e = e->Next)
        if (ResidualEvaluated(*e) && std::fabs(e->Residual) > std::fabs(largest)) largest = e->Residual;
    return largest;
}

Extended WorstEvaluatedResidual(const TModuleRecord& module) {
    bool any = false;
    for (const TEquationRecord* e = module.FirstEquation; e && !any; e = e->Next) any = ResidualEvaluated(*e);
    return any ? LargestResidualOf(module) : BlankValue;
}

void FindLargestResidual() {
    if (CurrentModule) CurrentModule->MaxResidual = LargestResidualOf(*CurrentModule);
}

}  // namespace qel
