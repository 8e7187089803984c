// Dense linear systems of at most 12 equations, for the Newton steps of the blends'
// phase-equilibrium iterations: Crout's LU factorisation with implicit partial
// pivoting (each row scaled by its largest magnitude when a pivot is chosen), then
// forward and back substitution. Rows and columns are numbered 1 to 12; a system of
// n equations uses the leading n x n block.
#pragma once
#include <cstdint>

namespace coldmere {

struct TMatrix12 {
    static constexpr int Size = 12;
    double Values[Size][Size] = {};
    double& operator()(int i, int j) { return Values[i - 1][j - 1]; }
    double operator()(int i, int j) const { return Values[i - 1][j - 1]; }
};

struct TVector12 {
    double Values[TMatrix12::Size] = {};
    double& operator[](int i) { return Values[i - 1]; }
    double operator[](int i) const { return Values[i - 1]; }
};

// Entry j: the row interchanged with row j during the factorisation.
struct TIndexVector12 {
    int32_t Values[TMatrix12::Size] = {};
    int32_t& operator[](int i) { return Values[i - 1]; }
    int32_t operator[](int i) const { return Values[i - 1]; }
};

// Replaces a by the LU factors of its row-permuted copy (unit lower triangle below
// the diagonal), records the interchanges in indx and their parity in d (+1 or -1).
// singular is set, and the call ends at once with a, indx and d unusable, when a
// row is entirely zero. A zero pivot is replaced by 1e-20; where every candidate
// pivot of a column is zero, row j stays the pivot row.
void LUDecompose(TMatrix12& a, int n, TIndexVector12& indx, double& d, bool& singular);

// Solves the factorised system for b, in place. The factors and the index vector are
// taken by value, so one factorisation serves any number of right-hand sides.
void LUBackSubstitute(TMatrix12 a, int n, TIndexVector12 indx, TVector12& b);

}  // namespace coldmere
