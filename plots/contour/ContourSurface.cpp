/*
 * Fits a smooth surface to scattered points and samples it. MergeEqualPoints and ThinPoints reduce
 * a point set in place; Fit maps points to the unit square, fills an n by n matrix of basis values
 * and solves it through DecomposeLU and SolveLU, which turns the z values in c_ into weights. At
 * and Grid sum those weights over the stored points, so they need a Fit that returned true.
 * Progress runs on one scale: 60 after the matrix, 90 after the decomposition, 95 after Fit and
 * 100 after Grid.
 */
#include "plots/contour/ContourSurface.h"
#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <utility>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"

namespace qel {

namespace {

bool Report(const TContourProgress& progress, int32_t percent) { return !progress || progress(percent); }

// Values outside the limits map outside 0 to 1: between 10 and 30, 15 gives 0.25 and 35 gives
// 1.25. Equal limits give 0 instead of a division by zero.
double Unit(Extended value, Extended min, Extended max) {
    const double span = static_cast<double>(max) - static_cast<double>(min);
    return span != 0 ? (static_cast<double>(value) - static_cast<double>(min)) / span : 0;
}

// d2 is already squared, so with s at 0 this is the plain distance, and a larger s rounds off the
// tip at each point.
double Multiquadric(double d2, double s) { return std::sqrt(d2 + s); }

}  // namespace

// Coordinates must match exactly; the later z is dropped, not averaged. The order of the kept
// points is unchanged.
void MergeEqualPoints(TContourPoints& p) {
    std::map<std::pair<Extended, Extended>, bool> seen;
    TContourPoints kept;
    for (std::size_t i = 0; i < p.Size(); ++i) {
        if (!seen.emplace(std::make_pair(p.X[i], p.Y[i]), true).second) continue;
        kept.X.push_back(p.X[i]);
        kept.Y.push_back(p.Y[i]);
        kept.Z.push_back(p.Z[i]);
    }
    p = std::move(kept);
}

// Resolution 15 makes 225 cells, so 218 points pass unchanged and 219 are thinned.
bool ThinPoints(TContourPoints& p, int32_t resolution, const TContourRange& r) {
    const int32_t cells = std::min(resolution, MaxThinningCells);
    // Fewer points than the grid has cells are fitted as they are.
    if (static_cast<int64_t>(p.Size()) < static_cast<int64_t>(cells) * cells - 6) return true;
    {
        std::vector<int64_t> first(static_cast<std::size_t>(cells * cells), -1);
        // A point exactly on an axis's upper limit belongs to the last cell.
        auto cell = [cells](Extended v, Extended min, Extended max) {
            // Cells count from 1. With 15 cells over 0 to 30, 10 falls in cell 6, while 30 would
            // give 16 and is put back into 15.
            const int64_t c = static_cast<int64_t>(std::trunc(cells * (v - min) / (max - min))) + 1;
            return c == cells + 1 && v == max ? cells : c;
        };
        for (std::size_t k = 0; k < p.Size(); ++k) {
            const int64_t i = cell(p.X[k], r.XMin, r.XMax), j = cell(p.Y[k], r.YMin, r.YMax);
            if (i < 1 || i > cells || j < 1 || j > cells) continue;
            int64_t& slot = first[static_cast<std::size_t>((i - 1) * cells + (j - 1))];
            if (slot < 0) slot = static_cast<int64_t>(k);
        }
        TContourPoints kept;
        for (int64_t k : first) {
            if (k < 0) continue;
            kept.X.push_back(p.X[static_cast<std::size_t>(k)]);
            kept.Y.push_back(p.Y[static_cast<std::size_t>(k)]);
            kept.Z.push_back(p.Z[static_cast<std::size_t>(k)]);
        }
        p = std::move(kept);
    }
    if (p.Size() < MinContourPoints) {
        SetError(ErrContourNotEnoughData);
        return false;
    }
    return true;
}

// On success a holds both factors: the upper one on and above the diagonal, the lower one below it
// with its diagonal of ones left out. rows[j] is the row exchanged with row j at step j. After
// false, a may be partly overwritten.
bool DecomposeLU(std::vector<double>& a, std::size_t n, std::vector<int32_t>& rows, const TContourProgress& progress) {
    auto at = [&a, n](std::size_t i, std::size_t j) -> double& { return a[i * n + j]; };
    std::vector<double> scale(n);
    rows.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        double big = 0;
        for (std::size_t j = 0; j < n; ++j) big = std::max(big, std::fabs(at(i, j)));
        if (big == 0) {
            SetError(ErrSingularity);
            return false;
        }
        scale[i] = 1 / big;
    }
    if (!Report(progress, 70)) return false;
    // Column j is worked on as a copy of its own: the sums then run along rows of the
    // matrix and the copy, both in memory order (the same sums in the same order).
    std::vector<double> column(n);
    for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t k = 0; k < n; ++k) column[k] = at(k, j);
        // Ascending order matters: each sum uses the entries of the column above it, which must
        // already be final.
        for (std::size_t i = 0; i < j; ++i) {
            const double* row = &a[i * n];
            double sum = column[i];
            for (std::size_t k = 0; k < i; ++k) sum -= row[k] * column[k];
            column[i] = sum;
        }
        double big = 0;
        std::size_t pivot = j;
        for (std::size_t i = j; i < n; ++i) {
            const double* row = &a[i * n];
            double sum = column[i];
            for (std::size_t k = 0; k < j; ++k) sum -= row[k] * column[k];
            column[i] = sum;
            // Candidates are weighed against the largest entry of their original row: 2 in a row
            // whose largest is 4 beats 3 in a row whose largest is 300, by 0.5 to 0.01.
            if (scale[i] * std::fabs(sum) >= big) {
                big = scale[i] * std::fabs(sum);
                pivot = i;
            }
        }
        for (std::size_t k = 0; k < n; ++k) at(k, j) = column[k];
        if (pivot != j) {
            for (std::size_t k = 0; k < n; ++k) std::swap(at(pivot, k), at(j, k));
            // Row j is finished, so only its old scale has to move along with the row now at
            // pivot.
            scale[pivot] = scale[j];
        }
        rows[j] = static_cast<int32_t>(pivot);
        if (at(j, j) == 0) at(j, j) = 1E-20;
        const double divisor = 1 / at(j, j);
        for (std::size_t i = j + 1; i < n; ++i) at(i, j) *= divisor;
        if (!Report(progress, 70 + static_cast<int32_t>(20 * (j + 1) / n))) return false;
    }
    return true;
}

