#include "solver/newton/SingleUnknownSolver.h"
#include "solver/newton/StopRules.h"
#include "solver/newton/FailedBlock.h"
#include "core/units/UnitInference.h"
#include "core/model/VariableTable.h"

#include <algorithm>
#include <cmath>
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
constexpr int32_t kMaxFlatResidualTries = 50;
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

// As a block's rows are (BlockSolver.cpp), the equation is judged against at least
// its residual's size with the unknown at its typical size, the slope of the last
// secant times that size.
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

}  // namespace

void SolveForSingleUnknown(TEquationRecord* e, int32_t& blockCounter, bool& solved, int32_t randomStart,
                           const TSolveControl& control) {
    TSolveObserver& observer = control.Watcher();
    solved = false;
    TModuleRecord* m = CurrentModule;
    // Integrals and Integral-table reads take their values from the integration.
    if (!m || !e || e->IntegralCalls || !e->IntegralValueReads.empty()) return;
    m->LastEquation = e;
    if (CallsCommonReader(e)) return;

    // Which unknowns does the code use? A variable repeated right after itself counts
    // once; more than one counted leaves the equation to the block solver.
    bool seen = false;
    int32_t counted = 0;
    int32_t last = 0;
    if (CodeHasToken(e->Tokens, tkTableRun)) return;
    bool leave = false;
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
    if (leave) return;
    if (!seen) {
        SetError(ErrNoVariableInEquation);
        return;
    }
    if (counted == 0) {
        SetError(ErrResetsDefinedVariable);
        return;
    }
    const int32_t index = last;
    TVariableRecord* v = VariableAt(m, index);
    if (v->SolvePos < 0) {
        SetMessageParam(1, VariableDisplayName(v->Name));
        SetError(ErrVariablePreviouslyDefined);
        return;
    }
    if (v->GuessVar > 0 && !v->IsString) return;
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
    Extended xPos = v->Upper, fPos = 0;
    Extended xNeg = v->Lower, fNeg = 0;
    bool bisecting = false;
    if (randomStart > 0) x0 = (RestartDraw(e->Text, static_cast<uint32_t>(randomStart)) - 0.5L) * 10 * v->Guess;
    Clamp(index, x0);
    v->Value = x0;
    if (ErrorCode > 0) return;
    --blockCounter;
    e->BlockNumber = blockCounter;

    if (randomStart == 0 && IsExplicitAssignment(e, index, v) && SolveExplicitly(e, index, v, x0, control, solved)) {
        describe.v = nullptr;  // its right side failed, not a search for its unknown
        if (solved) SettleEquation(e, index, v, 0);
        return;
    }

    Extended r0 = EvaluateResidual(e);
    if (ErrorCode > 0) {
        MarkNotEvaluated(e);
        return;
    }

    // The second point: a small relative step, turned round when a bound is in the way.
    Extended x1 = std::fabs(x0) <= 1E-16L ? 1E-12L : x0 * 1.001L;
    {
        bool clamped = false;
        ClampToBounds(index, x1, clamped);
        if (clamped && x1 == x0) {
            x1 = x0 != 0 ? x0 * 0.999L : -1E-12L;
            Clamp(index, x1);
        }
    }
    Extended r1 = TryPoint(e, v, x1);
    // Points that did not move give no slope.
    auto slopeOf = [](Extended ra, Extended rb, Extended xa, Extended xb) {
        return xa == xb ? Extended{0} : std::fabs(ra - rb) / std::fabs(xa - xb);
    };
    Extended slope = slopeOf(r1, r0, x1, x0);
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
            return;
        }
    }

    // A residual that does not respond to the step: look far out, then far in.
    if (ErrorCode > 0) ErrorCode = 0;
    const Extended saved = v->Value;
    for (int32_t n = 0; r1 == r0 && n < kMaxFlatResidualTries; ++n) {
        x1 *= 1000;
        Clamp(index, x1);
        r1 = TryPoint(e, v, x1);
    }
    v->Value = saved;
    for (int32_t n = 0; r1 == r0 && n < kMaxFlatResidualTries; ++n) {
        x1 /= 1000;
        Clamp(index, x1);
        r1 = TryPoint(e, v, x1);
    }

    bool converged = false;
    for (int32_t i = 1;; ++i) {
        if (ErrorCode > 0) {
            MarkNotEvaluated(e);
            break;
        }
        SecantStep(i, x1, r1, x0, r0, xPos, fPos, xNeg, fNeg, bisecting);
        Clamp(index, x1);
        r1 = TryPoint(e, v, x1);
        if (ErrorCode > 0) break;
        if (IsHuge(x0) || IsHuge(x1)) {
            SetError(ErrSingleUnknownNotConverged);
            m->LastEquation = e;
            break;
        }
        // A step that made the residual larger is halved back toward the old point.
        int32_t k = 1;
        while (std::fabs(r1) > std::fabs(r0) && k < kMaxHalvings && !observer.AbortRequested()) {
            x1 = x0 + (x1 - x0) / 2;
            r1 = TryPoint(e, v, x1);
            if (ErrorCode > 0) break;
            ++k;
            PollAbort(observer);
        }
        if (ErrorCode > 0) break;
        JudgeAtTypicalSize(e, v, x0, r0, x1, r1);
        converged = SecantConverged(control.Limits, i, (x1 - x0) / TypicalSize(*v), k, e->Residual);
        if (converged || i > control.Limits.MaxIterations || observer.AbortRequested()) break;
    }

    if (converged) {
        v->Value = x1;
        solved = true;
        SettleEquation(e, index, v, r1);
    } else if (ErrorCode <= 0) {
        SetError(ErrSingleUnknownNotConverged);
        m->LastEquation = e;
        ValuesComputed = 1;
    }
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
    // does, without the walk's cost on long chains solved back to front.
    std::vector<int32_t> useStart(static_cast<std::size_t>(std::max<int32_t>(m->NumVariables, 0)) + 2, 0);
    std::vector<int32_t> uses;
    {
        std::vector<int32_t> lastUser(useStart.size(), -1);
        auto forEachUse = [&](auto&& visit) {
            for (int32_t j = 0; j < n; ++j) {
                if (!IsCandidate(chain[j])) continue;
                ForEachVariableOperand(chain[j]->Tokens, [&](int32_t index) {
                    if (index < 1 || index > m->NumVariables || lastUser[index] == j) return;
                    lastUser[index] = j;
                    visit(index, j);
                });
            }
        };
        forEachUse([&](int32_t index, int32_t) { ++useStart[index + 1]; });
        for (std::size_t i = 1; i < useStart.size(); ++i) useStart[i] += useStart[i - 1];
        uses.resize(static_cast<std::size_t>(useStart.back()));
        std::vector<int32_t> fill(useStart.begin(), useStart.end() - 1);
        std::fill(lastUser.begin(), lastUser.end(), -1);
        forEachUse([&](int32_t index, int32_t j) { uses[static_cast<std::size_t>(fill[index]++)] = j; });
    }

    TDeferredRemovals removals{m, {}};
    TDeferredRemovals* const outerRemovals = PendingRemovals;
    PendingRemovals = &removals;

    using MinQueue = std::priority_queue<int32_t, std::vector<int32_t>, std::greater<int32_t>>;
    MinQueue current, next;
    std::vector<uint8_t> inCurrent(static_cast<std::size_t>(n), 0), inNext(static_cast<std::size_t>(n), 0);
    for (int32_t j = 0; j < n; ++j) {
        if (!IsCandidate(chain[j])) continue;
        current.push(j);
        inCurrent[j] = 1;
    }

    for (;;) {
        bool progress = false;
        while (!current.empty() && ErrorCode <= 0 && !abort()) {
            const int32_t j = current.top();
            current.pop();
            inCurrent[j] = 0;
            TEquationRecord* e = chain[j];
            if (!IsCandidate(e)) continue;
            CurrentCompile().CurrentEquation = e;
            e->RawResidual = BlankValue;
            bool solved = false;
            SolveForSingleUnknown(e, blockCounter, solved, false, control);
            if (ErrorCode == ErrSingleUnknownNotConverged || ErrorCode == ErrSolutionDiverged) {
                for (int32_t retry = 0; retry < SingleUnknownRetries && !solved && !abort(); ++retry) {
                    ErrorCode = 0;
                    SolveForSingleUnknown(e, blockCounter, solved, retry + 1, control);
                    PollAbort(observer);
                }
            }
            if (!solved) continue;
            progress = true;
            if (std::fabs(e->Residual) > std::fabs(m->MaxResidual)) m->MaxResidual = e->Residual;
            // The variable is fixed now: the equations that use it may have become
            // solvable, later ones in this pass, earlier ones in the next.
            int32_t fixed = 0;
            ForEachVariableOperand(e->Tokens, [&](int32_t index) {
                if (index < 1 || index > m->NumVariables || index == fixed) return;
                const TVariableRecord* v = VariableAt(m, index);
                if (!v || v->SolvePos != -1) return;
                fixed = index;
                for (int32_t u = useStart[index]; u < useStart[index + 1]; ++u) {
                    const int32_t k = uses[static_cast<std::size_t>(u)];
                    if (k == j || !IsCandidate(chain[k])) continue;
                    if (k > j) {
                        if (!inCurrent[k]) {
                            current.push(k);
                            inCurrent[k] = 1;
                        }
                    } else if (!inNext[k]) {
                        next.push(k);
                        inNext[k] = 1;
                    }
                }
            });
        }
        if (ErrorCode > 0 || abort() || !progress || next.empty()) break;
        std::swap(current, next);
        std::swap(inCurrent, inNext);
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
