/*
 * Turns one block's sparse Jacobian entries and residuals into a damped least-squares correction,
 * solved densely in local arrays. The row chains are unpacked into a dense J and F, from which the
 * symmetric system A and its right side g are formed. Elimination then works in place, so g ends
 * up holding the solution. The caller's step is written only after every component has passed its
 * check, so a false return leaves it untouched.
 */
#include "solver/newton/LeastSquaresStep.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include "solver/newton/StructuralAnalysis.h"

namespace qel {

namespace {

// The damping: large enough that a singular J'J is solvable, small enough that the
// step is close to Gauss-Newton's along the directions the residuals see.
constexpr Extended kDamping = 1E-3L;

}  // namespace

bool LeastSquaresCorrection(const TModuleRecord* m, std::vector<Extended>& step) {
    const int32_t first = m->BlockFirst, n = m->BlockLast - m->BlockFirst + 1;
    // step is indexed by the model's own column numbers, not from the block's start: a block 3..5
    // has n = 3 but needs at least 6 elements.
    if (n < 1 || n > LeastSquaresBlockLimit || step.size() < static_cast<std::size_t>(m->BlockLast) + 1) return false;
    const auto N = static_cast<std::size_t>(n);
    std::vector<Extended> J(N * N, 0), F(N, 0);
    const std::vector<TIncidenceEntry>& E = IncidenceEntries(m);
    for (int32_t row = first; row <= m->BlockLast; ++row) {
        const TEquationRecord* e = RowEquation(m, row);
        if (!e) return false;
        F[static_cast<std::size_t>(row - first)] = e->RawResidual;
        // Links are indices into E, and 0 ends a row's chain.
        for (int32_t h = m->RowHeads[static_cast<std::size_t>(row)]; h; h = E[static_cast<std::size_t>(h)].NextInRow) {
            const TIncidenceEntry& entry = E[static_cast<std::size_t>(h)];
            // Columns outside the block have no place in the dense J.
            if (entry.VarIndex < 1 || entry.Column < first || entry.Column > m->BlockLast) continue;
            J[static_cast<std::size_t>(row - first) * N + static_cast<std::size_t>(entry.Column - first)] = entry.Value;
        }
    }
    // The normal equations A d = g, A = J'J + mu diag(J'J), g = J'F; a column no
    // residual sees keeps its variable still.
    std::vector<Extended> A(N * N, 0), g(N, 0);
    Extended largest = 0;
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = i; j < N; ++j) {
            Extended sum = 0;
            for (std::size_t k = 0; k < N; ++k) sum += J[k * N + i] * J[k * N + j];
            A[i * N + j] = A[j * N + i] = sum;
        }
        for (std::size_t k = 0; k < N; ++k) g[i] += J[k * N + i] * F[k];
        largest = std::max(largest, A[i * N + i]);
    }
    if (!(largest > 0) || !(largest < InfiniteValue)) return false;
    std::vector<bool> seen(N, false);
    for (std::size_t i = 0; i < N; ++i) {
        seen[i] = A[i * N + i] > 0;
        // Damping scales with each diagonal, so 4 becomes 4.004. An unseen column has only zeros
        // off the diagonal too, so 1 there with g = 0 gives a correction of exactly 0.
        A[i * N + i] = seen[i] ? A[i * N + i] * (1 + kDamping) : 1;
        if (!seen[i]) g[i] = 0;
    }
    // Gaussian elimination with partial pivoting (A is positive definite but for rounding).
    std::vector<std::size_t> order(N);
    for (std::size_t i = 0; i < N; ++i) order[i] = i;
    for (std::size_t c = 0; c < N; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < N; ++r)
            if (std::fabs(A[r * N + c]) > std::fabs(A[pivot * N + c])) pivot = r;
        if (!(std::fabs(A[pivot * N + c]) > 0)) return false;
        if (pivot != c) {
            // Only equations change places, so g[c] still belongs to variable c after the back
            // substitution.
            for (std::size_t k = 0; k < N; ++k) std::swap(A[c * N + k], A[pivot * N + k]);
            std::swap(g[c], g[pivot]);
        }
        for (std::size_t r = c + 1; r < N; ++r) {
            const Extended f = A[r * N + c] / A[c * N + c];
            if (f == 0) continue;
            for (std::size_t k = c; k < N; ++k) A[r * N + k] -= f * A[c * N + k];
            g[r] -= f * g[c];
        }
    }
    // Runs from the last row up, as g[k] for k > c must already be solved; testing before the
    // decrement lets the unsigned c reach 0.
    for (std::size_t c = N; c-- > 0;) {
        Extended sum = g[c];
        for (std::size_t k = c + 1; k < N; ++k) sum -= A[c * N + k] * g[k];
        g[c] = sum / A[c * N + c];
        // The cast also refuses values too large for a double.
        if (!std::isfinite(static_cast<double>(g[c]))) return false;
    }
    for (std::size_t i = 0; i < N; ++i) step[static_cast<std::size_t>(first) + i] = g[i];
    return true;
}

}  // namespace qel
