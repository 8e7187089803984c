// The block driver and the block Newton solver: after the structural analysis has
// cut CurrentModule's unknowns into blocks, each block is solved in its turn by a
// damped Newton iteration on its own variables (sparse Jacobian, pull-back of steps
// that make the largest residual grow, one random restart after a singular
// Jacobian), under the stop criteria it is given. It reports its progress and asks
// whether to stop only through the observer of the solve (solver/SolveModel.h runs
// it); it shows nothing itself.
#pragma once
#include <cstdint>
#include <utility>
#include <unordered_set>
#include <vector>
#include "core/model/ModelRecords.h"
#include "core/base/Types.h"
#include "core/errors/MessageIds.h"
#include "core/settings/Settings.h"
#include "solver/SolveObserver.h"
#include "solver/newton/FillForecast.h"
#include "solver/newton/MinimumDegreeOrder.h"

namespace qel {

// More unknowns than the structure can hold.
inline constexpr int32_t MaxBlockUnknowns = 10000;
// A step that makes the largest residual grow is pulled back at most this often.
inline constexpr int32_t MaxPullBacks = 15;
inline constexpr Extended PullBackFactor = 0.8L;
// The spread of the random restart after a singular Jacobian: +-10 % of each value.
inline constexpr Extended RestartSpread = 0.2L;

// What the solvers get from whoever runs them.
struct TSolveControl {
    // The stop criteria: iterations, relative residual, variable change, seconds.
    TStopCriteria Limits;
    // Hears the progress and answers whether to stop; null: the headless observer.
    TSolveObserver* Observer = nullptr;
    // The time limit counts from this tick (the calculation's start).
    uint32_t StartTick = 0;
    // The run of the Parametric table, for the progress it reports (0 outside).
    int32_t Run = 0;
    // Uncertainty propagation: the single-unknown pass takes fixed variables for
    // unknowns too, so that the equations that fix the measured variables stay.
    bool EveryVariableCounts = false;

    TSolveObserver& Watcher() const { return Observer ? *Observer : HeadlessSolveObserver(); }
    // True once the calculation has run longer than the time limit.
    bool TimeExceeded() const;
};

class TBlockSolve;

// One run of the block driver over the blocks of CurrentModule.
class TBlockSolve {
public:
    explicit TBlockSolve(const TSolveControl& control);

    // Solves all blocks in their order; results stay in the variables and ErrorCode
    // tells the outcome (ErrNotConverged: the caller may ask whether to go on).
    void Run();
    // Solves the blocks numbered first..last, in block order.
    void SolveBlockRange(int32_t firstBlock, int32_t lastBlock);
    // Newton iteration of one block; its rows are BlockFirst..BlockLast.
    void SolveBlockNewton(int32_t block);
    // Evaluates every equation of the current block; MaxResidual gets the relative
    // residual of largest magnitude. With load, the residuals also go into StepVector.
    void EvaluateBlockResiduals(bool load);

    // The observer's abort question, asked between evaluations; true (and
    // ErrCancelled) when the solve is to stop.
    bool PollAbort() { return qel::PollAbort(Observer()); }
    bool AbortPending() { return Observer().AbortRequested(); }
    bool TimeExceeded() const { return control_.TimeExceeded(); }
    // The iteration moved on (a Jacobian entry, an integration step).
    void Step() { Report(TSolveEvent::Step); }
    // Set while the integration loops step through their variables.
    void SetIntegrating(bool on) { integrating_ = on; }
    TSolveObserver& Observer() const { return control_.Watcher(); }
    const TSolveControl& Control() const { return control_; }

    // The step vector (positions 1..NumSolve): the residuals of a block going into the
    // linear solve, the Newton correction coming out, and after a step the change
    // actually made to each variable.
    std::vector<Extended> StepVector;
    // The values of the block's entries before a Jacobian sweep, kept for a replay
    // after a fault; one buffer for the whole solve, so that the sweep of a large
    // block does not allocate and fill fresh memory every iteration.
    std::vector<Extended> KeptJacobianValues;
    // Rows found to be no sum worth differencing term by term: not split again in
    // the solve's later Jacobians (their code does not change during a solve).
    std::unordered_set<const TEquationRecord*> WholeRows;
    // The fill-reducing order of the last large block factorised in one.
    TKeptFillOrder FillOrder;
    TKeptSparseBlock SparseBlock;
    // The last linear solve had nothing to solve (every residual exactly 0) and a probe
    // of its factors found them singular to the accuracy of the derivatives: the point
    // holds the equations, but they do not fix the block's values there.
    bool SingularWhereStepZero = false;
    // Newton iterations, and blocks begun, so far.
    int32_t Iterations = 0;
    int32_t BlocksSolved = 0;

private:
    void Report(TSolveEvent event);
    bool EnsureStepVector(const TModuleRecord* m);
    bool MoveBlockVariables(TModuleRecord* m, Extended factor);
    void ApplyVariableStep(TModuleRecord* m, int32_t i, TVariableRecord* v, Extended saved);
    void RestartAfterSingularJacobian(TModuleRecord* m, int32_t restartsBefore);
    void WarnWhereSingular(TModuleRecord* m);
    void WarnSingular(TModuleRecord* m);
    void RandomRestart(TModuleRecord* m);
    void NewJacobian(TModuleRecord* m);
    // The Jacobian, with each row's record left as at the point itself.
    void ComputeJacobianAtThePoint(TModuleRecord* m);
    void SetResidualFloors(TModuleRecord* m);
    void BacktrackStep(TModuleRecord* m);
    Extended StepMerit(const TModuleRecord* m) const;
    void KeepStartScales(const TModuleRecord* m);
    bool RanAwayFromItsResidual(TModuleRecord* m) const;

    TSolveControl control_;
    // The driver hands the blocks to the integration loops.
    bool driverIntegrating_ = false;
    // The loops are stepping (what the progress shows).
    bool integrating_ = false;
    // The largest change of the last step relative to its variable's typical size.
    Extended maxRelativeChange_ = 0;
    // The largest change of the last step (after any pull-back) against the value's
    // own size, for the rule that stops on variables that no longer move.
    Extended maxOwnChange_ = 0;
    // Each row's relative residual, kept over a Jacobian.
    std::vector<Extended> rowResiduals_;
    // Each row's residual scale at the point a step starts from (set with the floors),
    // and the largest residual on those scales at the point the step reached.
    std::vector<Extended> meritScales_;
    Extended stepMerit_ = 0;
    // Each row's residual scale at the block's start, against which a row whose terms
    // grew far beyond it is judged too.
    std::vector<Extended> startScales_;
};

// Whether the equation's relative residual was evaluated (a failed or skipped
// evaluation leaves BlankValue).
bool ResidualEvaluated(const TEquationRecord& e);
// The relative residual of largest magnitude over the equations of the module whose
// residual was evaluated, 0 when none was (later equations win ties only when
// strictly larger).
Extended LargestResidualOf(const TModuleRecord& module);
// The same, BlankValue when no equation's residual was evaluated: what a report prints.
Extended WorstEvaluatedResidual(const TModuleRecord& module);
// MaxResidual of CurrentModule := LargestResidualOf it.
void FindLargestResidual();

}  // namespace qel
