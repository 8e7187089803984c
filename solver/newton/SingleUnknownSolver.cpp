#include "solver/newton/SingleUnknownSolver.h"
#include "solver/newton/StopRules.h"
#include "solver/newton/FailedBlock.h"
#include "core/units/UnitInference.h"
#include "core/model/VariableTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <functional>
#include <queue>
#include <string>
#include <vector>
#include "core/compiler/CompileContext.h"
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/model/Guesses.h"
#include "core/model/ModelStore.h"
#include "core/base/NumericHelpers.h"
#include "core/units/PropertyUnits.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/text/StringPool.h"
#include "solver/newton/Residuals.h"
#include "solver/newton/RestartDraws.h"
#include "solver/newton/SparseLinear.h"
#include "solver/newton/StructuralAnalysis.h"
#include "solver/newton/VariableSizes.h"
#include "solver/eval/Interpreter.h"

namespace qel {

namespace {

constexpr int32_t kIntegrationVariablePos = -3;
constexpr int32_t kMaxHalvings = 20;
// Factors of 1000 out or in from a guess whose residual does not respond to a step:
// enough to cross the whole number range (1E-4932 to 1E4932).
constexpr int32_t kMaxFlatResidualTries = 3300;
// Steps the secant goes on taking after its change rule, while its residual misses.
constexpr int32_t kPolishingSteps = 6;
// The block solver's "diverged": retried from random starts like 23.

// Uniform in [0, 1) from the program's generator.

bool IsIntegrationVariable(const TModuleRecord* m, int32_t index) {
    const int32_t count = std::clamp<int32_t>(m->NumIntegrals, 0, static_cast<int32_t>(m->Integrals.size()));
    for (int32_t i = 0; i < count; ++i)
        if (m->Integrals[static_cast<std::size_t>(i)].Variable == index) return true;
    return false;
}

// A FUNCTION or PROCEDURE that reads main-program variables through $COMMON hides
// unknowns from the token scan.
bool CallsCommonReader(const TEquationRecord* e) {
    for (const TCallRecord* call = e->CallRecords; call; call = call->Next) {
        const int32_t k = call->Kind;
        if (k < 1 || k > RoutineTableSize) continue;
        if (const TRoutineRecord* r = RoutineTable[static_cast<std::size_t>(k)]; r && r->UsesCommon) return true;
    }
    return false;
}

// Equations the pass tries at all.
bool IsCandidate(const TEquationRecord* e) {
    return e->IsConstant == 0 && e->BlockNumber != ShortcutBlockNumber && e->ModuleCall == 0;
}

// The evaluation just made ended in an error.
bool EvaluationFailed() { return ErrorCode > 0; }

bool IsHuge(Extended x) { return std::isnan(x) || std::isinf(x) || x > BlankValue; }

// The unknown takes the trial value and the equation is evaluated there.
Extended TryPoint(TEquationRecord* e, TVariableRecord* v, Extended x) {
    v->Value = x;
    return EvaluateResidual(e);
}

void Clamp(int32_t index, Extended& x) {
    bool clamped = false;
    ClampToBounds(index, x, clamped);
}

// While a pass runs, the variables it fixes leave the solve list together at its
// end: one at a time, each removal would shift the rest of a long list.
struct TDeferredRemovals {
    TModuleRecord* module = nullptr;
    std::vector<int32_t> indices;
};
TDeferredRemovals* PendingRemovals = nullptr;

// The same as removing each index in turn: the last occurrence goes, and the
// entries behind a removed one take their new positions.
void RemoveAllFromSolveList(TModuleRecord* m, const std::vector<int32_t>& indices) {
    const int32_t count = std::min<int32_t>(m->NumSolve, static_cast<int32_t>(m->SolveList.size()) - 1);
    if (indices.empty() || count < 1) return;
    std::vector<int32_t> wanted(static_cast<std::size_t>(std::max<int32_t>(m->NumVariables, 0)) + 1, 0);
    for (int32_t index : indices)
        if (index >= 1 && index <= m->NumVariables) ++wanted[static_cast<std::size_t>(index)];
    std::vector<uint8_t> removed(static_cast<std::size_t>(count) + 1, 0);
    for (int32_t i = count; i >= 1; --i) {
        const int32_t index = m->SolveList[static_cast<std::size_t>(i)];
        if (index >= 1 && index <= m->NumVariables && wanted[static_cast<std::size_t>(index)] > 0) {
            --wanted[static_cast<std::size_t>(index)];
            removed[static_cast<std::size_t>(i)] = 1;
        }
    }
    int32_t kept = 0;
    for (int32_t i = 1; i <= count; ++i) {
        if (removed[static_cast<std::size_t>(i)]) continue;
        ++kept;
        if (kept == i) continue;
        const int16_t index = m->SolveList[static_cast<std::size_t>(i)];
        m->SolveList[static_cast<std::size_t>(kept)] = index;
        if (TVariableRecord* v = VariableAt(m, index)) v->SolvePos = static_cast<int16_t>(kept);
    }
    for (int32_t i = kept + 1; i <= count; ++i) m->SolveList[static_cast<std::size_t>(i)] = 0;
    m->NumSolve = static_cast<int16_t>(kept);
}

void MarkNotEvaluated(TEquationRecord* e) {
    e->RawResidual = BlankValue;
    e->Residual = BlankValue;
}

// "v = expression" where v is the unknown and stands nowhere else: the residual is v
// minus a value that does not depend on v. The left side is the variable alone when
// the text before "=" is its name (a subscript written as an expression, a
// parenthesis, a sign fail this and leave the equation to the iteration).
bool IsExplicitAssignment(const TEquationRecord* e, int32_t index, const TVariableRecord* v) {
    const std::vector<TTokenCode>& code = e->Tokens;
    if (v->IsString || e->PartKind != 0 || (CurrentModule && CurrentModule->ComplexMode)) return false;
    if (code.size() < 4 || code[0] != tkVariable || code[1] != index || code.back() != tkEquals) return false;
    int32_t uses = 0;
    ForEachVariableOperand(code, [&](int32_t i) {
        if (i == index) ++uses;
    });
    if (uses != 1) return false;
    const std::size_t equals = e->Text.find('=');
    return equals != std::string::npos && NameToUpper(e->Text.substr(0, equals)) == v->UpperName;
}

// An explicit assignment solved from one evaluation of its right side: with the
// target at 0 the residual is exactly minus that side. Taken where the secant
// iteration would end on the same value: inside the bounds, finite, with at least one
// iteration allowed. Returns false, with the value back at x0, when the iteration
// must decide; true when the equation is settled or its evaluation failed.
bool SolveExplicitly(TEquationRecord* e, int32_t index, TVariableRecord* v, Extended x0,
                     const TSolveControl& control, bool& solved) {
    v->Value = 0;
    Extended value = -EvaluateResidual(e);
    if (ErrorCode > 0) {
        v->Value = x0;
        MarkNotEvaluated(e);
        return true;
    }
    if (value == 0) value = 0;  // never a negative zero
    bool clamped = false;
    Extended inside = value;
    ClampToBounds(index, inside, clamped);
    if (clamped || IsHuge(value) || IsHuge(-value) || control.Limits.MaxIterations < 1) {
        v->Value = x0;
        return false;
    }
    v->Value = value;
    // What an evaluation at the solution leaves: both sides equal, the right one the scale.
    e->ResidualScale = value != 0 ? value : 1;
    e->Residual = 0;
    solved = true;
    return true;
}

// As a block's rows are (BlockSolver.cpp), an equation without a scale of its own is
// judged against its residual's size with the unknown at its typical size: the slope
// of the last secant times that size.
void JudgeAtTypicalSize(TEquationRecord* e, const TVariableRecord* v, Extended x0, Extended r0, Extended x1,
                        Extended r1) {
    if (x1 == x0) return;
    const Extended slope = std::fabs((r1 - r0) / (x1 - x0));
    if (!(slope < InfiniteValue)) return;
    const Extended before = EffectiveResidualScale(e->ResidualScale, e->ResidualFloor);
    e->ResidualFloor = ResidualFloorFor(*e, slope * TypicalSize(*v));
    const Extended after = EffectiveResidualScale(e->ResidualScale, e->ResidualFloor);
    if (after != before) e->Residual = r1 / after;
}

// The equation has fixed its variable at the value it holds.
void SettleEquation(TEquationRecord* e, int32_t index, TVariableRecord* v, Extended residual) {
    TModuleRecord* m = CurrentModule;
    v->SolvePos = -1;
    e->RawResidual = residual;
    --m->NumEquations;
    if (PendingRemovals && PendingRemovals->module == m)
        PendingRemovals->indices.push_back(index);
    else
        RemoveFromSolveList(index);
    e->IsConstant = 1;
    AssignUnitsFromEquation(e, index);
}

// The one unknown the equation would be solved for: its index, or 0 when the
// equation is left alone (to the block solver) or refused with its error set.
int32_t SingleUnknownOf(const TEquationRecord* e, const TSolveControl& control) {
    TModuleRecord* m = CurrentModule;
    // Which unknowns does the code use? A variable repeated right after itself counts
    // once; more than one counted leaves the equation to the block solver.
    if (CodeHasToken(e->Tokens, tkTableRun)) return 0;
    bool seen = false;
    bool leave = false;
    int32_t counted = 0;
    int32_t last = 0;
    ForEachVariableOperand(e->Tokens, [&](int32_t index) {
        seen = true;
        const TVariableRecord* v = VariableAt(m, index);
        if (!v) return true;
        if (v->SolvePos == kIntegrationVariablePos || IsIntegrationVariable(m, index)) return !(leave = true);
        if (index != last && (v->SolvePos > 0 || control.EveryVariableCounts)) {
            ++counted;
            last = index;
            if (counted > 1) return !(leave = true);  // nothing later can change that outcome
        }
        return true;
    });
    if (leave) return 0;
    if (!seen) {
        SetError(ErrNoVariableInEquation);
        return 0;
    }
    if (counted == 0) {
        SetError(ErrResetsDefinedVariable);
        return 0;
    }
    const TVariableRecord* v = VariableAt(m, last);
    if (v->SolvePos < 0) {
        SetMessageParam(1, VariableDisplayName(v->Name));
        SetError(ErrVariablePreviouslyDefined);
        return 0;
    }
    if (v->GuessVar > 0 && !v->IsString) return 0;
    return last;
}

// The secant search for the root of the equation in its unknown, from x0: true when
// it converged, with the unknown's value in x1 and the residual there in r1; false
// when it failed, with the error set or (when the iterations ran out) not.
bool SearchRoot(TEquationRecord* e, int32_t index, TVariableRecord* v, Extended x0, const TSolveControl& control,
                Extended& x1, Extended& r1) {
    TSolveObserver& observer = control.Watcher();
    TModuleRecord* m = CurrentModule;
    Extended xPos = v->Upper, fPos = 0;
    Extended xNeg = v->Lower, fNeg = 0;
    bool bisecting = false;
    Extended r0 = EvaluateResidual(e);
    if (ErrorCode > 0) {
        MarkNotEvaluated(e);
        return false;
    }

    // The second point: a small relative step, turned round when a bound is in the way.
    // Only a start at 0 (or below the normal numbers) takes a fixed one: a small value
    // of its own (a root at 1E-25 in the units chosen) is stepped on its own size.
    x1 = std::fabs(x0) < std::numeric_limits<Extended>::min() ? 1E-12L : x0 * 1.001L;
    {
        bool clamped = false;
        ClampToBounds(index, x1, clamped);
        if (clamped && x1 == x0) {
            x1 = x0 != 0 ? x0 * 0.999L : -1E-12L;
            Clamp(index, x1);
        }
    }
    r1 = TryPoint(e, v, x1);
    // Points that did not move give no slope.
    auto slopeOf = [](Extended ra, Extended rb, Extended xa, Extended xb) {
        return xa == xb ? Extended{0} : std::fabs(ra - rb) / std::fabs(xa - xb);
    };
    Extended slope = slopeOf(r1, r0, x1, x0);
    if (slope == 0) {
        // A residual that does not respond to a step of the guess's own size (a guess
        // of 1E-16 for a root near 1E4, where the change is below the residual's
        // digits): look far out, then far in, before the equation is called singular.
        // An error at a point tried so is the point's, not the equation's.
        const Extended small = x1, rSmall = r1;
        if (EvaluationFailed()) ErrorCode = 0;
        const TErrorStateMark standing;  // a warning stays
        const auto look = [&](Extended factor) {
            x1 = small;
            for (int32_t n = 0; n < kMaxFlatResidualTries; ++n) {
                x1 *= factor;
                Clamp(index, x1);
                standing.Rewind();
                r1 = TryPoint(e, v, x1);
                if (!EvaluationFailed() && r1 != r0 && x1 != x0) return true;
            }
            return false;
        };
        if (look(1000) || look(0.001L)) {
            slope = slopeOf(r1, r0, x1, x0);
        } else {
            x1 = small;
            r1 = rSmall;
        }
        standing.Rewind();
    }
    if (slope == 0) {
        x1 = -r1 / 2;
        bool clamped = false;
        ClampToBounds(index, x1, clamped);
        if (!clamped) {
            r1 = TryPoint(e, v, x1);
            slope = slopeOf(r1, r0, x1, x0);
        }
        if (slope == 0) {
            SetError(ErrSingularEquation);
            m->LastEquation = e;
            return false;
        }
    }
    if (ErrorCode > 0) ErrorCode = 0;

    int32_t polishing = 0;
    for (int32_t i = 1;; ++i) {
        if (EvaluationFailed()) {
            MarkNotEvaluated(e);
            return false;
        }
        SecantStep(i, x1, r1, x0, r0, xPos, fPos, xNeg, fNeg, bisecting);
        Clamp(index, x1);
        r1 = TryPoint(e, v, x1);
        if (EvaluationFailed()) return false;
        if (IsHuge(x0) || IsHuge(x1)) {
            SetError(ErrSingleUnknownNotConverged);
            m->LastEquation = e;
            return false;
        }
        // A step that made the residual larger is halved back toward the old point.
        int32_t k = 1;
        while (std::fabs(r1) > std::fabs(r0) && k < kMaxHalvings && !observer.AbortRequested()) {
            x1 = x0 + (x1 - x0) / 2;
            r1 = TryPoint(e, v, x1);
            if (EvaluationFailed()) return false;
            ++k;
            PollAbort(observer);
        }
        if (EvaluationFailed()) return false;
        JudgeAtTypicalSize(e, v, x0, r0, x1, r1);
        const Extended next = r1 == r0 ? Extended{0} : r1 * (x1 - x0) / (r1 - r0);
        if (SecantConverged(control.Limits, i, ChangeAgainstOwnSize(x0, x1), k, e->Residual,
                            ChangeAgainstOwnSize(x1, x1 - next))) {
            // Settled by its change alone while its residual still misses: a few more
            // steps, which the secant takes in stride where the residual asks for more
            // digits than the change rule (a side that is a small difference of terms).
            const bool residualMet = ResidualWithinTolerance(control.Limits, e->Residual);
            if (residualMet || x1 == x0 || next == 0 || ++polishing > kPolishingSteps) return true;
        }
        if (i > control.Limits.MaxIterations || observer.AbortRequested()) return false;
    }
}

// One attempt on one equation: the index of the variable it fixed, 0 when it fixed none.
int32_t AttemptSingleUnknown(TEquationRecord* e, int32_t& blockCounter, int32_t randomStart,
                             const TSolveControl& control) {
    TModuleRecord* m = CurrentModule;
    // Integrals and Integral-table reads take their values from the integration.
    if (!m || !e || e->IntegralCalls || !e->IntegralValueReads.empty()) return 0;
    m->LastEquation = e;
    if (CallsCommonReader(e)) return 0;
    const int32_t index = SingleUnknownOf(e, control);
    if (index == 0) return 0;
    TVariableRecord* v = VariableAt(m, index);
    // Whatever fails from here on names the unknown and its last value.
    struct TDescribeOnError {
        const TVariableRecord* v;
        ~TDescribeOnError() {
            if (const int32_t failure = v ? DescribableError() : 0) DescribeFailedUnknown(*v, failure);
        }
    } describe{v};

    ResetVariableToGuess(index);
    e->ResidualFloor = 0;  // an earlier solve's says nothing of this one
    Extended x0 = v->Guess;
    if (randomStart > 0) x0 = (RestartDraw(e->Text, static_cast<uint32_t>(randomStart)) - 0.5L) * 10 * v->Guess;
    Clamp(index, x0);
    v->Value = x0;
    if (ErrorCode > 0) return 0;
    --blockCounter;
    e->BlockNumber = blockCounter;

    bool solved = false;
    if (randomStart == 0 && IsExplicitAssignment(e, index, v) && SolveExplicitly(e, index, v, x0, control, solved)) {
        describe.v = nullptr;  // its right side failed, not a search for its unknown
        if (!solved) return 0;
        SettleEquation(e, index, v, 0);
        return index;
    }

    Extended x1 = x0, r1 = 0;
    if (SearchRoot(e, index, v, x0, control, x1, r1)) {
        v->Value = x1;
        SettleEquation(e, index, v, r1);
        return index;
    }
    if (ErrorCode <= 0) {
        SetError(ErrSingleUnknownNotConverged);
        m->LastEquation = e;
        ValuesComputed = 1;
    }
    return 0;
}

// The equations of the pass that use each variable, in chain order: when a variable
// becomes fixed, these are the equations whose outcome may change.
class TVariableUsers {
public:
    TVariableUsers(const std::vector<TEquationRecord*>& chain, int32_t variables)
        : start_(static_cast<std::size_t>(std::max<int32_t>(variables, 0)) + 2, 0) {
        const int32_t n = static_cast<int32_t>(chain.size());
        std::vector<int32_t> lastUser(start_.size(), -1);
        auto forEachUse = [&](auto&& visit) {
            for (int32_t j = 0; j < n; ++j) {
                if (!IsCandidate(chain[j])) continue;
                ForEachVariableOperand(chain[j]->Tokens, [&](int32_t index) {
                    if (index < 1 || index > variables || lastUser[index] == j) return;
                    lastUser[index] = j;
                    visit(index, j);
                });
            }
        };
        forEachUse([&](int32_t index, int32_t) { ++start_[index + 1]; });
        for (std::size_t i = 1; i < start_.size(); ++i) start_[i] += start_[i - 1];
        users_.resize(static_cast<std::size_t>(start_.back()));
        std::vector<int32_t> fill(start_.begin(), start_.end() - 1);
        std::fill(lastUser.begin(), lastUser.end(), -1);
        forEachUse([&](int32_t index, int32_t j) { users_[static_cast<std::size_t>(fill[index]++)] = j; });
    }
    template <class Visit>
    void ForEach(int32_t index, Visit&& visit) const {
        for (int32_t u = start_[index]; u < start_[index + 1]; ++u) visit(users_[static_cast<std::size_t>(u)]);
    }

private:
    std::vector<int32_t> start_;  // the users of variable i: users_[start_[i]] up to users_[start_[i + 1]]
    std::vector<int32_t> users_;
};

// The equations a pass is still to try, in chain order, each once.
class TTryQueue {
public:
    explicit TTryQueue(std::size_t n) : queued_(n, 0) {}
    void Push(int32_t j) {
        if (queued_[static_cast<std::size_t>(j)]) return;
        queued_[static_cast<std::size_t>(j)] = 1;
        heap_.push(j);
    }
    bool Empty() const { return heap_.empty(); }
    int32_t Pop() {
        const int32_t j = heap_.top();
        heap_.pop();
        queued_[static_cast<std::size_t>(j)] = 0;
        return j;
    }

private:
    std::priority_queue<int32_t, std::vector<int32_t>, std::greater<int32_t>> heap_;
    std::vector<uint8_t> queued_;
};

}  // namespace

void SolveForSingleUnknown(TEquationRecord* e, int32_t& blockCounter, bool& solved, int32_t randomStart,
                           const TSolveControl& control) {
    solved = AttemptSingleUnknown(e, blockCounter, randomStart, control) != 0;
}

void SolveSingleUnknownPass(const TSolveControl& control) {
    TSolveObserver& observer = control.Watcher();
    bool aborted = false;
    auto abort = [&] { return aborted = aborted || observer.AbortRequested(); };
    TModuleRecord* m = CurrentModule;
    if (!m) return;
    m->MaxResidual = 0;
    if (ErrorCode > 0) ErrorCode = 0;

    // Equations settled earlier (an earlier run, the compiler) keep their numbers;
    // this pass counts on below them.
    int32_t blockCounter = 0;
    std::vector<TEquationRecord*> chain;
    for (TEquationRecord* e = m->FirstEquation; e; e = e->Next) {
        chain.push_back(e);
        if (e->IsConstant && e->BlockNumber != ShortcutBlockNumber) blockCounter = std::min(blockCounter, e->BlockNumber);
    }
    const int32_t n = static_cast<int32_t>(chain.size());

    // An attempt that leaves an equation alone has no effect, and its outcome changes
    // only when one of its variables gets fixed. So rather than walking the whole
    // chain pass after pass, each pass visits, in chain order, the equations not tried
    // yet and those that use a variable fixed since their last try: what the walk
    // does, without the walk's cost on long chains solved back to front. A variable's
    // users are looked at once, when it becomes fixed: a variable shared by many
    // equations (a pressure, a parameter, a step) costs no more than one of its own.
    const TVariableUsers users(chain, m->NumVariables);
    TDeferredRemovals removals{m, {}};
    TDeferredRemovals* const outerRemovals = PendingRemovals;
    PendingRemovals = &removals;

    TTryQueue current(chain.size()), next(chain.size());
    for (int32_t j = 0; j < n; ++j)
        if (IsCandidate(chain[j])) current.Push(j);

    for (;;) {
        bool progress = false;
        while (!current.Empty() && ErrorCode <= 0 && !abort()) {
            const int32_t j = current.Pop();
            TEquationRecord* e = chain[j];
            if (!IsCandidate(e)) continue;
            CurrentCompile().CurrentEquation = e;
            e->RawResidual = BlankValue;
            int32_t fixed = AttemptSingleUnknown(e, blockCounter, 0, control);
            if (ErrorCode == ErrSingleUnknownNotConverged || ErrorCode == ErrSolutionDiverged) {
                for (int32_t retry = 0; retry < SingleUnknownRetries && fixed == 0 && !abort(); ++retry) {
                    ErrorCode = 0;
                    fixed = AttemptSingleUnknown(e, blockCounter, retry + 1, control);
                    PollAbort(observer);
                }
            }
            if (fixed == 0) continue;
            progress = true;
            if (std::fabs(e->Residual) > std::fabs(m->MaxResidual)) m->MaxResidual = e->Residual;
            // The variable is fixed now: the equations that use it may have become
            // solvable, later ones in this pass, earlier ones in the next.
            users.ForEach(fixed, [&](int32_t k) {
                if (k != j && IsCandidate(chain[k])) (k > j ? current : next).Push(k);
            });
        }
        if (ErrorCode > 0 || abort() || !progress || next.Empty()) break;
        std::swap(current, next);
    }
    PendingRemovals = outerRemovals;
    RemoveAllFromSolveList(m, removals.indices);

    if (abort()) {
        SetError(ErrCancelled);
        m->LastEquation = nullptr;
    } else if (ErrorCode <= 0) {
        CurrentCompile().CurrentEquation = nullptr;  // the walk went past the end of the chain
        // The walk's last pass would have ended on the last equation it looked at.
        for (int32_t j = n - 1; j >= 0; --j) {
            if (IsCandidate(chain[j]) && !chain[j]->IntegralCalls) {
                m->LastEquation = chain[j];
                break;
            }
        }
    }
}

}  // namespace qel
