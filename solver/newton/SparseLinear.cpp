#include "solver/newton/SparseLinear.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <new>
#include <utility>
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/model/ModelStore.h"
#include "core/base/NumericHelpers.h"
#include "solver/newton/BlockSolver.h"
#include "solver/newton/MinimumDegreeOrder.h"
#include "solver/newton/OrderedSparseLu.h"
#include "solver/newton/CancelledPivots.h"
#include "solver/newton/FillForecast.h"
#include "solver/newton/Residuals.h"
#include "solver/newton/StepRounding.h"
#include "solver/newton/StructuralAnalysis.h"

namespace qel {

namespace {

// The block is singular at row (or column) step: its equation is named, or the set
// called inconsistent when fill-in alone stands there.
void ReportSingularAt(TModuleRecord* m, int32_t step) {
    m->LastEquation = RowEquation(m, step);
    ErrorCode = m->LastEquation ? ErrSingularEquation : ErrInconsistentSet;
}

// Every array of one solve is sized by the block, not by the model: a chain of
// thousands of one-row blocks solves each block in time of its own size. Arrays are
// indexed by position - first.
//
// The elimination order: RowStep[row] is the step at which the row was pivot row,
// StepRow[step] that row; the same for columns. 0 = not pivoted.
struct TOrderArrays {
    std::vector<int32_t> RowStep, StepRow, ColumnStep, StepColumn;
    // The rows and columns from step DenseFirst on, factorised as one dense square:
    // DenseFactors holds L (below the diagonal, multipliers) and U of the square's
    // row DenseRows[k] at step DenseFirst + k, row by row; 0 when the block has none.
    int32_t DenseFirst = 0;
    std::size_t DenseSize = 0;
    std::vector<std::size_t> DenseRows;
    std::vector<Extended> DenseFactors;
    // A block factorised in a fill-reducing order keeps its factors here, positions
    // counted from first; the order arrays then stay unused.
    bool Ordered = false;
    TOrderedSparseLu OrderedFactors;
};

// A block's pattern by columns (positions counted from first), the row paired with
// each column, and the fill-reducing order made for those pairs.
struct TFillOrderPlan {
    TSparseColumns a;
    std::vector<int32_t> pairedRow;
    std::vector<int32_t> made;  // the order, where no solve keeps one
    const std::vector<int32_t>* order = nullptr;
    double work = 0;  // the multiplications of a factorisation in that order
};

class BlockFactorization {
public:
    BlockFactorization(TModuleRecord* module, TOrderArrays& order, TBlockSolve* solve, const TDenseLuSwitch& rules)
        : m_(module), E_(IncidenceEntries(module)), first_(module->BlockFirst), last_(module->BlockLast),
          order_(order), solve_(solve), rules_(rules) {}

    void Run();

private:
    // One pass of the elimination over the block as it stands; true when it gave up
    // on its budget and the block is to be eliminated again from its Jacobian.
    bool Eliminate(bool budgeted);
    // The block's values as the Jacobian left them, kept for a second pass (false when
    // memory is short: then there is none), and put back for it.
    bool KeepJacobian();
    void RestoreJacobian(std::size_t entriesBefore);
    // Lists in order, column flags clear, the column lengths counted.
    void SortAndMeasure();
    // Whether columns of at most two entries make up the share of the block that the
    // start over by columns asks for.
    bool ShortColumnsAbound() const;
    // Everything as before the first pass, for the second, which pivots by columns
    // or, byColumns false, by rows again.
    void StartOver(std::size_t entriesBefore, bool byColumns);
    // The block's pattern by columns, each column paired with a row, and the
    // fill-reducing order made for those pairs. May throw std::bad_alloc.
    void PlanFillReducingOrder(TFillOrderPlan& plan);
    void BlockColumns(TSparseColumns& a) const;
    void PairAndOrder(TFillOrderPlan& plan);
    // The block in a fill-reducing order, factorised apart from the lists; false when
    // a column has no usable pivot in that order (or memory is short).
    bool FactorInFillReducingOrder();
    bool FactorInFillReducingOrder(TFillOrderPlan& plan);
    // Whether the block's pattern alone shows that the rows' rule would fill it in far
    // beyond its budget: then it takes the fill-reducing order at once, which plan
    // holds, instead of a first pass given up. False for a block whose pattern stays
    // sparse in the rows' rule (a chain, a band: no order is made for it).
    bool PatternFillsIn(TFillOrderPlan& plan);
    bool InBlock(int32_t position) const {
        return static_cast<uint32_t>(position - first_) <= static_cast<uint32_t>(last_ - first_);
    }
    bool ColumnPivoted(int32_t column) const { return order_.ColumnStep[column - first_] != 0; }
    bool RowPivoted(int32_t row) const { return order_.RowStep[row - first_] != 0; }
    // Entries of the row in unpivoted columns of the block, counted up to last.
    int32_t CountRow(int32_t row) const;
    // Whether the rest of the elimination from this step on is done as a dense LU.
    bool DenseRestPays(int32_t step);
    // False when it did not start (the sparse elimination goes on).
    bool FactorDenseRest(int32_t step);
    inline void PushCandidate(int32_t row, int32_t count);
    inline void RemoveCandidate(int32_t row);
    int32_t PopLowestCandidate();
    void ChoosePivot(int32_t row, int32_t& column, Extended& pivot, int32_t& entry) const;
    // The row's largest entry in an unpivoted column that the elimination did not
    // cancel (CancelledPivots.h); column 0 when there is none.
    void ChooseLargestNotCancelled(int32_t row, int32_t& column, Extended& pivot, int32_t& entry) const;
    bool NotCancelled(int32_t entry) const {
        return entry > 0 && !Cancelled(E_[entry].Value, held_[static_cast<std::size_t>(entry)]);
    }
    // Every entry of the block holds the size of its value in the Jacobian; rowSize_
    // gets each row's largest.
    void MeasureHeldSizes();
    // One attempt at the whole factorisation; false when memory ran short.
    bool Attempt(std::size_t entriesBefore);
    // rowWeight_ and columnWeight_ from the Jacobian (passes of halving each row's and
    // column's distance from a largest entry of 1).
    void Equilibrate();
    // The lists as the Jacobian left them: its values, without fill-in, nothing pivoted.
    void BackToJacobian(std::size_t entriesBefore);
    // The second pass's choice: the row's entry in the shortest column in which it is
    // within a tenth of the column's largest; the row's own rule when there is none.
    void ChoosePivotInColumns(int32_t row, int32_t& column, Extended& pivot, int32_t& entry);
    bool EliminateWithPivot(int32_t pivotRow, int32_t pivotColumn, Extended pivot);
    void RefileColumnRows(int32_t column);
    void ReportSingular(int32_t step);
    void FinishOrder(std::vector<int32_t>& itemStep, std::vector<int32_t>& stepItem);
    void ScalePivotRows();

