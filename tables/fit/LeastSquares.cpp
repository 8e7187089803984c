#include "tables/fit/LeastSquares.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>

namespace qel {

namespace {

using Column = std::vector<Extended>;

// The largest column sum of |m| over the upper triangle of a p x p matrix.
Extended UpperOneNorm(const FitMatrix& m) {
    Extended norm = 0;
    for (std::size_t j = 0; j < m.size(); ++j) {
        Extended sum = 0;
        for (std::size_t i = 0; i <= j; ++i) sum += std::fabs(m[i][j]);
        norm = std::max(norm, sum);
    }
    return norm;
}

// Applies the reflection I - 2 v v^T / (v^T v), v zero above row k, to x.
void Reflect(const Column& v, Extended vv, std::size_t k, Column& x) {
    Extended d = 0;
    for (std::size_t i = k; i < v.size(); ++i) d += v[i] * x[i];
    d = 2 * d / vv;
    for (std::size_t i = k; i < v.size(); ++i) x[i] -= d * v[i];
}

}  // namespace

bool SolveLeastSquares(const std::vector<std::vector<Extended>>& design, const std::vector<Extended>& y,
                       TLeastSquaresSolution& solution) {
    solution = TLeastSquaresSolution{};
    const std::size_t n = design.size();
    const std::size_t p = n == 0 ? 0 : design[0].size();
    if (p == 0 || n < p || y.size() != n) return false;

    // The columns, each scaled to unit length so that the pivoting compares their
    // directions and not their units.
    std::vector<Column> a(p, Column(n));
    Column scale(p, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (design[i].size() != p || !std::isfinite(y[i])) return false;
        for (std::size_t j = 0; j < p; ++j) {
            if (!std::isfinite(design[i][j])) return false;
            a[j][i] = design[i][j];
        }
    }
    for (std::size_t j = 0; j < p; ++j) {
        // The largest element first keeps the sum of squares within range.
        Extended big = 0;
        for (Extended v : a[j]) big = std::max(big, std::fabs(v));
        if (big == 0) return false;
        Extended squares = 0;
        for (Extended v : a[j]) squares += (v / big) * (v / big);
        scale[j] = big * std::sqrt(squares);
        for (Extended& v : a[j]) v /= scale[j];
    }

    Column qty = y;
    std::vector<std::size_t> order(p);
    std::iota(order.begin(), order.end(), 0);
    Column v(n);
    for (std::size_t k = 0; k < p; ++k) {
        // The column with the most length left below row k goes next.
        std::size_t best = k;
        Extended bestSquares = -1;
        for (std::size_t j = k; j < p; ++j) {
            Extended squares = 0;
            for (std::size_t i = k; i < n; ++i) squares += a[j][i] * a[j][i];
            if (squares > bestSquares) {
                bestSquares = squares;
                best = j;
            }
        }
        std::swap(a[k], a[best]);
        std::swap(order[k], order[best]);
        const Extended norm = std::sqrt(bestSquares);
        if (norm == 0) return false;
        const Extended alpha = a[k][k] > 0 ? -norm : norm;
        std::fill(v.begin(), v.end(), 0);
        for (std::size_t i = k; i < n; ++i) v[i] = a[k][i];
        v[k] -= alpha;
        Extended vv = 0;
        for (std::size_t i = k; i < n; ++i) vv += v[i] * v[i];
        for (std::size_t j = k + 1; j < p; ++j) Reflect(v, vv, k, a[j]);
        Reflect(v, vv, k, qty);
        a[k][k] = alpha;
    }

    // R (upper triangle, by row) and its inverse.
    FitMatrix r = NewFitMatrix(static_cast<int32_t>(p)), rInverse = NewFitMatrix(static_cast<int32_t>(p));
    for (std::size_t j = 0; j < p; ++j) {
        for (std::size_t i = 0; i <= j; ++i) r[i][j] = a[j][i];
    }
    for (std::size_t j = 0; j < p; ++j) {
        rInverse[j][j] = 1 / r[j][j];
        for (std::size_t i = j; i-- > 0;) {
            Extended sum = 0;
            for (std::size_t m = i + 1; m <= j; ++m) sum += r[i][m] * rInverse[m][j];
            rInverse[i][j] = -sum / r[i][i];
        }
    }
    solution.Condition = UpperOneNorm(r) * UpperOneNorm(rInverse);
    if (!std::isfinite(solution.Condition) ||
        solution.Condition * LDBL_EPSILON > std::pow(10.0L, -static_cast<Extended>(LeastTrustedFitDigits))) {
        return false;
    }

    // c = S P R^-1 (Q^T y), and (A^T A)^-1 = S P R^-1 R^-T P^T S.
    solution.Coefficients.assign(p, 0);
    for (std::size_t i = 0; i < p; ++i) {
        Extended sum = 0;
        for (std::size_t m = i; m < p; ++m) sum += rInverse[i][m] * qty[m];
        solution.Coefficients[order[i]] = sum / scale[order[i]];
    }
    solution.Inverse = NewFitMatrix(static_cast<int32_t>(p));
    for (std::size_t i = 0; i < p; ++i) {
        for (std::size_t j = i; j < p; ++j) {
            Extended sum = 0;
            for (std::size_t m = j; m < p; ++m) sum += rInverse[i][m] * rInverse[j][m];
            const Extended value = sum / (scale[order[i]] * scale[order[j]]);
            solution.Inverse[order[i]][order[j]] = value;
            solution.Inverse[order[j]][order[i]] = value;
        }
    }

    solution.Residuals.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        Extended predicted = 0;
        for (std::size_t j = 0; j < p; ++j) predicted += design[i][j] * solution.Coefficients[j];
        solution.Residuals[i] = y[i] - predicted;
        solution.ResidualSquares += solution.Residuals[i] * solution.Residuals[i];
    }
    return true;
}

}  // namespace qel
