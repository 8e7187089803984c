/*
 * Solves small dense linear systems in two stages. The factorisation overwrites the matrix and
 * records its row interchanges, and the substitution replays those interchanges on a right-hand
 * side before solving. A caller has to check the singular flag between the two, since the factors
 * are unusable when it is set.
 */
#include "coldmere/mixture/LinearSolver.h"
#include <algorithm>
#include <cmath>
#include <utility>

namespace coldmere {

void LUDecompose(TMatrix12& a, int n, TIndexVector12& indx, double& d, bool& singular) {
    d = 1;
    singular = false;
    TVector12 scale;
    for (int i = 1; i <= n; ++i) {
        double big = 0;
        for (int j = 1; j <= n; ++j) big = std::max(big, std::fabs(a(i, j)));
        if (big == 0) {
            singular = true;
            return;
        }
        scale[i] = 1 / big;
    }
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i < j; ++i) {
            double sum = a(i, j);
            for (int k = 1; k < i; ++k) sum -= a(i, k) * a(k, j);
            a(i, j) = sum;
        }
        // Only a strictly larger candidate replaces the choice: ties keep the lowest row.
        double big = -1;
        int p = j;
        for (int i = j; i <= n; ++i) {
            double sum = a(i, j);
            for (int k = 1; k < j; ++k) sum -= a(i, k) * a(k, j);
            a(i, j) = sum;
            const double candidate = scale[i] * std::fabs(sum);
            if (candidate > big) {
                big = candidate;
                p = i;
            }
        }
        if (p != j) {
            for (int k = 1; k <= n; ++k) std::swap(a(p, k), a(j, k));
            d = -d;
            // Row j's scale follows it to position p. The scale of the chosen pivot row is not
            // read again, so it need not be kept.
            scale[p] = scale[j];
        }
        indx[j] = p;
        if (j < n) {
            if (a(j, j) == 0) a(j, j) = 1e-20;
            for (int i = j + 1; i <= n; ++i) a(i, j) /= a(j, j);
        }
    }
    // The loop guards the pivots of columns 1 to n - 1 only, and back substitution divides by this
    // one too.
    if (a(n, n) == 0) a(n, n) = 1e-20;
}

void LUBackSubstitute(TMatrix12 a, int n, TIndexVector12 indx, TVector12& b) {
    // The first row with a nonzero sum, 0 until one is found. Leading zeros stay zero in forward
    // substitution, so without interchanges b = (0, 0, 3) does no inner-loop work.
    int ii = 0;
    for (int i = 1; i <= n; ++i) {
        const int p = indx[i];
        double sum = b[p];
        b[p] = b[i];
        if (ii != 0) {
            for (int j = ii; j < i; ++j) sum -= a(i, j) * b[j];
        } else if (sum != 0) {
            ii = i;
        }
        b[i] = sum;
    }
    for (int i = n; i >= 1; --i) {
        double sum = b[i];
        for (int j = i + 1; j <= n; ++j) sum -= a(i, j) * b[j];
        b[i] = sum / a(i, i);
    }
}

}  // namespace coldmere
