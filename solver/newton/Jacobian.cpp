#include "solver/newton/Jacobian.h"
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "solver/newton/BlockSolver.h"
#include "solver/newton/Residuals.h"
#include "solver/newton/StructuralAnalysis.h"

namespace qel {

Extended NumericalDerivative(int32_t varIndex, TEquationRecord* equation) {
    TVariableRecord* v = VariableAt(CurrentModule, varIndex);
    if (!v || !equation) return 1;
    const Extended base = equation->RawResidual;
    const Extended old = v->Value;
    const Extended h = std::fabs(old) <= 1E-5L ? 1E-5L : old * 1.00001L - old;
    bool clamped = false;
    v->Value = old + h;
    ClampToBounds(varIndex, v->Value, clamped);
    Extended d = v->Value - old;
    if (d == 0) {
        v->Value = old - h;
        ClampToBounds(varIndex, v->Value, clamped);
        d = v->Value - old;
        if (d == 0) {
            // Held at a bound from both sides: any slope will do, the step cannot move it.
            v->Value = old;
            return 1;
        }
    }
    const Extended r = EvaluateResidual(equation);
    v->Value = old;
    if (ErrorCode > 0) return r;
    return (r - base) / d;
}

namespace {

// The entries of rows first..last in order; the solve's observer hears of each.
void ComputeEntries(TModuleRecord* m, int32_t first, int32_t last, TBlockSolve* solve) {
    for (int32_t row = first; row <= last; ++row) {
        int32_t h = m->RowHeads[row];
        while (h) {
            // Looked up afresh for every entry: an evaluation may solve a module,
            // whose own structure is kept beside this one.
            std::vector<TIncidenceEntry>& E = IncidenceEntries(m);
            if (h >= static_cast<int32_t>(E.size())) return;
            const int32_t varIndex = E[h].VarIndex;
            TEquationRecord* equation = E[h].Equation;
            const Extended value = varIndex < 1 ? 0 : NumericalDerivative(varIndex, equation);
            std::vector<TIncidenceEntry>& after = IncidenceEntries(m);
            if (h >= static_cast<int32_t>(after.size())) return;
            after[h].Value = value;
            h = after[h].NextInRow;
            if (solve) solve->Step();
            if (ErrorCode > 0) return;
        }
    }
}

// The entries' values of rows first..last as they were, put back before the search for
// a fault's equation, so that the entries after the fault keep them as they would have.
class TEntryValuesKept {
public:
    TEntryValuesKept(TModuleRecord* m, int32_t first, int32_t last) : m_(m) {
        const std::vector<TIncidenceEntry>& E = IncidenceEntries(m);
        const auto each = [&](auto&& keep) {
            for (int32_t row = first; row <= last; ++row)
                for (int32_t h = m->RowHeads[row]; h > 0 && h < static_cast<int32_t>(E.size()); h = E[h].NextInRow)
                    keep(h);
        };
        // Counted first: one allocation a Jacobian, not one each time the list grows.
        std::size_t count = 0;
        each([&](int32_t) { ++count; });
        kept_.reserve(count);
        each([&](int32_t h) { kept_.emplace_back(h, E[h].Value); });
    }
    void Restore() const {
        std::vector<TIncidenceEntry>& E = IncidenceEntries(m_);
        for (const auto& [h, value] : kept_)
            if (h < static_cast<int32_t>(E.size())) E[h].Value = value;
    }

private:
    TModuleRecord* m_;
    std::vector<std::pair<int32_t, Extended>> kept_;
};

}  // namespace

void ComputeJacobian(TBlockSolve* solve) {
    TModuleRecord* m = CurrentModule;
    if (!HasIncidenceLists(m)) return;
    const int32_t first = std::max<int32_t>(m->BlockFirst, 1);
    const int32_t last = std::min<int32_t>(m->BlockLast, static_cast<int32_t>(m->RowHeads.size()) - 1);
    const TResidualsKept kept(first, last);
    // The observer has heard of the entries once; the search for a fault's equation
    // computes them again without telling it.
    const TEntryValuesKept values(m, first, last);
    SweepWithFaultTestAtEnd(kept, [&] { ComputeEntries(m, first, last, solve); },
                            [&] {
                                values.Restore();
                                ComputeEntries(m, first, last, nullptr);
                            });
}

}  // namespace qel