void SolveLU(const std::vector<double>& lu, std::size_t n, const std::vector<int32_t>& rows, std::vector<double>& b) {
    auto at = [&lu, n](std::size_t i, std::size_t j) { return lu[i * n + j]; };
    // Forward substitution, skipping the leading zeros of the right-hand side.
    std::size_t firstNonZero = n;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t p = static_cast<std::size_t>(rows[i]);
        double sum = b[p];
        // The exchanges are replayed in the order they were made; the displaced value waits at p
        // until its turn comes.
        b[p] = b[i];
        if (firstNonZero < n) {
            for (std::size_t j = firstNonZero; j < i; ++j) sum -= at(i, j) * b[j];
        } else if (sum != 0) {
            firstNonZero = i;
        }
        b[i] = sum;
    }
    for (std::size_t i = n; i-- > 0;) {
        double sum = b[i];
        for (std::size_t j = i + 1; j < n; ++j) sum -= at(i, j) * b[j];
        b[i] = sum / at(i, i);
    }
}

bool TContourSurface::Fit(const TContourPoints& points, const TContourRange& range, double smoothing,
                          const TContourProgress& progress) {
    range_ = range;
    s_ = smoothing;
    const std::size_t n = points.Size();
    try {
        u_.assign(n, 0);
        v_.assign(n, 0);
        c_.assign(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            u_[i] = Unit(points.X[i], range.XMin, range.XMax);
            v_[i] = Unit(points.Y[i], range.YMin, range.YMax);
            c_[i] = static_cast<double>(points.Z[i]);
        }
        // This matrix dominates the memory: 961 points, one per cell of a 31 by 31 grid, need
        // about 7.4 MB.
        std::vector<double> a(n * n);
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j) {
                const double du = u_[i] - u_[j], dv = v_[i] - v_[j];
                a[i * n + j] = Multiquadric(du * du + dv * dv, s_);
            }
            if (!Report(progress, static_cast<int32_t>(60 * (i + 1) / n))) return false;
        }
        std::vector<int32_t> rows;
        if (!DecomposeLU(a, n, rows, progress)) return false;
        if (!Report(progress, 94)) return false;
        SolveLU(a, n, rows, c_);
        return Report(progress, 95);
    } catch (const std::bad_alloc&) {
        // With the lists empty, Evaluate returns 0 and reads nothing.
        u_.clear();
        v_.clear();
        c_.clear();
        SetError(ErrOutOfMemory);
        return false;
    }
}

double TContourSurface::Evaluate(double u, double v) const {
    double f = 0;
    for (std::size_t i = 0; i < c_.size(); ++i) {
        const double du = u_[i] - u, dv = v_[i] - v;
        f += c_[i] * Multiquadric(du * du + dv * dv, s_);
    }
    return f;
}

double TContourSurface::At(Extended x, Extended y) const {
    return Evaluate(Unit(x, range_.XMin, range_.XMax), Unit(y, range_.YMin, range_.YMax));
}

// n counts the cells, so each side has n + 1 values and both limits are sampled. It must be at
// least 1, as it is a divisor.
std::vector<std::vector<Extended>> TContourSurface::Grid(int32_t n, const TContourProgress& progress) const {
    std::vector<std::vector<Extended>> grid(static_cast<std::size_t>(n + 1), std::vector<Extended>(n + 1));
    for (int32_t r = 0; r <= n; ++r) {
        for (int32_t s = 0; s <= n; ++s)
            grid[r][s] = Evaluate(static_cast<double>(r) / n, static_cast<double>(s) / n);
        if (!Report(progress, 95 + static_cast<int32_t>(std::nearbyint(5.0 * r / n)))) return {};
    }
    return grid;
}

}  // namespace qel
