#include "solver/newton/Jacobian.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "solver/newton/BlockSolver.h"
#include "solver/newton/CancelledPivots.h"
#include "solver/newton/Residuals.h"
#include "solver/eval/Interpreter.h"
#include "solver/newton/StructuralAnalysis.h"
#include "solver/newton/SumTerms.h"
#include "solver/newton/VariableSizes.h"

namespace qel {

namespace {

// The difference step follows the variable's own size. A value far below the
// values its residual subtracts (0 on its way to 4, from a guess of 1, or 1E-14 near
// an optimum where other trial points need 4) then changes the residual by less than
// their rounding. A change below kAccurateChange of those values (a quotient good to
// less than about 1E-12) is taken again with a step enlarged to bring it near
// kAimedChange of them, up to the largest step, 1E-5 of the larger of the value and
// its guess size, where the quotient is taken as it comes.
constexpr Extended kAccurateChange = 1E-7L;
constexpr Extended kAimedChange = 1E-5L;
constexpr Extended kBlindEnlargement = 1E4L;  // when the step changed nothing at all
constexpr Extended kLeastEnlargement = 10, kMostEnlargement = 1E6L;

// Moves the variable by the step h, forward unless a bound holds it there, then
// backward: the step made, or 0 when it cannot move either way (its value is then
// old).
[[gnu::always_inline]] inline Extended StepAwayForDifference(TVariableRecord& v, Extended old, Extended h) {
    bool clamped = false;
    v.Value = old + h;
    ClampToBounds(v, v.Value, clamped);
    Extended d = v.Value - old;
    if (d == 0) {
        v.Value = old - h;
        ClampToBounds(v, v.Value, clamped);
        d = v.Value - old;
        if (d == 0) v.Value = old;
    }
    return d;
}

// The rounding of a change of values of the given size, a few units in their last
// place, over the step d: the size exponent of what the quotient cannot tell from 0.
int32_t QuotientRounding(Extended size, Extended d) {
    constexpr int32_t kUnitsInLastPlace = 2;  // bits: the residual subtracts, and so does the change
    if (!(size > 0) || d == 0) return NothingHeld;
    return SizeExponent(size) - (std::numeric_limits<Extended>::digits - 1) + kUnitsInLastPlace - SizeExponent(d);
}

// The difference quotient by the variable: change(size) evaluates at its moved value
// and returns the change, with size the size of the values it comes from; rounding,
// when given, receives the quotient's rounding.
template <class Change>
Extended DifferenceQuotient(TVariableRecord& v, Change&& change, int32_t* rounding) {
    const Extended old = v.Value;
    const Extended largest = 1E-5L * std::max(std::fabs(old), GuessSize(v));
    Extended h = DifferenceStep(v, old);
    for (;;) {
        const Extended d = StepAwayForDifference(v, old, h);
        // Held at a bound from both sides: any slope will do, the step cannot move it.
        if (d == 0) {
            if (rounding) *rounding = NothingHeld;
            return 1;
        }
        Extended size = 0;
        const Extended c = change(size);
        v.Value = old;
        // After an evaluation error the quotient means nothing; the error stands.
        if (ErrorCode > 0 || std::fabs(c) >= kAccurateChange * size || std::fabs(h) >= largest) {
            if (rounding) *rounding = QuotientRounding(size, d);
            return c / d;
        }
        const Extended enlarge = c == 0 ? kBlindEnlargement : kAimedChange * size / std::fabs(c);
        h = std::min(largest, std::fabs(h) * std::clamp(enlarge, kLeastEnlargement, kMostEnlargement));
    }
}

// The difference quotient of a split row: the change of the terms that hold the
// variable over the step.
Extended TermDerivative(int32_t varIndex, const TSumTerms& terms, int32_t* rounding) {
    TVariableRecord* v = VariableAt(CurrentModule, varIndex);
    if (!v) return 1;
    return DifferenceQuotient(*v, [&](Extended& size) { return terms.Change(varIndex, &size); }, rounding);
}

}  // namespace

Extended NumericalDerivative(int32_t varIndex, TEquationRecord* equation, int32_t* rounding) {
    if (rounding) *rounding = NothingHeld;
    TVariableRecord* v = VariableAt(CurrentModule, varIndex);
    if (!v || !equation) return 1;
    const Extended base = equation->RawResidual;
    // The residual subtracts values about as large as its scale (a side, or the terms
    // of a side that is 0), and at least as large as itself.
    const Extended scale = std::fabs(equation->ResidualScale);
    return DifferenceQuotient(*v, [&](Extended& size) {
        const Extended r = EvaluateResidual(equation);
        size = std::max({scale, std::fabs(r), std::fabs(base)});
        return r - base;
    }, rounding);
}

namespace {

// What a Jacobian sweep changed, kept as it goes: the residuals of the equations it
// evaluated and the values the entries had, put back before the search for a fault's
// equation, so that the entries after the fault keep theirs as they would have.
struct TJacobianKept {
    // Values is cleared and re-used: a large block's sweep fills it anew each iteration.
    TJacobianKept(int32_t rows, std::vector<Extended>& values) : Residuals(rows), Values(values) { Values.clear(); }
    TResidualsKept Residuals;
    // In the order the sweep reached the entries: rows in order, each along its list.
    std::vector<Extended>& Values;

