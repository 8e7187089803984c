// Sparse LU factorisation of a square matrix with its columns taken in a given order
// (a fill-reducing one), column by column: each column is solved against the factors
// so far (a sparse triangular solve that visits only the rows it reaches), then its
// pivot row chosen by threshold partial pivoting. The factors live in compressed
// columns of their own.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>
#include "core/base/Types.h"

namespace qel {

// A square matrix in compressed columns: column j's rows are row[start[j]] ..
// row[start[j + 1] - 1], with their values; rows 0..n-1.
struct TSparseColumns {
    int32_t n = 0;
    std::vector<int32_t> start, row;
    std::vector<Extended> value;
};

class TOrderedSparseLu {
public:
    // Factorises a with column columnOrder[k] at step k. The pivot of column c is
    // row pairedRow[c] (the row the order was made for) when its magnitude against its
    // row's largest in a is at least threshold times the largest candidate's, else the
    // largest candidate by that measure; when the
    // elimination cancelled that one (CancelledPivots.h), the largest candidate it did
    // not cancel. False when it cancelled them all: failedStep then names the step.
    // May throw std::bad_alloc.
    // rowWeights, when given, stand for the rows' largest in a: a candidate counts as
    // its magnitude times its row's weight.
    bool Factor(const TSparseColumns& a, const std::vector<int32_t>& columnOrder,
                const std::vector<int32_t>& pairedRow, Extended threshold,
                const std::vector<Extended>* rowWeights = nullptr);
    // b by rows in, the solution by columns out.
    void Solve(std::vector<Extended>& b) const;

    int32_t FailedStep() const { return failedStep_; }
    // Entries of L (without its unit diagonal) and of U.
    std::size_t FactorEntries() const { return lRow_.size() + uStep_.size() + diagonal_.size(); }
    // The row that was pivot row at each step.
    const std::vector<int32_t>& PivotRows() const { return pivotRow_; }

private:
    enum class TPassEnd { Done, Failed, NeedsSizes };
    template <bool Tracked>
    TPassEnd FactorPass(const TSparseColumns& a, const std::vector<int32_t>& columnOrder,
                        const std::vector<int32_t>& pairedRow, Extended threshold,
                        const std::vector<Extended>* rowWeights);
    // Rows reached from column's rows through the factors so far, in an order in which
    // a row comes after every row whose elimination changes it; into reach_[top..n).
    int32_t Reach(const TSparseColumns& a, int32_t column, uint32_t stamp);
    void Prune(int32_t top, int32_t step);
    // Of the rows reached and not yet pivotal, the largest value the elimination did
    // not cancel; -1 when it cancelled them all.
    int32_t LargestNotCancelled(int32_t top) const;

    int32_t n_ = 0;
    int32_t failedStep_ = -1;
    std::vector<int32_t> columnOrder_;
    std::vector<int32_t> stepOfRow_, pivotRow_;  // -1: not yet a pivot row
    // L by steps: rows (row numbers while factorising, steps once done) and multipliers.
    std::vector<int64_t> lStart_;
    std::vector<int32_t> lRow_;
    std::vector<Extended> lValue_;
    // The size each multiplier counts at in products (CancelledPivots.h), while factorising.
    std::vector<int32_t> lHeld_;
    // Without those: the largest of them in each column of L.
    std::vector<int32_t> lHeldLargest_;
    // Where the search through each column of L may stop, and whether it was cut.
    std::vector<int64_t> searchEnd_;
    std::vector<uint8_t> pruned_;
    // U by steps, without its diagonal: the step of each entry's row.
    std::vector<int64_t> uStart_;
    std::vector<int32_t> uStep_;
    std::vector<Extended> uValue_;
    std::vector<Extended> diagonal_;
    // Work of the triangular solves, and the size each row's value held in it.
    std::vector<Extended> work_;
    std::vector<int32_t> held_;
    // What a candidate of each row is multiplied by when candidates are compared: 1 over
    // the row's largest in the matrix factorised, or the weight given.
    std::vector<Extended> rowFactor_;
    Extended AgainstRow(int32_t row) const { return std::fabs(work_[row]) * rowFactor_[row]; }
    std::vector<int32_t> reach_, stack_;
    std::vector<int64_t> resume_;
    std::vector<uint32_t> visited_;
};

}  // namespace qel