    TModuleRecord* m_;
    std::vector<TIncidenceEntry>& E_;  // elements are re-indexed after every fill-in
    const int32_t first_, last_;
    TOrderArrays& order_;
    TBlockSolve* solve_;
    const TDenseLuSwitch rules_;
    // By entry: the size of the largest value the entry has held in this elimination.
    std::vector<int32_t> held_;
    // By row (position - first): its largest magnitude in the Jacobian.
    std::vector<Extended> rowSize_;
    // By position - first, in the second attempt at a block the first found singular:
    // factors that bring every row's and column's largest near 1, by which the pivots
    // are then chosen, so that units far apart choose no pivot the block cannot bear.
    std::vector<Extended> rowWeight_, columnWeight_;
    Extended RowWeight(int32_t row) const { return rowWeight_.empty() ? 1 : rowWeight_[row - first_]; }
    Extended ColumnWeight(int32_t column) const { return columnWeight_.empty() ? 1 : columnWeight_[column - first_]; }
    // The block's Jacobian as it came, for the second attempt.
    std::vector<std::pair<int32_t, Extended>> original_;
    bool reportedSingular_ = false;
    // Per column of the block: the entry of the row being eliminated there, valid
    // where mark_ holds that row's stamp_ (a new stamp for each row, so that nothing
    // needs clearing).
    std::vector<int32_t> entryAt_;
    std::vector<uint32_t> mark_;
    uint32_t stamp_ = 0;
    // The pivot row's entries in unpivoted columns (column - first, value), gathered
    // once for all the rows its pivot eliminates.
    std::vector<int32_t> pivotColumns_;
    std::vector<Extended> pivotValues_;
    std::vector<int32_t> pivotHeld_;
    std::vector<int32_t> columnLength_;
    // Whether this factorisation found the block's pattern to stay sparse.
    bool sparsePattern_ = false;
    // Entries of each row in the unpivoted columns, kept up to date as the elimination
    // goes (counting them again after every pivot cost the square of a row's length),
    // and their sum over the unpivoted rows.
    std::vector<int32_t> rowCount_;
    int64_t activeEntries_ = 0;
    bool denseTried_ = false;
    // Entries the elimination has walked, and how many it may before it starts over.
    int64_t work_ = 0;
    int64_t budget_ = 0;
    bool byColumns_ = false;
    std::vector<std::pair<int32_t, Extended>> jacobian_;
    // Column length and place in the row (the length in the high half), entry.
    std::vector<std::pair<int64_t, int32_t>> choices_;
    // Candidate lists: rows doubly linked per count.
    std::vector<int32_t> count_, next_, prev_, heads_;
    std::vector<int32_t> listed_;
    int32_t lowest_ = 0;
};

int32_t BlockFactorization::CountRow(int32_t row) const {
    const TIncidenceEntry* E = E_.data();
    const int32_t* columnStep = order_.ColumnStep.data();
    const int32_t first = first_;
    const int32_t last = last_;
    const uint32_t span = static_cast<uint32_t>(last - first);
    int32_t count = 0;
    for (int32_t h = m_->RowHeads[row]; h && count < last; h = E[h].NextInRow) {
        const uint32_t k = static_cast<uint32_t>(E[h].Column - first);
        if (k <= span && columnStep[k] == 0) ++count;
    }
    return count;
}

inline void BlockFactorization::PushCandidate(int32_t row, int32_t count) {
    // Counts above the block size only come from rows pushed back after they had
    // nothing left to pivot on; the heads grow for them when needed.
    if (count >= static_cast<int32_t>(heads_.size())) heads_.resize(count + 1, 0);
    const int32_t k = row - first_;
    count_[k] = count;
    prev_[k] = 0;
    next_[k] = heads_[count];
    if (next_[k]) prev_[next_[k] - first_] = row;
    heads_[count] = row;
    listed_[k] = 1;
    lowest_ = std::min(lowest_, count);
}

inline void BlockFactorization::RemoveCandidate(int32_t row) {
    const int32_t k = row - first_;
    if (!listed_[k]) return;
    if (prev_[k])
        next_[prev_[k] - first_] = next_[k];
    else
        heads_[count_[k]] = next_[k];
    if (next_[k]) prev_[next_[k] - first_] = prev_[k];
    next_[k] = prev_[k] = 0;
    listed_[k] = 0;
}

int32_t BlockFactorization::PopLowestCandidate() {
    const int32_t top = static_cast<int32_t>(heads_.size());
    while (lowest_ < top && heads_[lowest_] == 0) ++lowest_;
    if (lowest_ >= top) return 0;
    const int32_t row = heads_[lowest_];
    RemoveCandidate(row);
    return row;
}

void BlockFactorization::ChoosePivot(int32_t row, int32_t& column, Extended& pivot, int32_t& entry) const {
    const TIncidenceEntry* E = E_.data();
    const int32_t* columnStep = order_.ColumnStep.data();
    const int32_t* length = columnLength_.data();
    const int32_t first = first_;
    const uint32_t span = static_cast<uint32_t>(last_ - first_);
    const Extended* weight = columnWeight_.empty() ? nullptr : columnWeight_.data();
    Extended largest = 0;
    for (int32_t h = m_->RowHeads[row]; h; h = E[h].NextInRow) {
        const uint32_t k = static_cast<uint32_t>(E[h].Column - first);
        if (k > span || columnStep[k] != 0) continue;
        const Extended v = weight ? std::fabs(E[h].Value) * weight[k] : std::fabs(E[h].Value);
        if (v >= largest) largest = v;
    }
    // Of the entries within a tenth of the largest, the one in the shortest column
    // (least fill-in); on equal length the later one in the row.
    const Extended least = 0.1L * largest;
    int32_t shortest = MaxIncidencePositions + 1;
    column = 0;
    pivot = 0;
    entry = 0;
    for (int32_t h = m_->RowHeads[row]; h; h = E[h].NextInRow) {
        const uint32_t k = static_cast<uint32_t>(E[h].Column - first);
        if (k > span || columnStep[k] != 0) continue;
        const Extended v = weight ? std::fabs(E[h].Value) * weight[k] : std::fabs(E[h].Value);
        if (v >= least && length[k] <= shortest) {
            shortest = length[k];
            column = E[h].Column;
            pivot = E[h].Value;
            entry = h;
        }
    }
}

void BlockFactorization::ChooseLargestNotCancelled(int32_t row, int32_t& column, Extended& pivot,
                                                    int32_t& entry) const {
    column = 0;
    pivot = 0;
    entry = 0;
    Extended largest = 0;
    for (int32_t h = m_->RowHeads[row]; h; h = E_[h].NextInRow) {
        const int32_t c = E_[h].Column;
        if (!InBlock(c) || ColumnPivoted(c) || !NotCancelled(h)) continue;
        if (const Extended v = std::fabs(E_[h].Value) * ColumnWeight(c); v > largest) {
            largest = v;
            column = c;
            pivot = E_[h].Value;
            entry = h;
        }
    }
}

void BlockFactorization::MeasureHeldSizes() {
    held_.assign(E_.size(), NothingHeld);
    rowSize_.assign(static_cast<std::size_t>(last_ - first_ + 1), 0);
    for (int32_t r = first_; r <= last_; ++r)
        for (int32_t h = m_->RowHeads[r]; h; h = E_[h].NextInRow) {
            held_[static_cast<std::size_t>(h)] = SizeHeld(E_[h].Value);
            if (InBlock(E_[h].Column))
                rowSize_[static_cast<std::size_t>(r - first_)] =
                    std::max(rowSize_[static_cast<std::size_t>(r - first_)], std::fabs(E_[h].Value));
        }
}

void BlockFactorization::ChoosePivotInColumns(int32_t row, int32_t& column, Extended& pivot, int32_t& entry) {
    choices_.clear();
    for (int32_t h = m_->RowHeads[row]; h; h = E_[h].NextInRow) {
        const int32_t c = E_[h].Column;
        if (InBlock(c) && !ColumnPivoted(c) && NotCancelled(h))
            choices_.emplace_back(static_cast<int64_t>(columnLength_[c - first_]) << 32 |
                                      static_cast<int64_t>(choices_.size()),
                                  h);
    }
    // A few of the shortest columns are looked through; a row that is small in all of
    // them takes its own rule rather than a walk through every long column. Shortest
    // first, on equal length in the row's order: only those few need putting in order.
    constexpr std::size_t ColumnsLookedAt = 8;
    const std::size_t looked = std::min(choices_.size(), ColumnsLookedAt);
    std::partial_sort(choices_.begin(), choices_.begin() + static_cast<std::ptrdiff_t>(looked), choices_.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 0; k < choices_.size() && k < ColumnsLookedAt; ++k) {
        const int32_t h = choices_[k].second;
        const int32_t c = E_[h].Column;
        Extended largest = 0;
        for (int32_t g = m_->ColumnHeads[c]; g; g = E_[g].NextInColumn) {
            const int32_t r = E_[g].Row;
            if (InBlock(r) && !RowPivoted(r)) largest = std::max(largest, std::fabs(E_[g].Value) * RowWeight(r));
        }
        if (std::fabs(E_[h].Value) * RowWeight(row) >= 0.1L * largest) {
            column = c;
            pivot = E_[h].Value;
            entry = h;
            return;
        }
    }
    ChoosePivot(row, column, pivot, entry);
}

bool BlockFactorization::EliminateWithPivot(int32_t pivotRow, int32_t pivotColumn, Extended pivot) {
    // Rows are eliminated only below the pivot, so the pivot row stays as gathered; its
    // whole list counts as walked for each row, as it always did.
    pivotColumns_.clear();
    pivotValues_.clear();
    pivotHeld_.clear();
    int64_t pivotLength = 0;
    for (int32_t g = m_->RowHeads[pivotRow]; g; g = E_[g].NextInRow) {
        ++pivotLength;
        const int32_t j = E_[g].Column;
        if (!InBlock(j) || ColumnPivoted(j)) continue;
        pivotColumns_.push_back(j - first_);
        pivotValues_.push_back(E_[g].Value);
        pivotHeld_.push_back(EffectiveSize(E_[g].Value, held_[static_cast<std::size_t>(g)]));
    }
    const std::size_t pivotEntries = pivotColumns_.size();
    const int32_t* columns = pivotColumns_.data();
    const Extended* values = pivotValues_.data();
    const int32_t* valuesHeld = pivotHeld_.data();
    const int32_t pivotSize = SizeExponent(pivot);
    const int32_t* rowStep = order_.RowStep.data();
    int32_t* entryAt = entryAt_.data();
    uint32_t* mark = mark_.data();
    const int32_t first = first_;
    const uint32_t span = static_cast<uint32_t>(last_ - first_);
    for (int32_t h = m_->ColumnHeads[pivotColumn]; h; h = E_[h].NextInColumn) {
        const int32_t r = E_[h].Row;
        if (static_cast<uint32_t>(r - first) > span || rowStep[r - first] != 0) continue;
        if (++stamp_ == 0) {
            std::fill(mark_.begin(), mark_.end(), 0);
            stamp_ = 1;
        }
        const uint32_t stamp = stamp_;
        {
            const TIncidenceEntry* E = E_.data();
            int64_t walked = 0;
            for (int32_t g = m_->RowHeads[r]; g; g = E[g].NextInRow) {
                ++walked;
                const uint32_t k = static_cast<uint32_t>(E[g].Column - first);
                if (k > span) continue;
                mark[k] = stamp;
                entryAt[k] = g;
            }
            work_ += walked;
        }
        // The multiplier stays in row r's entry of the pivot column. The row's entries
        // change where they stand: the same arithmetic as on a scattered copy.
        const int32_t p = pivotColumn - first;
        const Extended multiplier = (mark[p] == stamp ? E_[entryAt[p]].Value : 0) / pivot;
        const int32_t multiplierHeld =
            mark[p] == stamp ? EffectiveSize(E_[entryAt[p]].Value, held_[static_cast<std::size_t>(entryAt[p])]) - pivotSize
                             : NothingHeld;
        if (mark[p] == stamp) E_[entryAt[p]].Value = multiplier;
        // The row leaves the pivot column and gains its fill-in.
        int32_t change = -1;
        work_ += pivotLength;
        for (std::size_t k = 0; k < pivotEntries; ++k) {
            const int32_t j = columns[k];
            if (mark[j] != stamp) {
                const int32_t fill = NewIncidenceEntry(m_, r, j + first, 0, nullptr);
                if (!fill) return false;
                if (static_cast<std::size_t>(fill) >= held_.size()) held_.resize(static_cast<std::size_t>(fill) + 1, NothingHeld);
                ++columnLength_[j];
                ++change;
                mark[j] = stamp;
                entryAt[j] = fill;
            }
            const int32_t at = entryAt[j];
            E_[at].Value -= multiplier * values[k];
            held_[static_cast<std::size_t>(at)] = HeldAfter(held_[static_cast<std::size_t>(at)], multiplierHeld + valuesHeld[k]);
        }
        rowCount_[r - first] += change;
        activeEntries_ += change;
    }
    return true;
}

void BlockFactorization::RefileColumnRows(int32_t column) {
    for (int32_t h = m_->ColumnHeads[column]; h; h = E_[h].NextInColumn) {
        const int32_t r = E_[h].Row;
        if (!InBlock(r) || RowPivoted(r)) continue;
        // A row dropped earlier comes back: the elimination has changed its values.
        RemoveCandidate(r);
        PushCandidate(r, rowCount_[r - first_]);
    }
}

bool BlockFactorization::DenseRestPays(int32_t step) {
    const int64_t rest = last_ - step + 1;
    const long double least = rules_.Fill * static_cast<long double>(rest);
    if (rest < rules_.MinimumRows || static_cast<long double>(activeEntries_) < least * static_cast<long double>(rest))
        return false;
    // Eliminating by columns, a row with few entries left is the rest of a long row's
    // partial sums, cheap to eliminate: the dense part waits until every row is full.
    if (!byColumns_) return true;
    const int32_t top = static_cast<int32_t>(heads_.size());
    while (lowest_ < top && heads_[lowest_] == 0) ++lowest_;
    return lowest_ >= top || static_cast<long double>(lowest_) >= least;
}

// The unpivoted rows and columns, their values copied into one contiguous square in
// row order, factorised with partial pivoting (each column's largest value in the
// rows left); rows and columns then take the following steps in that order. The
// factors stay in the square for the solve: the rows' entries are not filled in.
bool BlockFactorization::FactorDenseRest(int32_t step) {
    const std::size_t rest = static_cast<std::size_t>(last_ - step + 1);
    // place: a column's place in the square, -1 for the columns pivoted before.
    std::vector<int32_t> rows, columns, place(static_cast<std::size_t>(last_ - first_ + 1), -1);
    for (int32_t k = first_; k <= last_; ++k) {
        if (!RowPivoted(k)) rows.push_back(k);
        if (!ColumnPivoted(k)) {
            place[k - first_] = static_cast<int32_t>(columns.size());
            columns.push_back(k);
        }
    }
    if (rows.size() != rest || columns.size() != rest) return false;
    std::vector<Extended> a;
    // The size each place of the square has held, from what its entry held before.
    std::vector<int32_t> held;
    if (!AllocateArray(a, rest * rest) || !AllocateArray(held, rest * rest)) return true;
    std::fill(held.begin(), held.end(), NothingHeld);
    for (std::size_t i = 0; i < rest; ++i)
        for (int32_t h = m_->RowHeads[rows[i]]; h; h = E_[h].NextInRow) {
            const int32_t c = E_[h].Column;
            if (!InBlock(c) || place[c - first_] < 0) continue;
            const std::size_t at = i * rest + static_cast<std::size_t>(place[c - first_]);
            a[at] = E_[h].Value;
            held[at] = held_[static_cast<std::size_t>(h)];
        }
    // order[k]: the dense row that is pivot row k; the rows stay where they are.
    std::vector<std::size_t> order(rest);
    // The sizes the pivot row's values count at in the products of a step.
    std::vector<int32_t> pivotRowSizes(rest, NothingHeld);
    for (std::size_t i = 0; i < rest; ++i) order[i] = i;
    // A large square takes a while: the Esc key and the Abort button are heard between
    // its columns, as between the stages of the solve.
    constexpr std::size_t ColumnsBetweenPolls = 64;
    for (std::size_t k = 0; k < rest; ++k) {
        if (k % ColumnsBetweenPolls == ColumnsBetweenPolls - 1 &&
            PollAbort(solve_ ? solve_->Observer() : HeadlessSolveObserver()))
            return true;
        // The column's largest against the size of its row in the Jacobian (the units
        // of the rows choose nothing); where the elimination cancelled it, the largest
        // it did not.
        std::size_t best = k, largestKept = rest;
        Extended largest = 0, kept = 0;
        for (std::size_t i = k; i < rest; ++i) {
            const std::size_t at = order[i] * rest + k;
            const Extended size = rowSize_[static_cast<std::size_t>(rows[order[i]] - first_)];
            const Extended v = !rowWeight_.empty() ? std::fabs(a[at]) * RowWeight(rows[order[i]])
                               : size > 0          ? std::fabs(a[at]) / size
                                                   : 0;
            if (v > largest) {
                largest = v;
                best = i;
            }
            if (v > kept && !Cancelled(a[at], held[at])) {
                kept = v;
                largestKept = i;
            }
        }
        if (Cancelled(a[order[best] * rest + k], held[order[best] * rest + k]) && largestKept < rest)
            best = largestKept;
        std::swap(order[k], order[best]);
        const int32_t s = step + static_cast<int32_t>(k);
        order_.RowStep[rows[order[k]] - first_] = s;
        order_.StepRow[s - first_] = rows[order[k]];
        if (Cancelled(a[order[k] * rest + k], held[order[k] * rest + k])) {
            ReportSingular(s);
            return true;
        }
        order_.ColumnStep[columns[k] - first_] = s;
        order_.StepColumn[s - first_] = columns[k];
        const Extended* pivotRow = &a[order[k] * rest];
        const Extended pivot = pivotRow[k];
        const int32_t pivotSize = SizeExponent(pivot);
        for (std::size_t j = k + 1; j < rest; ++j)
            pivotRowSizes[j] = EffectiveSize(pivotRow[j], held[order[k] * rest + j]);
        const int32_t* pivotRowHeld = pivotRowSizes.data();
        for (std::size_t i = k + 1; i < rest; ++i) {
            Extended* row = &a[order[i] * rest];
            int32_t* rowHeld = &held[order[i] * rest];
            if (row[k] == 0) continue;
            const Extended multiplier = row[k] / pivot;
            const int32_t multiplierHeld = EffectiveSize(row[k], rowHeld[k]) - pivotSize;
            row[k] = multiplier;
            // Four at a time: a quarter of the loop's own steps, the same arithmetic.
            std::size_t j = k + 1;
            for (; j + 4 <= rest; j += 4) {
                row[j] -= multiplier * pivotRow[j];
                row[j + 1] -= multiplier * pivotRow[j + 1];
                row[j + 2] -= multiplier * pivotRow[j + 2];
                row[j + 3] -= multiplier * pivotRow[j + 3];
                for (std::size_t t = j; t < j + 4; ++t) rowHeld[t] = HeldAfter(rowHeld[t], multiplierHeld + pivotRowHeld[t]);
            }
            for (; j < rest; ++j) {
                row[j] -= multiplier * pivotRow[j];
                rowHeld[j] = HeldAfter(rowHeld[j], multiplierHeld + pivotRowHeld[j]);
            }
        }
    }
    order_.DenseFirst = step;
    order_.DenseSize = rest;
    order_.DenseRows = std::move(order);
    order_.DenseFactors = std::move(a);
    return true;
}

void BlockFactorization::ReportSingular(int32_t step) {
    reportedSingular_ = true;
    // The row's equation is that of any of its entries; fill-in entries carry none,
    // and one of them may stand first in the row.
    ReportSingularAt(m_, step);
}

void BlockFactorization::FinishOrder(std::vector<int32_t>& itemStep, std::vector<int32_t>& stepItem) {
    int32_t step = first_;
    for (int32_t item = first_; item <= last_; ++item) {
        if (itemStep[item - first_] != 0) continue;
        while (step <= last_ && stepItem[step - first_] != 0) ++step;
        if (step > last_) break;
        itemStep[item - first_] = step;
        stepItem[step - first_] = item;
    }
    std::fill(stepItem.begin(), stepItem.end(), 0);
    for (int32_t item = first_; item <= last_; ++item)
        if (const int32_t s = itemStep[item - first_]; s >= first_ && s <= last_) stepItem[s - first_] = item;
}

// The pivot becomes its reciprocal and the rest of the pivot row (the U part) is
// divided by the pivot, so the solve multiplies only.
void BlockFactorization::ScalePivotRows() {
    TIncidenceEntry* E = E_.data();
    const int32_t* columnStep = order_.ColumnStep.data();
    const int32_t first = first_;
    const uint32_t span = static_cast<uint32_t>(last_ - first_);
    for (int32_t r = first_; r <= last_; ++r) {
        const int32_t step = order_.RowStep[r - first];
        if (step == 0 || (order_.DenseFirst > 0 && step >= order_.DenseFirst)) continue;
        int32_t pivotEntry = 0;
        for (int32_t h = m_->RowHeads[r]; h; h = E[h].NextInRow) {
            const uint32_t k = static_cast<uint32_t>(E[h].Column - first);
            if (k <= span && columnStep[k] == step) {
                pivotEntry = h;
                break;
            }
        }
        if (!pivotEntry) continue;
        const Extended reciprocal = 1 / E[pivotEntry].Value;
        E[pivotEntry].Value = reciprocal;
        for (int32_t h = m_->RowHeads[r]; h; h = E[h].NextInRow) {
            const uint32_t k = static_cast<uint32_t>(E[h].Column - first);
            if (k <= span && columnStep[k] > step) E[h].Value *= reciprocal;
        }
    }
}

bool BlockFactorization::KeepJacobian() {
    try {
        jacobian_.clear();
        for (int32_t r = first_; r <= last_; ++r)
            for (int32_t h = m_->RowHeads[r]; h; h = E_[h].NextInRow) jacobian_.emplace_back(h, E_[h].Value);
    } catch (const std::bad_alloc&) {
        jacobian_ = {};
        return false;
    }
    return true;
}

void BlockFactorization::RestoreJacobian(std::size_t entriesBefore) {
    // The fill-in of the pass given up, the entries added since, leaves the lists and
    // the store: the second pass starts from the structure the first one had.
    const auto unlink = [&](int32_t& head, int32_t TIncidenceEntry::*next) {
        for (int32_t* link = &head; *link;) {
            if (static_cast<std::size_t>(*link) >= entriesBefore)
                *link = E_[*link].*next;
            else
                link = &(E_[*link].*next);
        }
    };
    for (int32_t k = first_; k <= last_; ++k) {
        unlink(m_->RowHeads[k], &TIncidenceEntry::NextInRow);
        unlink(m_->ColumnHeads[k], &TIncidenceEntry::NextInColumn);
    }
    E_.resize(entriesBefore);
    for (const auto& [h, value] : jacobian_) E_[h].Value = value;
}

void BlockFactorization::SortAndMeasure() {
    std::fill(columnLength_.begin(), columnLength_.end(), 0);
    SortIncidenceLists(&columnLength_);
    for (int32_t c = first_; c <= last_; ++c) m_->ColumnFlags[c] = 0;
}

bool BlockFactorization::ShortColumnsAbound() const {
    const auto shortColumns = std::count_if(columnLength_.begin(), columnLength_.end(), [](int32_t n) { return n <= 2; });
    return static_cast<long double>(shortColumns) >=
           rules_.ShortColumnShare * static_cast<long double>(columnLength_.size());
}

bool BlockFactorization::Eliminate(bool budgeted) {
    lowest_ = 0;
    activeEntries_ = 0;
    for (int32_t r = first_; r <= last_; ++r) {
        rowCount_[r - first_] = CountRow(r);
        activeEntries_ += rowCount_[r - first_];
        PushCandidate(r, rowCount_[r - first_]);
    }
    work_ = 0;
    budget_ = rules_.WorkPerEntry * activeEntries_;

    for (int32_t step = first_; step <= last_ && ErrorCode <= 0; ++step) {
        if (!denseTried_ && DenseRestPays(step)) {
            denseTried_ = true;
            if (FactorDenseRest(step)) break;
        }
        int32_t row = 0;
        int32_t column = 0;
        int32_t entry = 0;
        Extended pivot = 0;
        bool usable = false;
        for (int32_t tries = 0; tries <= last_; ++tries) {
            const int32_t candidate = PopLowestCandidate();
            if (!candidate) break;
            row = candidate;
            if (byColumns_)
                ChoosePivotInColumns(row, column, pivot, entry);
            else
                ChoosePivot(row, column, pivot, entry);
            if (column == 0) {
                const int32_t raised = count_[row - first_] + 3;
                if (raised >= first_ && raised <= last_) PushCandidate(row, raised);
                continue;
            }
            // Where the elimination cancelled the rule's choice, the row's largest
            // entry it did not cancel; a row cancelled throughout is left.
            if (!NotCancelled(entry)) ChooseLargestNotCancelled(row, column, pivot, entry);
            if (NotCancelled(entry)) {
                usable = true;
                break;
            }
        }
        if (row == 0) {
            ReportSingular(step);
            break;
        }
        order_.RowStep[row - first_] = step;
        order_.StepRow[step - first_] = row;
        if (!usable) {
            ReportSingular(step);
            break;
        }
        order_.ColumnStep[column - first_] = step;
        order_.StepColumn[step - first_] = column;
        activeEntries_ -= rowCount_[row - first_];
        if (!EliminateWithPivot(row, column, pivot)) break;
        RefileColumnRows(column);
        if (budgeted && work_ > budget_) return true;
    }
    return false;
}

void BlockFactorization::StartOver(std::size_t entriesBefore, bool byColumns) {
    // Nothing of the pass given up stays.
    RestoreJacobian(entriesBefore);
    jacobian_ = {};
    for (auto* order : {&order_.RowStep, &order_.StepRow, &order_.ColumnStep, &order_.StepColumn})
        std::fill(order->begin(), order->end(), 0);
    for (auto* list : {&count_, &next_, &prev_, &heads_}) std::fill(list->begin(), list->end(), 0);
    std::fill(listed_.begin(), listed_.end(), 0);
    denseTried_ = false;
    byColumns_ = byColumns;
    SortAndMeasure();
    MeasureHeldSizes();
}

void BlockFactorization::PlanFillReducingOrder(TFillOrderPlan& plan) {
    BlockColumns(plan.a);
    PairAndOrder(plan);
}

void BlockFactorization::BlockColumns(TSparseColumns& a) const {
    a.n = last_ - first_ + 1;
    a.start.reserve(static_cast<std::size_t>(a.n) + 1);
    a.start.push_back(0);
    // The columns' lengths as last measured hold at least the block's entries.
    std::size_t most = 0;
    for (const int32_t length : columnLength_) most += static_cast<std::size_t>(std::max(length, 0));
    a.row.reserve(most);
    a.value.reserve(most);
    for (int32_t c = first_; c <= last_; ++c) {
        for (int32_t h = m_->ColumnHeads[c]; h; h = E_[h].NextInColumn)
            if (InBlock(E_[h].Row)) {
                a.row.push_back(E_[h].Row - first_);
                a.value.push_back(E_[h].Value);
            }
        a.start.push_back(static_cast<int32_t>(a.row.size()));
    }
}

void BlockFactorization::PairAndOrder(TFillOrderPlan& plan) {
    const TSparseColumns& a = plan.a;
    // Each column is paired with a row, and the order is made for pivots on those
    // pairs: with each row's largest entry when these fall in distinct columns (a
    // grid, any diagonally dominant block), else with the row of its position (the
    // matching of the structural analysis).
    std::vector<int32_t>& pairedRow = plan.pairedRow;
    pairedRow.assign(static_cast<std::size_t>(a.n), -1);
    std::vector<int32_t> largest(static_cast<std::size_t>(a.n), -1);
    std::vector<Extended> largestValue(static_cast<std::size_t>(a.n), -1);
    for (int32_t c = 0; c < a.n; ++c)
        for (int32_t t = a.start[c]; t < a.start[c + 1]; ++t)
            if (const Extended v = std::fabs(a.value[t]) * ColumnWeight(c + first_); v > largestValue[a.row[t]]) {
                largestValue[a.row[t]] = v;
                largest[a.row[t]] = c;
            }
    bool distinct = true;
    for (int32_t r = 0; r < a.n && distinct; ++r) {
        distinct = largest[r] >= 0 && pairedRow[largest[r]] < 0;
        if (distinct) pairedRow[largest[r]] = r;
    }
    if (!distinct)
        for (int32_t c = 0; c < a.n; ++c) pairedRow[c] = c;
    // The pattern by pairs: row r stands for the column paired with it.
    std::vector<int32_t> pairedColumn(static_cast<std::size_t>(a.n));
    for (int32_t c = 0; c < a.n; ++c) pairedColumn[pairedRow[c]] = c;
    std::vector<int32_t> neighbours(a.row.size());
    for (std::size_t t = 0; t < a.row.size(); ++t) neighbours[t] = pairedColumn[a.row[t]];
    plan.order = solve_ ? &solve_->FillOrder.OrderFor(a.n, a.start, neighbours, plan.work)
                        : &(plan.made = MinimumDegreeOrder(a.n, a.start, neighbours, &plan.work));
}

bool BlockFactorization::FactorInFillReducingOrder() {
    try {
        TFillOrderPlan plan;
        PlanFillReducingOrder(plan);
        return FactorInFillReducingOrder(plan);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool BlockFactorization::FactorInFillReducingOrder(TFillOrderPlan& plan) {
    try {
        // A pattern without a good order (scattered entries, a graph with no small cut)
        // fills in whatever the order: there the rows' order, which goes on as a dense
        // LU once the rest has filled, is the faster.
        const double size = plan.a.n;
        if (plan.work > static_cast<double>(rules_.OrderedMostWork) * size * size * size / 3) return false;
        if (PollAbort(solve_ ? solve_->Observer() : HeadlessSolveObserver())) return true;
        // A pivot within a tenth of its column's largest, as the rows' rule asks of
        // its own; the diagonal, which the order was made for, when it is one.
        if (!order_.OrderedFactors.Factor(plan.a, *plan.order, plan.pairedRow, 0.1L,
                                          rowWeight_.empty() ? nullptr : &rowWeight_))
            return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    order_.Ordered = true;
    return true;
}

bool BlockFactorization::PatternFillsIn(TFillOrderPlan& plan) {
    // A block of fewer than four and a half entries a column on average (a chain, a
    // tree, a band of three) is not looked at: such blocks seldom fill in, and one that
    // does still finds out in its first pass.
    std::size_t entries = 0;
    for (const int32_t length : columnLength_) entries += static_cast<std::size_t>(std::max(length, 0));
    if (2 * entries < 9 * columnLength_.size()) return false;
    try {
        BlockColumns(plan.a);
        // The budget the rows' first pass would have, against what the pattern costs
        // it laid out as a band (cheap: a chain or a band stops here), then against the
        // multiplications of the order made for it.
        const double budget = static_cast<double>(rules_.WorkPerEntry) * static_cast<double>(plan.a.row.size());
        const double bandLimit = static_cast<double>(rules_.StraightBandWork) * budget;
        if (BandEliminationWork(plan.a.n, plan.a.start, plan.a.row, bandLimit) < bandLimit) return false;
        PairAndOrder(plan);
        return plan.work >= static_cast<double>(rules_.StraightOrderWork) * budget;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void BlockFactorization::Equilibrate() {
    const std::size_t n = static_cast<std::size_t>(last_ - first_ + 1);
    rowWeight_.assign(n, 1);
    columnWeight_.assign(n, 1);
    std::vector<Extended> rowLargest(n), columnLargest(n);
    constexpr int32_t kPasses = 16;
    for (int32_t pass = 0; pass < kPasses; ++pass) {
        std::fill(rowLargest.begin(), rowLargest.end(), 0);
        std::fill(columnLargest.begin(), columnLargest.end(), 0);
        for (int32_t r = first_; r <= last_; ++r)
            for (int32_t h = m_->RowHeads[r]; h; h = E_[h].NextInRow) {
                if (!InBlock(E_[h].Column)) continue;
                const std::size_t i = static_cast<std::size_t>(r - first_), j = static_cast<std::size_t>(E_[h].Column - first_);
                const Extended v = std::fabs(E_[h].Value) * rowWeight_[i] * columnWeight_[j];
                rowLargest[i] = std::max(rowLargest[i], v);
                columnLargest[j] = std::max(columnLargest[j], v);
            }
        for (std::size_t k = 0; k < n; ++k) {
            if (rowLargest[k] > 0) rowWeight_[k] /= std::sqrt(rowLargest[k]);
            if (columnLargest[k] > 0) columnWeight_[k] /= std::sqrt(columnLargest[k]);
        }
    }
}

void BlockFactorization::BackToJacobian(std::size_t entriesBefore) {
    jacobian_ = original_;
    StartOver(entriesBefore, false);
}

bool BlockFactorization::Attempt(std::size_t entriesBefore) {
    const int32_t size = last_ - first_ + 1;
    const bool shortColumns = ShortColumnsAbound();
    const bool mayStartOver = size >= rules_.MinimumRows && rules_.WorkPerEntry > 0 &&
                              (shortColumns || size >= rules_.OrderedMinimumRows);
    // A block whose pattern an earlier Newton step found to stay sparse, its lists as
    // then, is not judged again.
    const bool knownSparse = solve_ && solve_->SparseBlock.Holds(m_, first_, last_, entriesBefore);
    if (mayStartOver && !shortColumns && !knownSparse) {
        // What the first pass would find out by giving up, the pattern tells before it:
        // the factors are those the order would have had after it. When the order finds
        // no usable pivot, the rows' rule runs to the end, as after a first pass.
        TFillOrderPlan plan;
        if (PatternFillsIn(plan)) {
            if (FactorInFillReducingOrder(plan)) return true;
            if (held_.empty()) MeasureHeldSizes();
            Eliminate(false);
            return true;
        }
        sparsePattern_ = true;
    }
    // The sizes held serve the rows' rule only (a second attempt has them measured).
    if (held_.empty()) MeasureHeldSizes();
    // jacobian_ holds the block's values where nothing changed them since they were kept.
    const bool budgeted = mayStartOver && (!jacobian_.empty() || KeepJacobian());
    if (Eliminate(budgeted)) {
        if (shortColumns) {
            StartOver(entriesBefore, true);
        } else {
            // Back to the Jacobian; the lists stay as they are while the block is
            // factorised in its own order. When that finds no usable pivot somewhere,
            // the rows' rule runs to the end as it would have without the budget, so
            // a singular block is reported as it always was.
            RestoreJacobian(entriesBefore);
            if (FactorInFillReducingOrder()) return true;
            StartOver(entriesBefore, false);
        }
        Eliminate(false);
    }
    return true;
}

void BlockFactorization::Run() {
    const int32_t size = last_ - first_ + 1;
    if (!AllocateArray(entryAt_, size) || !AllocateArray(mark_, size)) return;
    if (!AllocateArray(columnLength_, size)) return;
    SortAndMeasure();
    if (!AllocateArray(count_, size) || !AllocateArray(next_, size) || !AllocateArray(prev_, size) ||
        !AllocateArray(listed_, size) || !AllocateArray(heads_, size + 1) || !AllocateArray(rowCount_, size)) {
        // Memory is short: the solve's display may go too.
        (solve_ ? solve_->Observer() : HeadlessSolveObserver()).MemoryShort();
        return;
    }
    const std::size_t entriesBefore = E_.size();
    // The error state as it came (a warning may stand), for a second attempt.
    const TErrorStateMark errorStateBefore;
    const bool kept = KeepJacobian() && (original_ = jacobian_, true);
    Attempt(entriesBefore);
    // A block found singular with its pivots chosen by their magnitude is tried once
    // more with them chosen after equilibrating factors: rows and columns in units far
    // apart make the largest number a poor pivot, and the elimination then cancels
    // what a better order would not. Only what this attempt too finds singular is.
    if (reportedSingular_ && kept) {
        errorStateBefore.Rewind();
        reportedSingular_ = false;
        order_.Ordered = false;
        order_.DenseFirst = 0;
        order_.DenseSize = 0;
        BackToJacobian(entriesBefore);
        Equilibrate();
        Attempt(entriesBefore);
    }
    if (ErrorCode > 0) return;
    if (sparsePattern_ && solve_) solve_->SparseBlock.Keep(m_, first_, last_, E_.size());
    // Factors in a fill-reducing order are kept apart: the lists keep the Jacobian.
    if (order_.Ordered) return;
    FinishOrder(order_.RowStep, order_.StepRow);
    FinishOrder(order_.ColumnStep, order_.StepColumn);
    ScalePivotRows();
}

// The working vectors of the solves with one block's factors, sized once for them all.
struct TFactorSolveWork {
    std::vector<Extended> b;
    std::vector<int32_t> diagonal;
};

// Solves with the block's factors for each right-hand side given (at most two): each,
// by row from the block's first, becomes the solution by column from its first, by the
// same operations in the same order as a solve of it alone; the lists are walked once
// for all of them. False when the observer asked to stop.
bool SolveWithFactors(TModuleRecord* m, TOrderArrays& order, std::initializer_list<std::vector<Extended>*> rhs,
                      TSolveObserver& observer, TFactorSolveWork& work) {
    constexpr std::size_t kMostSides = 2;
    const int32_t first = m->BlockFirst;
    const int32_t last = m->BlockLast;
    const std::size_t count = std::min(rhs.size(), kMostSides);
    std::vector<Extended>* sides[kMostSides] = {};
    std::copy_n(rhs.begin(), count, sides);
    if (order.Ordered) {
        if (PollAbort(observer)) return false;
        for (std::size_t k = 0; k < count; ++k) order.OrderedFactors.Solve(*sides[k]);
        return !PollAbort(observer);
    }

    // Step i pivots on row StepRow[i] and column StepColumn[i]: the solve reads the
    // rows in step order and a column at its step (the block keeps its order, so
    // there is nothing to put back afterwards).
    if (PollAbort(observer)) return false;
    const int32_t size = last - first + 1;
    const std::size_t n = static_cast<std::size_t>(size);
    work.b.resize(n * count);
    Extended* b[kMostSides] = {};
    for (std::size_t k = 0; k < count; ++k) {
        b[k] = work.b.data() + k * n;
        for (int32_t i = first; i <= last; ++i) b[k][i - first] = (*sides[k])[order.StepRow[i - first] - first];
    }

    std::vector<TIncidenceEntry>& E = IncidenceEntries(m);
    const int32_t* columnStep = order.ColumnStep.data();
    const uint32_t span = static_cast<uint32_t>(last - first);
    std::vector<int32_t>& diagonal = work.diagonal;
    diagonal.assign(n, 0);
    // The rows of a dense rest read their factors in its square; their entries in its
    // columns are left over from the Jacobian and take no part.
    const int32_t dense = order.DenseFirst > 0 ? order.DenseFirst : last + 1;
    const std::size_t denseSize = order.DenseSize;
    auto denseRow = [&](int32_t i) {
        return &order.DenseFactors[order.DenseRows[static_cast<std::size_t>(i - dense)] * denseSize];
    };
    Extended sum[kMostSides] = {};
    for (int32_t i = first; i <= last; ++i) {
        for (std::size_t k = 0; k < count; ++k) sum[k] = b[k][i - first];
        const int32_t listed = i < dense ? i : dense;
        for (int32_t h = m->RowHeads[order.StepRow[i - first]]; h; h = E[h].NextInRow) {
            const uint32_t column = static_cast<uint32_t>(E[h].Column - first);
            if (column > span) continue;
            const int32_t c = columnStep[column];
            if (c < listed)
                for (std::size_t k = 0; k < count; ++k) sum[k] -= E[h].Value * b[k][c - first];
            else if (c == i && i < dense)
                diagonal[i - first] = h;
        }
        if (i >= dense) {
            const Extended* factors = denseRow(i);
            for (std::size_t k = 0; k < count; ++k)
                for (int32_t j = dense; j < i; ++j) sum[k] -= factors[j - dense] * b[k][j - first];
        }
        for (std::size_t k = 0; k < count; ++k) b[k][i - first] = sum[k];
    }
    if (PollAbort(observer)) return false;
    for (int32_t i = first; i <= last; ++i)
        if (diagonal[i - first])
            for (std::size_t k = 0; k < count; ++k) b[k][i - first] *= E[diagonal[i - first]].Value;
    if (PollAbort(observer)) return false;
    for (int32_t i = last; i >= first; --i) {
        for (std::size_t k = 0; k < count; ++k) sum[k] = b[k][i - first];
        if (i >= dense) {
            const Extended* factors = denseRow(i);
            for (std::size_t k = 0; k < count; ++k) {
                for (int32_t j = i + 1; j <= last; ++j) sum[k] -= factors[j - dense] * b[k][j - first];
                sum[k] /= factors[i - dense];
            }
        } else {
            for (int32_t h = m->RowHeads[order.StepRow[i - first]]; h; h = E[h].NextInRow) {
                const uint32_t column = static_cast<uint32_t>(E[h].Column - first);
                if (column > span) continue;
                if (const int32_t c = columnStep[column]; c > i)
                    for (std::size_t k = 0; k < count; ++k) sum[k] -= E[h].Value * b[k][c - first];
            }
        }
        for (std::size_t k = 0; k < count; ++k) b[k][i - first] = sum[k];
    }
    if (PollAbort(observer)) return false;

    // x is indexed by the block's columns.
    for (std::size_t k = 0; k < count; ++k)
        for (int32_t c = first; c <= last; ++c) (*sides[k])[c - first] = b[k][order.ColumnStep[c - first] - first];
    return !PollAbort(observer);
}

}  // namespace

void SolveLinearBlock(std::vector<Extended>& step, TBlockSolve* solve, const TDenseLuSwitch& rules) {
    TSolveObserver& observer = solve ? solve->Observer() : HeadlessSolveObserver();
    TModuleRecord* m = CurrentModule;
    if (!HasIncidenceLists(m)) return;
    const int32_t first = m->BlockFirst;
    const int32_t last = m->BlockLast;
    const int32_t limit = static_cast<int32_t>(std::min(m->RowHeads.size(), m->ColumnHeads.size())) - 1;
    if (first < 1 || first > last || last > limit ||
        last >= static_cast<int32_t>(std::min(m->ColumnFlags.size(), std::size_t(MaxIncidencePositions + 1))))
        return;
    if (static_cast<int32_t>(step.size()) <= last) {
        try {
            step.resize(last + 1, 0);
        } catch (const std::bad_alloc&) {
            ReportOutOfMemory();
            return;
        }
    }
    const int32_t size = last - first + 1;
    TOrderArrays order;
    if (!AllocateArray(order.RowStep, size) || !AllocateArray(order.StepRow, size) ||
        !AllocateArray(order.ColumnStep, size) || !AllocateArray(order.StepColumn, size))
        return;
    PollAbort(observer);

    // Every residual exactly 0: the step will be 0, and a probe of the factors asks
    // whether they fix the values at all (the Jacobian's values are in the lists now).
    const bool nothingToSolve = std::all_of(step.begin() + first, step.begin() + last + 1, [](Extended v) { return v == 0; });
    if (solve) solve->SingularWhereStepZero = false;
    std::vector<Extended> probe = nothingToSolve && solve ? SingularProbe(m) : std::vector<Extended>();
    BlockFactorization(m, order, solve, rules).Run();
    if (ErrorCode > 0) return;
    std::vector<Extended> x(step.begin() + first, step.begin() + last + 1);
    TFactorSolveWork work;
    if (!SolveWithFactors(m, order, {&x}, observer, work)) return;
    const auto solveAgain = [&](std::vector<Extended>& one, std::vector<Extended>& other) {
        return SolveWithFactors(m, order, {&one, &other}, observer, work);
    };
    // A step the rounding of the Jacobian's quotients could make as large as it is
    // says nothing: the block is singular to the accuracy its derivatives have.
    if (const int32_t column = StepRuledByRounding(m, x, solveAgain)) {
        ReportSingularAt(m, column);
        return;
    }
    // With every residual exactly 0 the step is 0 and says nothing of the factors: a
    // probe (a right side of ones) asks whether they fix the values at all.
    if (solve && nothingToSolve) {
        solve->SingularWhereStepZero = SolveWithFactors(m, order, {&probe}, observer, work) && ProbeFindsSingular(m, probe);
    }
    std::copy(x.begin(), x.end(), step.begin() + first);
}

}  // namespace qel