    void RestoreValues(TModuleRecord* m, int32_t first, int32_t last) const {
        std::vector<TIncidenceEntry>& E = IncidenceEntries(m);
        std::size_t k = 0;
        for (int32_t row = first; row <= last && k < Values.size(); ++row)
            for (int32_t h = m->RowHeads[row]; h > 0 && h < static_cast<int32_t>(E.size()) && k < Values.size();
                 h = E[h].NextInRow)
                E[h].Value = Values[k++];
    }
};

// The equation of the row and the number of its unknowns.
[[gnu::always_inline]] inline std::pair<TEquationRecord*, int32_t> RowEquationAndUnknowns(
    const std::vector<TIncidenceEntry>& E, int32_t h) {
    TEquationRecord* equation = nullptr;
    int32_t unknowns = 0;
    for (; h > 0 && h < static_cast<int32_t>(E.size()); h = E[h].NextInRow) {
        if (E[h].VarIndex < 1) continue;
        ++unknowns;
        if (!equation) equation = E[h].Equation;
    }
    return {equation, unknowns};
}

// The entries of rows first..last in order; the solve's observer hears of each row,
// and kept, when given, what they change. With byTerms a row that is a long sum of
// terms is differenced term by term.
void ComputeEntries(TModuleRecord* m, int32_t first, int32_t last, TBlockSolve* solve, TJacobianKept* kept,
                    bool byTerms) {
    TSumTerms terms;
    TEquationRecord* lastKept = nullptr;
    for (int32_t row = first; row <= last; ++row) {
        int32_t h = m->RowHeads[row];
        bool split = false;
        // A row too short to pay for a split is not walked for its unknowns.
        const std::vector<TIncidenceEntry>& head = IncidenceEntries(m);
        const TEquationRecord* headEquation =
            h > 0 && h < static_cast<int32_t>(head.size()) ? head[h].Equation : nullptr;
        if (byTerms && (!headEquation || TSumTerms::LongEnough(*headEquation))) {
            const auto [equation, unknowns] = RowEquationAndUnknowns(head, h);
            if (equation && TSumTerms::Worth(*equation, unknowns) && !(solve && solve->WholeRows.count(equation))) {
                if (kept && equation != lastKept) kept->Residuals.Keep(equation);
                lastKept = equation;
                split = terms.Split(equation);
                if (!split && solve) solve->WholeRows.insert(equation);
            }
        }
        while (h) {
            // Looked up afresh for every entry: an evaluation may solve a module,
            // whose own structure is kept beside this one.
            std::vector<TIncidenceEntry>& E = IncidenceEntries(m);
            if (h >= static_cast<int32_t>(E.size())) return;
            const int32_t varIndex = E[h].VarIndex;
            TEquationRecord* equation = E[h].Equation;
            if (kept && equation && equation != lastKept && varIndex >= 1) {
                kept->Residuals.Keep(equation);
                lastKept = equation;
            }
            int32_t rounding = NothingHeld;
            const Extended value = varIndex < 1                                   ? 0
                                   : split && terms.Holds(varIndex) ? TermDerivative(varIndex, terms, &rounding)
                                                                    : NumericalDerivative(varIndex, equation, &rounding);
            std::vector<TIncidenceEntry>& after = IncidenceEntries(m);
            if (h >= static_cast<int32_t>(after.size())) return;
            if (kept) kept->Values.push_back(after[h].Value);
            after[h].Value = value;
            after[h].Rounding = rounding;
            h = after[h].NextInRow;
            if (ErrorCode > 0) return;
        }
        if (solve) solve->Step();
    }
}

}  // namespace

void ComputeJacobian(TBlockSolve* solve) {
    TModuleRecord* m = CurrentModule;
    if (!HasIncidenceLists(m)) return;
    const int32_t first = std::max<int32_t>(m->BlockFirst, 1);
    const int32_t last = std::min<int32_t>(m->BlockLast, static_cast<int32_t>(m->RowHeads.size()) - 1);
    std::vector<Extended> ownValues;
    TJacobianKept kept(last - first + 1, solve ? solve->KeptJacobianValues : ownValues);
    // Each row keeps the scale of the point: the steps away from it say nothing new.
    const TResidualScalesKept scales(true);
    // The observer has heard of the rows once; the search for a fault's equation
    // computes the entries again without telling it.
    SweepWithFaultTestAtEnd(kept.Residuals, [&] { ComputeEntries(m, first, last, solve, &kept, true); },
                            [&] {
                                kept.RestoreValues(m, first, last);
                                ComputeEntries(m, first, last, nullptr, nullptr, false);
                            });
}

}  // namespace qel
