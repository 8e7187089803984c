/*
 * Inverts a square matrix in place and carries the right side through the same row operations, so
 * one sweep yields both inverse and solution. Each round takes a pivot from the rows and columns
 * not yet used, swaps it onto the diagonal, scales its row and clears its column in the other
 * rows. The recorded swaps are undone at the end. Both inputs are overwritten as the rounds go,
 * even when a later round returns a fault.
 */
#include "tables/fit/GaussJordan.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include "core/errors/ErrorState.h"

namespace qel {

FitMatrix NewFitMatrix(int32_t n) {
    return FitMatrix(static_cast<std::size_t>(n), std::vector<Extended>(static_cast<std::size_t>(n), 0));
}

namespace {

TFault Singular() {
    ThrottledBeep();
    return TFault(ErrSingularity);
}

}  // namespace

std::optional<TFault> GaussJordanSolve(FitMatrix& a, int32_t n, std::vector<Extended>& b,
                                       std::vector<Extended>& result) {
    const auto size = static_cast<std::size_t>(n);
    std::vector<bool> used(size, false);
    std::vector<std::size_t> pivotRow(size), pivotCol(size);
    for (std::size_t round = 0; round < size; ++round) {
        Extended largest = 0;
        bool found = false;
        std::size_t row = 0, col = 0;
        for (std::size_t j = 0; j < size; ++j) {
            if (used[j]) continue;
            for (std::size_t k = 0; k < size; ++k) {
                if (used[k]) continue;
                // ">=" lets the last of equal elements win.
                if (std::fabs(a[j][k]) >= largest) {
                    largest = std::fabs(a[j][k]);
                    row = j;
                    col = k;
                    found = true;
                }
            }
        }
        if (!found) return Singular();  // only not-a-number elements were left
        // Marking col retires the pivot's row as well, because the swap below puts that row at
        // index col.
        used[col] = true;
        if (row != col) {
            std::swap(a[row], a[col]);
            std::swap(b[row], b[col]);
        }
        pivotRow[round] = row;
        pivotCol[round] = col;
        const Extended pivot = a[col][col];
        if (pivot == 0 || !std::isfinite(pivot)) return Singular();
        const Extended reciprocal = 1 / pivot;
        // Storing 1 before scaling leaves 1/pivot here, so the inverse grows in the matrix's own
        // storage: a 1 x 1 matrix 4 with right side 8 becomes 0.25 and 2.
        a[col][col] = 1;
        for (std::size_t k = 0; k < size; ++k) a[col][k] *= reciprocal;
        b[col] *= reciprocal;
        for (std::size_t r = 0; r < size; ++r) {
            if (r == col) continue;
            const Extended f = a[r][col];
            a[r][col] = 0;
            for (std::size_t k = 0; k < size; ++k) a[r][k] -= a[col][k] * f;
            b[r] -= b[col] * f;
        }
    }
    // Row swaps of the matrix are column swaps of its inverse, undone last to first. The solution
    // needs none, since the unknowns were never reordered.
    for (std::size_t round = size; round-- > 0;) {
        if (pivotRow[round] == pivotCol[round]) continue;
        for (std::size_t r = 0; r < size; ++r) std::swap(a[r][pivotRow[round]], a[r][pivotCol[round]]);
    }
    result.resize(std::max(result.size(), size));
    for (std::size_t i = 0; i < size; ++i) result[i] = b[i];
    return std::nullopt;
}

}  // namespace qel
