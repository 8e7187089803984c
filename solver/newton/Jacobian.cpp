#include "solver/newton/Jacobian.h"
#include <algorithm>
#include <cmath>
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

void ComputeJacobian(TBlockSolve* solve) {
    TModuleRecord* m = CurrentModule;
    if (!HasIncidenceLists(m)) return;
    const int32_t first = m->BlockFirst;
    const int32_t last = std::min<int32_t>(m->BlockLast, static_cast<int32_t>(m->RowHeads.size()) - 1);
    for (int32_t row = std::max<int32_t>(first, 1); row <= last; ++row) {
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

}  // namespace qel
