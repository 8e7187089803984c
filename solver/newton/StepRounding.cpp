#include "solver/newton/StepRounding.h"

#include <algorithm>
#include <cmath>
#include "core/model/VariableTable.h"
#include "solver/eval/Interpreter.h"
#include "solver/newton/CancelledPivots.h"
#include "solver/newton/StructuralAnalysis.h"
#include "solver/newton/VariableSizes.h"

namespace qel {

namespace {

// The error is a sum of roundings of either sign: signs by row from a fixed hash. Its
// bit keeps one sign over stretches of about twenty rows (rows 1 to 20 +, 21 to 40 -,
// ...), so it is the second pattern below, alternate rows turned round, that keeps
// neighbouring rows that are multiples of each other from cancelling.
Extended SignOfRow(int32_t row) {
    uint32_t h = static_cast<uint32_t>(row) * 2654435761u;
    h ^= h >> 15;
    return (h & 1u) != 0 ? 1 : -1;
}

// x 2^e: a product by the power where that is a normal number, which rounds as
// ldexp does and costs no call.
Extended ScaledByPowerOfTwo(Extended x, int32_t e) {
    return e >= -16382 && e <= 16383 ? x * PowerOfTwo(e) : std::ldexp(x, e);
}

// Each column's variable's typical size (1 where it has none).
std::vector<Extended> ColumnSizes(const TModuleRecord* m) {
    std::vector<Extended> sizes(static_cast<std::size_t>(m->BlockLast - m->BlockFirst + 1), 1);
    for (int32_t c = m->BlockFirst; c <= m->BlockLast; ++c) {
        const TVariableRecord* v = VariableAt(m, ColumnVariable(m, c));
        const Extended size = v ? TypicalSize(*v) : 1;
        sizes[static_cast<std::size_t>(c - m->BlockFirst)] = size > 0 ? size : 1;
    }
    return sizes;
}

}  // namespace

int32_t StepRuledByRounding(const TModuleRecord* m, const std::vector<Extended>& x,
                            const std::function<bool(std::vector<Extended>&, std::vector<Extended>&)>& solveAgain) {
    const int32_t first = m->BlockFirst, last = m->BlockLast;
    const std::vector<TIncidenceEntry>& E = IncidenceEntries(m);
    // Each row's rounding: the sizes of its quotients' roundings times the step.
    std::vector<Extended> rounding(x.size(), 0);
    bool any = false;
    for (int32_t row = first; row <= last; ++row) {
        Extended sum = 0;
        for (int32_t h = m->RowHeads[static_cast<std::size_t>(row)]; h; h = E[static_cast<std::size_t>(h)].NextInRow) {
            const TIncidenceEntry& entry = E[static_cast<std::size_t>(h)];
            if (entry.VarIndex < 1 || entry.Rounding <= NothingHeld || entry.Column < first || entry.Column > last)
                continue;
            sum += ScaledByPowerOfTwo(std::fabs(x[static_cast<std::size_t>(entry.Column - first)]), entry.Rounding);
        }
        any = any || sum > 0;
        rounding[static_cast<std::size_t>(row - first)] = sum;
    }
    if (!any) return 0;
    // The step and its error measured against the variables' sizes.
    const std::vector<Extended> sizes = ColumnSizes(m);
    Extended largestStep = 0;
    for (std::size_t k = 0; k < sizes.size() && k < x.size(); ++k)
        largestStep = std::max(largestStep, std::fabs(x[k]) / sizes[k]);
    // The roundings' signs are unknown: two patterns, drawn by row and its opposite on
    // alternate rows, so that rows that are multiples of each other (the case looked
    // for) cannot cancel the error in both.
    int32_t ruled = 0;
    Extended worst = largestStep;
    std::vector<Extended> errors[2] = {std::vector<Extended>(rounding.size()), std::vector<Extended>(rounding.size())};
    for (const bool alternate : {false, true}) {
        std::vector<Extended>& error = errors[alternate ? 1 : 0];
        for (std::size_t k = 0; k < rounding.size(); ++k) {
            const int32_t row = first + static_cast<int32_t>(k);
            error[k] = SignOfRow(row) * ((alternate && (row & 1) != 0) ? -rounding[k] : rounding[k]);
        }
    }
    if (!solveAgain(errors[0], errors[1])) return 0;
    for (const std::vector<Extended>& error : errors)
        for (int32_t c = first; c <= last; ++c) {
            const std::size_t k = static_cast<std::size_t>(c - first);
            if (const Extended e = std::fabs(error[k]) / sizes[k]; !(e <= worst)) {
                worst = e;
                ruled = c;
            }
        }
    return ruled;
}

std::vector<Extended> SingularProbe(const TModuleRecord* m) {
    const int32_t first = m->BlockFirst, last = m->BlockLast;
    const std::vector<TIncidenceEntry>& E = IncidenceEntries(m);
    const std::vector<Extended> sizes = ColumnSizes(m);
    std::vector<Extended> probe(sizes.size(), 1);
    for (int32_t row = first; row <= last; ++row) {
        Extended largest = 0;
        for (int32_t h = m->RowHeads[static_cast<std::size_t>(row)]; h; h = E[static_cast<std::size_t>(h)].NextInRow) {
            const TIncidenceEntry& entry = E[static_cast<std::size_t>(h)];
            if (entry.Column < first || entry.Column > last) continue;
            largest = std::max(largest, std::fabs(entry.Value) * sizes[static_cast<std::size_t>(entry.Column - first)]);
        }
        // A row of nothing the factorisation would have refused; 1 keeps the probe whole.
        if (largest > 0 && std::isfinite(largest)) probe[static_cast<std::size_t>(row - first)] = largest;
    }
    return probe;
}

bool ProbeFindsSingular(const TModuleRecord* m, const std::vector<Extended>& solved) {
    const std::vector<Extended> sizes = ColumnSizes(m);
    const Extended limit = PowerOfTwo(CancelledBits);
    for (std::size_t k = 0; k < solved.size() && k < sizes.size(); ++k)
        if (!(std::fabs(solved[k]) / sizes[k] <= limit)) return true;
    return false;
}

}  // namespace qel
