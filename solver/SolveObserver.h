// What a solve tells whoever runs it, and what it asks them. The solver reports its
// progress (block, iteration, largest residual and change), asks between two
// evaluations whether to stop, and in the end says how the solve ended; the
// calculation progress dialog, the headless runs and the tests each listen in their
// own way. The solver itself shows nothing and reads no window.
#pragma once
#include <cstdint>
#include "core/base/Types.h"

namespace qel {

struct TModuleRecord;
struct TEquationRecord;

// How a solve ended.
enum class TSolveTermination : uint8_t {
    Converged,       // every block within the stop criteria (or nothing left to solve)
    IterationLimit,  // a block took more iterations than the stop criteria allow
    TimeLimit,       // the calculation ran past the stop criteria's time
    Failed,          // an error: MessageId names it, Equation where it arose
    Cancelled,       // Escape, the Abort button or No to "continue?"
    Refused,         // the options cannot give a right answer: nothing was solved
};

struct TSolveSummary {
    TSolveTermination Termination = TSolveTermination::Converged;
    // The message id the solve ended with (ErrorCode): 0, a warning (negative), or the
    // failure's message.
    int32_t MessageId = 0;
    // The equation at fault (the module's LastEquation); nil when the message belongs
    // to no equation.
    const TEquationRecord* Equation = nullptr;
    const TModuleRecord* Module = nullptr;
    // The structural analysis refused the model (nothing was iterated).
    bool AnalysisFailed = false;
    // Newton iterations over all blocks of all attempts, and blocks solved.
    int32_t Iterations = 0;
    int32_t Blocks = 0;
    // Attempts: 1, plus one for every "continue?" answered OK.
    int32_t Attempts = 0;
    // Min/max: the model solves of the search and the best value of the objective
    // found (BlankValue when none).
    int32_t FunctionCalls = 0;
    Extended Objective = BlankValue;
    uint32_t ElapsedMs = 0;
    // Of ElapsedMs, the structural analysis (blocks and their order).
    uint32_t AnalysisMs = 0;
    // The relative residual of largest magnitude over the module's equations.
    Extended WorstResidual = 0;
    int32_t Run = 0;
    // A solve inside another (a MODULE called from an equation, a trial point of a
    // search, a perturbed solve of the uncertainty propagation).
    bool Nested = false;

    bool Converged() const { return Termination == TSolveTermination::Converged; }
    // The solve ended with an error (not a warning): its values are no solution.
    bool Failed() const { return MessageId > 0; }
    // Nothing was iterated: the options were refused or the structure was; a table's
    // runs or a search cannot go on from it.
    bool NothingIterated() const { return AnalysisFailed || Termination == TSolveTermination::Refused; }
};

// What the solver is doing now.
enum class TSolveEvent : uint8_t {
    Started,         // a solve begins (after its guesses and structure are ready)
    BlocksStarting,  // a range of blocks is about to be solved
    BlockStarted,    // a block's iteration begins (its first residuals are in)
    Step,            // the iteration moved on (a Jacobian entry, an integration step)
    NoBlocks,        // the module had no block to solve
    Objective,       // min/max: the objective at a trial point is known
};

struct TSolveProgress {
    TSolveEvent Event = TSolveEvent::Step;
    const TModuleRecord* Module = nullptr;
    int32_t Block = 0;
    int32_t Iteration = 0;
    Extended MaxResidual = 0;
    Extended MaxChange = 0;
    int32_t Run = 0;
    // The integration-variable loops are stepping (their variables are what to show).
    bool Integrating = false;
    // Started: a solve inside another.
    bool Nested = false;
    // Objective: the model solves so far and the best value of the objective.
    int32_t FunctionCalls = 0;
    Extended Objective = BlankValue;
};

class TSolveObserver {
public:
    virtual ~TSolveObserver() = default;
    virtual void Progress(const TSolveProgress& /*progress*/) {}
    // Asked between two evaluations, never inside one (where the evaluation's
    // floating-point faults are being watched): true stops the solve as cancelled. The
    // standard answer looks at the Escape key now and then and reports the program's
    // abort flag (set by Escape and by the progress dialog's Abort button).
    virtual bool AbortRequested();
    // After an attempt that ran out of iterations (its summary so far): true to take
    // the values reached as the guesses and go on. Never asked in an unattended run.
    virtual bool ContinueAfterNotConverged(const TSolveSummary& /*attempt*/) { return false; }
    // The solve has ended (also after an error or a cancel).
    virtual void Finished(const TSolveSummary& /*summary*/) {}
    // The linear solve ran short of memory: a display the observer keeps may go.
    virtual void MemoryShort() {}
};

// The observer of a solve that shows nothing and only answers the abort question.
TSolveObserver& HeadlessSolveObserver();

// The abort question as the solver asks it: on yes the error state becomes
// ErrCancelled with no equation at fault.
bool PollAbort(TSolveObserver& observer);

}  // namespace qel
