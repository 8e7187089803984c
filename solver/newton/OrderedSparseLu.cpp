#include "solver/newton/OrderedSparseLu.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include "solver/newton/CancelledPivots.h"

namespace qel {

int32_t TOrderedSparseLu::Reach(const TSparseColumns& a, int32_t column, uint32_t stamp) {
    int32_t top = n_;
    const auto firstChild = [&](int32_t row) -> int64_t {
        const int32_t s = stepOfRow_[row];
        return s >= 0 ? lStart_[s] : 0;
    };
    for (int32_t t = a.start[column]; t < a.start[column + 1]; ++t) {
        const int32_t root = a.row[t];
        if (visited_[root] == stamp) continue;
        // Depth first, without recursion: a column of a large grid reaches deep.
        int32_t depth = 0;
        stack_[0] = root;
        resume_[0] = firstChild(root);
        visited_[root] = stamp;
        while (depth >= 0) {
            const int32_t j = stack_[depth];
            const int32_t s = stepOfRow_[j];
            bool descended = false;
            if (s >= 0) {
                const int64_t end = searchEnd_[s];
                for (int64_t p = resume_[depth]; p < end; ++p) {
                    const int32_t i = lRow_[p];
                    if (visited_[i] == stamp) continue;
                    resume_[depth] = p + 1;
                    visited_[i] = stamp;
                    ++depth;
                    stack_[depth] = i;
                    resume_[depth] = firstChild(i);
                    descended = true;
                    break;
                }
            }
            if (!descended) {
                reach_[--top] = j;
                --depth;
            }
        }
    }
    return top;
}

// Where column s of L holds the pivot row of step k and U holds (s, k), every row of
// L(:, s) not yet pivotal is in L(:, k) too: a search that reaches s reaches them
// through k, and s's search can stop after its pivotal rows, which go to the front.
void TOrderedSparseLu::Prune(int32_t top, int32_t k) {
    const int32_t pivotRow = pivotRow_[k];
    for (int32_t q = top; q < n_; ++q) {
        const int32_t s = stepOfRow_[reach_[q]];
        if (s < 0 || s == k || pruned_[s]) continue;
        bool holdsPivot = false;
        for (int64_t p = lStart_[s]; p < lStart_[s + 1] && !holdsPivot; ++p) holdsPivot = lRow_[p] == pivotRow;
        if (!holdsPivot) continue;
        // Each multiplier's size goes with it (where sizes are followed one by one).
        const bool sized = !lHeld_.empty();
        int64_t kept = lStart_[s];
        for (int64_t p = lStart_[s]; p < lStart_[s + 1]; ++p)
            if (stepOfRow_[lRow_[p]] >= 0) {
                std::swap(lRow_[p], lRow_[kept]);
                std::swap(lValue_[p], lValue_[kept]);
                if (sized) std::swap(lHeld_[p], lHeld_[kept]);
                ++kept;
            }
        searchEnd_[s] = kept;
        pruned_[s] = 1;
    }
}

bool TOrderedSparseLu::Factor(const TSparseColumns& a, const std::vector<int32_t>& columnOrder,
                              const std::vector<int32_t>& pairedRow, Extended threshold,
                              const std::vector<Extended>* rowWeights) {
    // First with the sizes bounded by column, which costs next to nothing beside the
    // arithmetic; where a bound cannot clear a pivot, once more with every size followed.
    switch (FactorPass<false>(a, columnOrder, pairedRow, threshold, rowWeights)) {
    case TPassEnd::Done: return true;
    case TPassEnd::Failed: return false;
    case TPassEnd::NeedsSizes: break;
    }
    return FactorPass<true>(a, columnOrder, pairedRow, threshold, rowWeights) == TPassEnd::Done;
}

// With Tracked each row follows the size it held through every update, and each
// multiplier keeps the size it counts at (CancelledPivots.h). Without it, each column
// of L keeps only the largest of those sizes, and a column's rows share one bound: the
// largest size any update of the column carried (a row's updates all come before it
// in the order of the reach, so its bound when it is reached covers them). Held sizes
// only ever rule a pivot out, and a bound at least as large as the size held rules out
// at least as much: a pivot the bound clears is the one the sizes would have taken,
// and the factors are the same; a pivot it does not clear ends the pass (NeedsSizes).
template <bool Tracked>
TOrderedSparseLu::TPassEnd TOrderedSparseLu::FactorPass(const TSparseColumns& a, const std::vector<int32_t>& columnOrder,
                                                        const std::vector<int32_t>& pairedRow, Extended threshold,
                                                        const std::vector<Extended>* rowWeights) {
    n_ = a.n;
    failedStep_ = -1;
    columnOrder_ = columnOrder;
    stepOfRow_.assign(n_, -1);
    pivotRow_.assign(n_, -1);
    lStart_.assign(1, 0);
    uStart_.assign(1, 0);
    lRow_.clear();
    lValue_.clear();
    lHeld_.clear();
    lHeldLargest_.clear();
    uStep_.clear();
    uValue_.clear();
    // Room for the fill of a grid of this size, so that the factors seldom move.
    const std::size_t room = a.row.size() * 4;
    lRow_.reserve(room);
    lValue_.reserve(room);
    if (Tracked) lHeld_.reserve(room);
    uStep_.reserve(room);
    uValue_.reserve(room);
    diagonal_.clear();
    searchEnd_.clear();
    pruned_.clear();
    work_.assign(n_, 0);
    held_.assign(n_, NothingHeld);
    if (rowWeights && static_cast<int32_t>(rowWeights->size()) >= n_) {
        rowFactor_.assign(rowWeights->begin(), rowWeights->begin() + n_);
    } else {
        rowFactor_.assign(n_, 0);
        for (std::size_t t = 0; t < a.row.size(); ++t)
            rowFactor_[a.row[t]] = std::max(rowFactor_[a.row[t]], std::fabs(a.value[t]));
        for (Extended& f : rowFactor_) f = f > 0 ? 1 / f : 0;
    }
    reach_.assign(n_, 0);
    stack_.assign(n_, 0);
    resume_.assign(n_, 0);
    visited_.assign(n_, 0);
    for (int32_t k = 0; k < n_; ++k) {
        const int32_t c = columnOrder_[k];
        const uint32_t stamp = static_cast<uint32_t>(k) + 1;
        const int32_t top = Reach(a, c, stamp);
        for (int32_t t = a.start[c]; t < a.start[c + 1]; ++t) {
            work_[a.row[t]] += a.value[t];
            held_[a.row[t]] = HeldAfter(held_[a.row[t]], SizeHeld(a.value[t]));
        }
        // The rows reached, in order: each pivot row's final value eliminates below it.
        // Two rows at a time (the rows of a column are distinct): the same arithmetic.
        // Each row keeps the size of the largest value it held, for the test of its pivot.
        Extended* work = work_.data();
        int32_t* held = held_.data();
        const int32_t* rows = lRow_.data();
        const Extended* multipliers = lValue_.data();
        const int32_t* multipliersHeld = lHeld_.data();
        // Untracked: the largest size an update of this column carried so far.
        int32_t updates = NothingHeld;
        for (int32_t q = top; q < n_; ++q) {
            const int32_t j = reach_[q];
            const int32_t s = stepOfRow_[j];
            const Extended x = work[j];
            if (s < 0 || x == 0) continue;
            int64_t p = lStart_[s];
            const int64_t end = lStart_[s + 1];
            if constexpr (Tracked) {
                const int32_t xHeld = EffectiveSize(x, held[j]);
                for (; p + 2 <= end; p += 2) {
                    const int32_t r0 = rows[p], r1 = rows[p + 1];
                    work[r0] -= multipliers[p] * x;
                    work[r1] -= multipliers[p + 1] * x;
                    held[r0] = HeldAfter(held[r0], multipliersHeld[p] + xHeld);
                    held[r1] = HeldAfter(held[r1], multipliersHeld[p + 1] + xHeld);
                }
                if (p < end) {
                    work[rows[p]] -= multipliers[p] * x;
                    held[rows[p]] = HeldAfter(held[rows[p]], multipliersHeld[p] + xHeld);
                }
            } else {
                const int32_t xHeld = EffectiveSize(x, HeldAfter(held[j], updates));
                if (p < end) updates = HeldAfter(updates, lHeldLargest_[s] + xHeld);
                for (; p + 2 <= end; p += 2) {
                    const int32_t r0 = rows[p], r1 = rows[p + 1];
                    work[r0] -= multipliers[p] * x;
                    work[r1] -= multipliers[p + 1] * x;
                }
                if (p < end) work[rows[p]] -= multipliers[p] * x;
            }
        }
        // The size each row held, or its bound.
        const auto heldBy = [&](int32_t row) { return Tracked ? held_[row] : HeldAfter(held_[row], updates); };
        // Candidates are compared against the sizes of their rows, so that the units
        // of the rows choose nothing (the column's units are the same for all).
        Extended largest = 0;
        int32_t best = -1;
        for (int32_t q = top; q < n_; ++q) {
            const int32_t j = reach_[q];
            if (stepOfRow_[j] >= 0) continue;
            if (const Extended v = AgainstRow(j); v > largest) {
                largest = v;
                best = j;
            }
        }
        const int32_t paired = pairedRow[c];
        const bool takePaired = best >= 0 && paired >= 0 && paired < n_ && visited_[paired] == stamp &&
                                stepOfRow_[paired] < 0 && AgainstRow(paired) >= threshold * largest;
        int32_t pivotRow = takePaired ? paired : best;
        if (!Tracked && (pivotRow < 0 || Cancelled(work_[pivotRow], heldBy(pivotRow)))) {
            for (int32_t q = top; q < n_; ++q) {
                work_[reach_[q]] = 0;
                held_[reach_[q]] = NothingHeld;
            }
            return TPassEnd::NeedsSizes;
        }
        if (pivotRow >= 0 && Cancelled(work_[pivotRow], held_[pivotRow])) pivotRow = LargestNotCancelled(top);
        if (pivotRow < 0) {
            failedStep_ = k;
            for (int32_t q = top; q < n_; ++q) {
                work_[reach_[q]] = 0;
                held_[reach_[q]] = NothingHeld;
            }
            return TPassEnd::Failed;
        }
        const Extended pivot = work_[pivotRow];
        const int32_t pivotSize = SizeExponent(pivot);
        int32_t multipliersLargest = NothingHeld;
        // Every entry reached is kept, zero or not: the search of later columns relies
        // on the pattern alone.
        for (int32_t q = top; q < n_; ++q) {
            const int32_t j = reach_[q];
            const Extended x = work_[j];
            const int32_t xHeld = heldBy(j);
            work_[j] = 0;
            held_[j] = NothingHeld;
            if (j == pivotRow) continue;
            if (const int32_t s = stepOfRow_[j]; s >= 0) {
                uStep_.push_back(s);
                uValue_.push_back(x);
            } else {
                lRow_.push_back(j);
                lValue_.push_back(x / pivot);
                const int32_t multiplierHeld = EffectiveSize(x, xHeld) - pivotSize;
                if constexpr (Tracked) lHeld_.push_back(multiplierHeld);
                else multipliersLargest = std::max(multipliersLargest, multiplierHeld);
            }
        }
        if (!Tracked) lHeldLargest_.push_back(multipliersLargest);
        uStart_.push_back(static_cast<int64_t>(uStep_.size()));
        lStart_.push_back(static_cast<int64_t>(lRow_.size()));
        diagonal_.push_back(pivot);
        searchEnd_.push_back(lStart_.back());
        pruned_.push_back(0);
        stepOfRow_[pivotRow] = k;
        pivotRow_[k] = pivotRow;
        Prune(top, k);
    }
    for (int32_t& r : lRow_) r = stepOfRow_[r];
    return TPassEnd::Done;
}

int32_t TOrderedSparseLu::LargestNotCancelled(int32_t top) const {
    Extended largest = 0;
    int32_t best = -1;
    for (int32_t q = top; q < n_; ++q) {
        const int32_t j = reach_[q];
        if (stepOfRow_[j] >= 0 || Cancelled(work_[j], held_[j])) continue;
        if (const Extended v = std::fabs(work_[j]); v > largest) {
            largest = v;
            best = j;
        }
    }
    return best;
}

void TOrderedSparseLu::Solve(std::vector<Extended>& b) const {
    std::vector<Extended> z(static_cast<std::size_t>(n_));
    for (int32_t k = 0; k < n_; ++k) z[k] = b[pivotRow_[k]];
    for (int32_t k = 0; k < n_; ++k) {
        const Extended x = z[k];
        if (x == 0) continue;
        for (int64_t p = lStart_[k]; p < lStart_[k + 1]; ++p) z[lRow_[p]] -= lValue_[p] * x;
    }
    for (int32_t k = n_ - 1; k >= 0; --k) {
        const Extended x = z[k] /= diagonal_[k];
        if (x == 0) continue;
        for (int64_t p = uStart_[k]; p < uStart_[k + 1]; ++p) z[uStep_[p]] -= uValue_[p] * x;
    }
    for (int32_t k = 0; k < n_; ++k) b[columnOrder_[k]] = z[k];
}

}  // namespace qel
