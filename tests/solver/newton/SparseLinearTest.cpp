#include <gtest/gtest.h>
#include <limits>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "solver/newton/SparseLinear.h"
#include "solver/newton/StepRounding.h"
#include "solver/newton/StructuralAnalysis.h"
#include "support/QelTest.h"

namespace qel {
namespace {

using Matrix = std::map<std::pair<int32_t, int32_t>, Extended>;  // (row, column) -> value

// A block built straight on the incidence lists: positions 1..n, one equation per
// row (none for the rows listed as without), column c standing for variable c.
class SparseLinearTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ASSERT_NE(CreateMainModule(), nullptr);
        m_ = MainModule;
        ASSERT_TRUE(AllocateIncidenceArrays(m_));
    }
    void TearDown() override {
        FreeIncidenceLists();
        DestroyModelStore();
        QelTest::TearDown();
    }

    void Build(int32_t n, const Matrix& a, const std::set<int32_t>& rowsWithoutEquation = {}) {
        FreeIncidenceLists();
        m_->NumSolve = static_cast<int16_t>(n);
        m_->NumEquations = static_cast<int16_t>(n);
        equations_.assign(n + 1, nullptr);
        TEquationRecord** link = &m_->FirstEquation;
        while (*link) link = &(*link)->Next;
        for (int32_t r = 1; r <= n; ++r) {
            if (rowsWithoutEquation.count(r)) continue;
            equations_[r] = *link = NewRecord<TEquationRecord>();
            link = &(*link)->Next;
        }
        for (const auto& [rc, value] : a) {
            const int32_t h = NewIncidenceEntry(m_, rc.first, rc.second, rc.second, equations_[rc.first]);
            ASSERT_GT(h, 0);
            IncidenceEntries(m_)[h].Value = value;
        }
        SetBlock(1, n);
    }
    void SetBlock(int32_t first, int32_t last) {
        m_->BlockFirst = static_cast<int16_t>(first);
        m_->BlockLast = static_cast<int16_t>(last);
    }
    // Sets the values of the block's entries again from a matrix (fill-in gets 0).
    void Refill(const Matrix& a) {
        auto& E = IncidenceEntries(m_);
        for (std::size_t h = 1; h < E.size(); ++h) {
            if (E[h].Row == 0) continue;
            const int32_t column = E[h].VarIndex;  // the column's variable is its number
            auto it = a.find({RowNumber(E[h]), column});
            E[h].Value = it == a.end() ? 0 : it->second;
        }
    }
    int32_t RowNumber(const TIncidenceEntry& e) const {
        for (int32_t r = 1; r < static_cast<int32_t>(equations_.size()); ++r)
            if (equations_[r] && equations_[r] == e.Equation) return r;
        return e.Row;
    }
    std::size_t EntryCount() const { return IncidenceEntries(m_).size() - 1; }

    TModuleRecord* m_ = nullptr;
    std::vector<TEquationRecord*> equations_;
};

// Solution of a x = b by dense Gaussian elimination with partial pivoting; false when
// a pivot falls below the limit (the random case is then skipped as ill-conditioned).
bool DenseSolve(int32_t n, const Matrix& a, std::vector<Extended> b, std::vector<Extended>& x) {
    std::vector<std::vector<Extended>> d(n + 1, std::vector<Extended>(n + 1, 0));
    for (const auto& [rc, v] : a) d[rc.first][rc.second] = v;
    for (int32_t k = 1; k <= n; ++k) {
        int32_t p = k;
        for (int32_t i = k + 1; i <= n; ++i)
            if (std::fabs(d[i][k]) > std::fabs(d[p][k])) p = i;
        if (std::fabs(d[p][k]) < 1E-3L) return false;
        std::swap(d[p], d[k]);
        std::swap(b[p], b[k]);
        for (int32_t i = k + 1; i <= n; ++i) {
            const Extended f = d[i][k] / d[k][k];
            for (int32_t j = k; j <= n; ++j) d[i][j] -= f * d[k][j];
            b[i] -= f * b[k];
        }
    }
    x.assign(n + 1, 0);
    for (int32_t i = n; i >= 1; --i) {
        Extended s = b[i];
        for (int32_t j = i + 1; j <= n; ++j) s -= d[i][j] * x[j];
        x[i] = s / d[i][i];
    }
    return true;
}

// Each position keeps its row's equation and its column's variable, and every
// entry is in the lists its fields name.
void ExpectStructureIntact(const TModuleRecord* m, int32_t n, const std::vector<TEquationRecord*>& equations) {
    const auto& E = IncidenceEntries(m);
    std::size_t inRows = 0, inColumns = 0;
    for (int32_t r = 1; r <= n; ++r)
        for (int32_t h = m->RowHeads[r]; h; h = E[h].NextInRow) {
            ASSERT_EQ(E[h].Row, r);
            ASSERT_TRUE(E[h].Equation == nullptr || E[h].Equation == equations[r]) << "row " << r;
            ++inRows;
        }
    for (int32_t c = 1; c <= n; ++c)
        for (int32_t h = m->ColumnHeads[c]; h; h = E[h].NextInColumn) {
            ASSERT_EQ(E[h].Column, c);
            ASSERT_TRUE(E[h].VarIndex == 0 || E[h].VarIndex == c) << "column " << c;
            ++inColumns;
        }
    EXPECT_EQ(inRows, E.size() - 1);
    EXPECT_EQ(inColumns, E.size() - 1);
}

TEST_F(SparseLinearTest, OneByOne) {
    Build(1, {{{1, 1}, 2}});
    std::vector<Extended> step{0, 4};
    SolveLinearBlock(step);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(step[1], 2);
}

// A random non-singular-looking system of 1..30 unknowns: a large entry in each row
// at a shuffled column, other entries of a random density, some of them stored
// zeros and tiny values, which the pivot search must pass by.
int32_t RandomSystem(std::mt19937& rng, Matrix& a, std::vector<Extended>& b, double densest = 0.4) {
    std::uniform_real_distribution<double> value(-1, 1);
    const int32_t n = std::uniform_int_distribution<int32_t>(1, 30)(rng);
    std::vector<int32_t> perm(n);
    for (int32_t i = 0; i < n; ++i) perm[i] = i + 1;
    std::shuffle(perm.begin(), perm.end(), rng);
    a.clear();
    const double density = std::uniform_real_distribution<double>(0.02, densest)(rng);
    for (int32_t r = 1; r <= n; ++r) {
        a[{r, perm[r - 1]}] = value(rng) + (value(rng) > 0 ? 2 : -2);
        for (int32_t c = 1; c <= n; ++c) {
            if (std::uniform_real_distribution<double>(0, 1)(rng) >= density) continue;
            const int kind = static_cast<int>(rng() % 8);
            a[{r, c}] = kind == 0 ? 0 : kind == 1 ? 1E-16L : static_cast<Extended>(value(rng)) * 3;
        }
    }
    b.assign(n + 1, 0);
    for (int32_t i = 1; i <= n; ++i) b[i] = value(rng) * 10;
    return n;
}

TEST_F(SparseLinearTest, RandomSystemsAgreeWithDenseElimination) {
    std::mt19937 rng(4242);
    int solved = 0;
    for (int trial = 0; trial < 300; ++trial) {
        Matrix a;
        std::vector<Extended> b;
        const int32_t n = RandomSystem(rng, a, b);
        std::vector<Extended> expected;
        if (!DenseSolve(n, a, b, expected)) continue;
        ++solved;
        Build(n, a);
        // Solved twice: the second time on the lists with their fill-in, values reset.
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<Extended> step = b;
            SolveLinearBlock(step);
            ASSERT_EQ(ErrorCode, 0) << "trial " << trial;
            for (int32_t i = 1; i <= n; ++i)
                ASSERT_NEAR(static_cast<double>(step[i]), static_cast<double>(expected[i]),
                            1E-9 * (1 + std::fabs(static_cast<double>(expected[i]))))
                    << "trial " << trial << " pass " << pass << " x" << i;
            ExpectStructureIntact(m_, n, equations_);
            Refill(a);
        }
    }
    EXPECT_GT(solved, 200);
}

// A block that fills in goes on as a dense LU with partial pivoting: from the first
// step, or once the rows left are filled enough. Its solutions agree with the sparse
// elimination's to 1E-9 relative (far inside the solver's tolerance of 1E-6 on the
// residuals), on lists with their fill-in too, and a singular block says so either way.
TEST_F(SparseLinearTest, TheDenseEliminationAgreesWithTheSparseOne) {
    struct Mode {
        const char* what;
        TDenseLuSwitch dense;
    } modes[] = {{"dense once a fifth is filled", {3, 0.2L}},
                 {"dense from the first step", {1, 0}},
                 // Any elimination walks more than the block's entries: each starts over.
                 {"started over by columns, then dense", {3, 0.2L, 1, 0}},
                 {"started over by columns, sparse to the end", {3, 2, 1, 0}}};
    for (const Mode& mode : modes) {
        std::mt19937 rng(977);
        for (int trial = 0; trial < 150; ++trial) {
            Matrix a;
            std::vector<Extended> b;
            const int32_t n = RandomSystem(rng, a, b, 0.6);
            std::vector<Extended> expected;
            if (!DenseSolve(n, a, b, expected)) continue;
            Build(n, a);
            std::vector<Extended> sparse = b;
            SolveLinearBlock(sparse, nullptr, {MaxIncidencePositions + 1, 1});  // sparse alone
            ASSERT_EQ(ErrorCode, 0) << mode.what << " trial " << trial;
            Build(n, a);
            for (int pass = 0; pass < 2; ++pass) {
                std::vector<Extended> step = b;
                SolveLinearBlock(step, nullptr, mode.dense);
                ASSERT_EQ(ErrorCode, 0) << mode.what << " trial " << trial;
                for (int32_t i = 1; i <= n; ++i)
                    ASSERT_NEAR(static_cast<double>(step[i]), static_cast<double>(sparse[i]),
                                1E-9 * (1 + std::fabs(static_cast<double>(sparse[i]))))
                        << mode.what << " trial " << trial << " pass " << pass << " x" << i;
                ExpectStructureIntact(m_, n, equations_);
                Refill(a);
            }
        }
        ClearErrorState();
        Build(3, {{{1, 1}, 1}, {{1, 2}, 2}, {{2, 1}, 1}, {{2, 2}, 2}, {{3, 3}, 1}});
        std::vector<Extended> step{0, 10, 20, 30};
        SolveLinearBlock(step, nullptr, mode.dense);
        EXPECT_EQ(ErrorCode, ErrSingularEquation) << mode.what;
        EXPECT_EQ(step, (std::vector<Extended>{0, 10, 20, 30})) << mode.what;
        ClearErrorState();
    }
}

// Each entry's quotient is good to 2^Rounding of the values it came from: a step whose
// error from those roundings (J^-1 of each row's rounding times the step, under two
// patterns of signs) exceeds the step itself is reported singular. The factors' solves
// of both patterns, on the lists and in a dense rest, judge every random block as the
// rule applied with a dense elimination of the test's own does, wherever the two are
// not within a factor of two of the edge.
TEST_F(SparseLinearTest, StepsMadeOfTheirRoundingAreJudgedAsADenseSolveJudgesThem) {
    struct Case {
        Matrix a;
        std::vector<Extended> b;
        std::map<std::pair<int32_t, int32_t>, int32_t> rounding;
    };
    std::vector<Case> cases;
    std::mt19937 rng(5151);
    for (int trial = 0; trial < 200; ++trial) {
        Case c;
        RandomSystem(rng, c.a, c.b, 0.5);
        const int32_t finest = std::uniform_int_distribution<int32_t>(-40, -2)(rng);
        for (const auto& entry : c.a) c.rounding[entry.first] = std::uniform_int_distribution<int32_t>(finest, finest + 6)(rng);
        cases.push_back(std::move(c));
    }
    // Two rows all but equal, at every place in a diagonal block: their error cancels
    // where both rows' roundings have one sign, and the other pattern of signs finds it.
    constexpr int32_t kSize = 24;
    for (int32_t k = 1; k < kSize; ++k) {
        Case c;
        c.b.assign(kSize + 1, 1);
        for (int32_t i = 1; i <= kSize; ++i) c.a[{i, i}] = 2;
        c.a[{k, k}] = 1;
        c.a[{k, k + 1}] = 1;
        c.a[{k + 1, k}] = 1;
        c.a[{k + 1, k + 1}] = 1.01L;
        for (const auto& entry : c.a) c.rounding[entry.first] = entry.first.first == k || entry.first.first == k + 1 ? -6 : -60;
        cases.push_back(std::move(c));
    }
    const TDenseLuSwitch modes[] = {{MaxIncidencePositions + 1, 1}, {1, 0}, {3, 0.2L}};
    int ruled = 0, passed = 0, ruledByOnePatternAlone[2] = {0, 0};
    for (const TDenseLuSwitch& mode : modes) {
        for (std::size_t trial = 0; trial < cases.size(); ++trial) {
            const Case& c = cases[trial];
            const int32_t n = static_cast<int32_t>(c.b.size()) - 1;
            std::vector<Extended> x;
            if (!DenseSolve(n, c.a, c.b, x)) continue;
            const auto setRoundings = [&] {
                auto& E = IncidenceEntries(m_);
                for (std::size_t h = 1; h < E.size(); ++h)
                    if (E[h].Row != 0) E[h].Rounding = c.rounding.at({RowNumber(E[h]), E[h].VarIndex});
            };
            // The rule with the test's dense elimination, and how far each pattern's
            // error lies from the step.
            Build(n, c.a);
            setRoundings();
            const std::vector<Extended> step(x.begin() + 1, x.end());
            Extended largestStep = 0;
            for (const Extended v : step) largestStep = std::max(largestStep, std::fabs(v));
            Extended worst[2] = {0, 0};
            bool solvedDense = true;
            const int32_t column = StepRuledByRounding(m_, step, [&](std::vector<Extended>& one, std::vector<Extended>& other) {
                std::vector<Extended>* sides[] = {&one, &other};
                for (int k = 0; k < 2; ++k) {
                    std::vector<Extended> rhs(1, 0), solution;
                    rhs.insert(rhs.end(), sides[k]->begin(), sides[k]->end());
                    solvedDense = solvedDense && DenseSolve(n, c.a, rhs, solution);
                    if (!solvedDense) return false;
                    sides[k]->assign(solution.begin() + 1, solution.end());
                    for (const Extended v : *sides[k]) worst[k] = std::max(worst[k], std::fabs(v));
                }
                return true;
            });
            ASSERT_TRUE(solvedDense);
            const Extended ratio = std::max(worst[0], worst[1]) / largestStep;
            if (ratio > 0.5L && ratio < 2) continue;
            const bool expected = ratio >= 2;
            EXPECT_EQ(column != 0, expected) << "case " << trial;
            // The block's own factors.
            ClearErrorState();
            Build(n, c.a);
            setRoundings();
            std::vector<Extended> solved = c.b;
            SolveLinearBlock(solved, nullptr, mode);
            EXPECT_EQ(ErrorCode == ErrSingularEquation || ErrorCode == ErrInconsistentSet, expected)
                << "case " << trial << " ratio " << static_cast<double>(ratio);
            if (expected) {
                EXPECT_EQ(solved, c.b) << "case " << trial;
                ++ruled;
                for (int k = 0; k < 2; ++k) ruledByOnePatternAlone[k] += worst[1 - k] / largestStep < 0.5L;
            } else {
                ++passed;
            }
            ClearErrorState();
        }
    }
    // Both verdicts, and either pattern of signs deciding alone, were met.
    EXPECT_GT(ruled, 20);
    EXPECT_GT(passed, 20);
    EXPECT_GT(ruledByOnePatternAlone[0], 0);
    EXPECT_GT(ruledByOnePatternAlone[1], 0);
}

// A dense system written as partial sums of its long rows (p1 = a11 x1 + a12 x2,
// p2 = p1 + a13 x3 + a14 x4, ..., the last sum + a1n xn = b1), each row with a large
// diagonal coefficient: the order chosen row by row pivots on the diagonal, whose
// column runs through every row, and fills in; the elimination starts over by
// columns, takes the partial sums first and still solves the system.
TEST_F(SparseLinearTest, ABlockThatFillsInStartsOverByColumnsAndSolves) {
    constexpr int32_t n = 12, termsPerSum = 2, sums = n / termsPerSum - 1;
    constexpr int32_t size = n + n * sums;  // the x, then each row's partial sums
    const auto coefficient = [](int32_t i, int32_t j) { return 1.0L / (i + j - 1) + (i == j ? 10 * n : 0); };
    Matrix a;
    std::vector<Extended> b(size + 1, 0);
    int32_t row = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const auto sum = [&](int32_t k) { return n + (i - 1) * sums + k; };
        for (int32_t k = 1; k <= sums + 1; ++k) {
            // Rows p_k - p_(k-1) - terms = 0, and at the end p_last + terms = b_i, b_i
            // the sum of row i's coefficients so that every x is 1.
            const bool last = k == sums + 1;
            ++row;
            if (!last) a[{row, sum(k)}] = 1;
            if (k > 1) a[{row, sum(k - 1)}] = last ? 1 : -1;
            for (int32_t j = (k - 1) * termsPerSum + 1; j <= k * termsPerSum; ++j)
                a[{row, j}] = last ? coefficient(i, j) : -coefficient(i, j);
            for (int32_t j = 1; last && j <= n; ++j) b[row] += coefficient(i, j);
        }
    }
    std::vector<Extended> expected;
    ASSERT_TRUE(DenseSolve(size, a, b, expected));
    for (int32_t j = 1; j <= n; ++j) ASSERT_NEAR(static_cast<double>(expected[j]), 1, 1E-12) << j;

    struct Mode {
        const char* what;
        TDenseLuSwitch dense;
    } modes[] = {{"as it comes", {MaxIncidencePositions + 1, 1}}, {"started over by columns", {3, 0.4L, 1}}};
    for (const Mode& mode : modes) {
        Build(size, a);
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<Extended> step = b;
            SolveLinearBlock(step, nullptr, mode.dense);
            ASSERT_EQ(ErrorCode, 0) << mode.what;
            for (int32_t i = 1; i <= size; ++i)
                ASSERT_NEAR(static_cast<double>(step[i]), static_cast<double>(expected[i]),
                            1E-12 * (1 + std::fabs(static_cast<double>(expected[i]))))
                    << mode.what << " pass " << pass << " x" << i;
            ExpectStructureIntact(m_, size, equations_);
            Refill(a);
        }
    }
}

// A block that stays sparse never reaches the budget (a tridiagonal one), and one that
// fills in without short columns (a grid of a differential equation, where the order
// by columns would be slower) but is too small for an order of its own goes on with
// its first pass: the factors and the solution are those of the elimination that
// never starts over, to the last bit.
TEST_F(SparseLinearTest, SparseAndGridBlocksNeverStartOver) {
    constexpr int32_t side = 12, n = side * side;
    const auto at = [](int32_t i, int32_t j) { return (i - 1) * side + j; };
    struct Shape {
        const char* what;
        Matrix a;
    } shapes[] = {{"tridiagonal", {}}, {"grid", {}}};
    for (int32_t i = 1; i <= n; ++i) {
        shapes[0].a[{i, i}] = -2 - 0.01L * std::exp(0.001L * i);
        if (i > 1) shapes[0].a[{i, i - 1}] = 1;
        if (i < n) shapes[0].a[{i, i + 1}] = 1;
    }
    for (int32_t i = 1; i <= side; ++i)
        for (int32_t j = 1; j <= side; ++j) {
            Matrix& a = shapes[1].a;
            a[{at(i, j), at(i, j)}] = -4 - 0.01L * i;
            if (i > 1) a[{at(i, j), at(i - 1, j)}] = 1;
            if (i < side) a[{at(i, j), at(i + 1, j)}] = 1;
            if (j > 1) a[{at(i, j), at(i, j - 1)}] = 1;
            if (j < side) a[{at(i, j), at(i, j + 1)}] = 1;
        }
    std::vector<Extended> b(n + 1, 0);
    for (int32_t i = 1; i <= n; ++i) b[i] = std::sin(0.1L * i);
    for (const Shape& shape : shapes) {
        std::vector<Extended> results[2];
        const int64_t budgets[2] = {0, TDenseLuSwitch{}.WorkPerEntry};  // 0: never starts over
        for (int k = 0; k < 2; ++k) {
            TDenseLuSwitch rules;
            rules.WorkPerEntry = budgets[k];
            Build(n, shape.a);
            results[k] = b;
            SolveLinearBlock(results[k], nullptr, rules);
            ASSERT_EQ(ErrorCode, 0) << shape.what;
        }
        EXPECT_EQ(results[0], results[1]) << shape.what;
        // The grid fills in past the budget: without the guard it would start over.
        TDenseLuSwitch unguardedRules;
        unguardedRules.ShortColumnShare = 0;
        Build(n, shape.a);
        std::vector<Extended> unguarded = b;
        SolveLinearBlock(unguarded, nullptr, unguardedRules);
        if (std::string(shape.what) == "grid") {
            EXPECT_NE(unguarded, results[0]);
        }
    }
}

// The blocks of tests/data/sparse/blocks.py, built by the same formulas (positions
// from 0 there): grids whose rows come in no order of the grid, and rows of scattered
// entries, with and without a large entry of their own.
Matrix GridBlock(int32_t k, int32_t mult, Extended convection) {
    const int32_t n = k * k;
    Matrix a;
    for (int32_t i = 0; i < k; ++i)
        for (int32_t j = 0; j < k; ++j) {
            const int32_t p = i * k + j;
            const int32_t r = (p * mult) % n;
            a[{r + 1, p + 1}] = -4.0L - 0.01L * (p % 7) - convection;
            const struct {
                int32_t di, dj;
                Extended w;
            } neighbours[] = {{-1, 0, 1 + convection}, {1, 0, 1}, {0, -1, 1 - 0.05L * (p % 3)}, {0, 1, 1}};
            for (const auto& q : neighbours)
                if (i + q.di >= 0 && i + q.di < k && j + q.dj >= 0 && j + q.dj < k)
                    a[{r + 1, (i + q.di) * k + j + q.dj + 1}] = q.w;
        }
    return a;
}

Matrix ScatteredBlock(int32_t n, bool dominant, int32_t window) {
    Matrix a;
    for (int32_t r = 0; r < n; ++r) {
        if (dominant) {
            a[{r + 1, (window == 0 ? r * 113 : r + 3) % n + 1}] = 10 + r % 5;
        } else {
            a[{r + 1, r + 1}] = 1 + 0.1L * (r % 3);
            a[{r + 1, (r % 2 == 0 ? (r + 1) % n : r) + 1}] = 2.5L;
        }
        for (int32_t t = 1; t <= 4; ++t) {
            const int32_t f = r * r * 7 + 31 * t * t + 11 * t;
            const int32_t c = window == 0 ? f % n : ((r + f % (2 * window + 1) - window) % n + n) % n;
            a[{r + 1, c + 1}] = ((r * 37 + t * 101) % 200) / 100.0L - 1;
        }
    }
    return a;
}

// Solutions by scipy.sparse.linalg.spsolve, as blocks.py wrote them.
std::map<std::string, std::vector<Extended>> ReadBlockReferences() {
    std::map<std::string, std::vector<Extended>> cases;
    std::ifstream in(test::TestDataFolder() + "/sparse/blocks.ref");
    std::string line, current;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "case") {
            std::string word;
            current.clear();
            while (fields >> word && !std::isdigit(static_cast<unsigned char>(word[0])))
                current += (current.empty() ? "" : " ") + word;
            cases[current].assign(std::stoul(word) + 1, 0);
        } else if (kind == "x") {
            std::size_t i = 0;
            long double v = 0;
            fields >> i >> v;
            cases[current].at(i) = v;
        }
    }
    return cases;
}

// Large blocks that the order of the rows fills in are factorised in an order made for
// their graph where it has a good one (a grid, entries scattered near the diagonal):
// the lists gain no fill-in (the factors are kept apart). Where entries are scattered
// anywhere, no order helps and the order of the rows goes on, its fill-in in the
// lists. Either way the solutions agree with SciPy's sparse direct solve, and the
// lists as they stand solve again.
TEST_F(SparseLinearTest, LargeBlocksThatFillInSolveInAFillReducingOrder) {
    const auto references = ReadBlockReferences();
    const struct {
        const char* name;
        Matrix a;
        bool ordered;
    } cases[] = {{"grid", GridBlock(20, 37, 0), true},
                 {"convection", GridBlock(18, 29, 0.3L), true},
                 {"scattered dominant", ScatteredBlock(300, true, 0), true},
                 {"scattered shared", ScatteredBlock(250, false, 0), false},
                 {"near dominant", ScatteredBlock(300, true, 6), true},
                 {"near shared", ScatteredBlock(250, false, 6), true}};
    for (const auto& c : cases) {
        const auto found = references.find(c.name);
        ASSERT_NE(found, references.end()) << c.name;
        const std::vector<Extended>& expected = found->second;
        const int32_t n = static_cast<int32_t>(expected.size()) - 1;
        Build(n, c.a);
        const std::size_t entries = EntryCount();
        std::vector<Extended> b(n + 1, 0);
        for (int32_t r = 1; r <= n; ++r) b[r] = ((r - 1) * 13) % 17 - 8;
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<Extended> step = b;
            SolveLinearBlock(step);
            ASSERT_EQ(ErrorCode, 0) << c.name;
            for (int32_t i = 1; i <= n; ++i)
                ASSERT_NEAR(static_cast<double>(step[i]), static_cast<double>(expected[i]),
                            1E-11 * (1 + std::fabs(static_cast<double>(expected[i]))))
                    << c.name << " pass " << pass << " x" << i;
            if (c.ordered) {
                EXPECT_EQ(EntryCount(), entries) << c.name;
            } else {
                EXPECT_GT(EntryCount(), entries) << c.name;
            }
            ExpectStructureIntact(m_, n, equations_);
            Refill(c.a);
        }
    }
}

// A large block made singular (one row the sum of two others) is found singular in the
// fill-reducing order too, and then reported as the order of the rows reports it.
// The rows in the grid's order: the row made is no row's pair, the order is made for
// the pairs by position, which are the grid's own.
TEST_F(SparseLinearTest, LargeSingularBlockIsReportedAsBefore) {
    Matrix a = GridBlock(20, 1, 0);
    for (int32_t c = 1; c <= 400; ++c) a.erase({5, c});
    for (const auto& [rc, v] : Matrix(a))
        if (rc.first == 9 || rc.first == 30) a[{5, rc.second}] += v;
    std::vector<Extended> step(401);
    for (int32_t i = 1; i <= 400; ++i) step[i] = i;
    const std::vector<Extended> before = step;
    std::vector<std::ptrdiff_t> reported;  // the row of the equation reported
    for (const int32_t orderedFrom : {TDenseLuSwitch{}.OrderedMinimumRows, MaxIncidencePositions + 1}) {
        TDenseLuSwitch rules;
        rules.OrderedMinimumRows = orderedFrom;
        ClearErrorState();
        Build(400, a);
        std::vector<Extended> trial = step;
        SolveLinearBlock(trial, nullptr, rules);
        EXPECT_EQ(ErrorCode, ErrSingularEquation);
        EXPECT_EQ(trial, before);
        reported.push_back(std::find(equations_.begin(), equations_.end(), m_->LastEquation) - equations_.begin());
    }
    ClearErrorState();
    EXPECT_GE(reported[0], 1);
    EXPECT_LE(reported[0], 400);
    EXPECT_EQ(reported[0], reported[1]);
}

// A block whose pattern shows it would fill in takes its fill-reducing order at once:
// its solution is the one it had when the rows' rule first ran out of its budget, to
// the last bit, and a singular one is reported as then, at the same equation. Each
// block solved with the pattern never judged, judged as it is by default, and always
// taken straight to the order.
TEST_F(SparseLinearTest, AFillingBlockTakenStraightToItsOrderSolvesAsAfterAFirstPass) {
    Matrix singular = GridBlock(40, 1, 0);
    for (int32_t c = 1; c <= 1600; ++c) singular.erase({5, c});
    for (const auto& [rc, v] : Matrix(singular))
        if (rc.first == 9 || rc.first == 30) singular[{5, rc.second}] += v;
    const struct {
        const char* name;
        Matrix a;
    } cases[] = {{"grid", GridBlock(40, 37, 0)},
                 {"convection", GridBlock(36, 29, 0.3L)},
                 {"near dominant", ScatteredBlock(900, true, 6)},
                 {"singular", singular}};
    TDenseLuSwitch never, always;
    never.StraightBandWork = std::numeric_limits<long double>::infinity();
    always.StraightBandWork = always.StraightOrderWork = 0;
    for (const auto& c : cases) {
        const int32_t n = static_cast<int32_t>(c.a.rbegin()->first.first);
        std::vector<Extended> b(n + 1, 0);
        for (int32_t r = 1; r <= n; ++r) b[r] = ((r - 1) * 13) % 17 - 8;
        std::vector<std::vector<Extended>> results;
        std::vector<std::pair<int32_t, std::ptrdiff_t>> verdicts;
        for (const TDenseLuSwitch& rules : {never, TDenseLuSwitch{}, always}) {
            ClearErrorState();
            Build(n, c.a);
            std::vector<Extended> step = b;
            SolveLinearBlock(step, nullptr, rules);
            results.push_back(step);
            verdicts.emplace_back(ErrorCode,
                                  std::find(equations_.begin(), equations_.end(), m_->LastEquation) - equations_.begin());
            ExpectStructureIntact(m_, n, equations_);
        }
        ClearErrorState();
        EXPECT_EQ(verdicts[0].first, std::string(c.name) == "singular" ? ErrSingularEquation : 0) << c.name;
        for (std::size_t k = 1; k < results.size(); ++k) {
            EXPECT_EQ(results[k], results[0]) << c.name << " " << k;
            EXPECT_EQ(verdicts[k], verdicts[0]) << c.name << " " << k;
        }
    }
}

// Whether a block is singular does not depend on the units of its rows and columns. A
// regular block with rows and columns scaled by powers of ten solves to the scaled
// solution, and the same block with its last row made the sum of its first two (but for
// a part in 1E13, the rounding of a difference quotient) is singular, in each way a
// block is factorised. Row by row, rows and columns may each be scaled anywhere from
// 1E-12 to 1E12; a dense square and a fill-reducing order choose their pivots within a
// column against the rows' sizes, which holds for rows in any units and columns within
// a few orders of each other, and a block they find singular is factorised once more
// with its rows and columns equilibrated first.
TEST_F(SparseLinearTest, SingularityIsJudgedAlikeAtEveryScaleInEveryFactorisation) {
    const struct {
        const char* what;
        TDenseLuSwitch rules;
        bool grid;
        double rowDecades, columnDecades;
    } modes[] = {{"row by row", {MaxIncidencePositions + 1, 1, 0}, false, 12, 12},
                 {"dense, rows", {1, 0}, false, 12, 0},
                 {"dense, columns", {1, 0}, false, 0, 12},
                 {"dense, both", {1, 0}, false, 6, 6},
                 {"fill-reducing order, rows", TDenseLuSwitch{}, true, 12, 0},
                 {"fill-reducing order, both", TDenseLuSwitch{}, true, 4, 4}};
    std::mt19937 rng(2718);
    std::uniform_real_distribution<double> exponent(-1, 1);
    for (const auto& mode : modes) {
        // A singular grid of 400 is factorised twice, in its order and then by the rows'
        // rule, before it is found singular: fewer of them.
        for (int trial = 0; trial < (mode.grid ? 5 : 20); ++trial) {
            Matrix a;
            std::vector<Extended> b;
            int32_t n = 0;
            if (mode.grid) {
                a = GridBlock(20, 1, 0.01L * trial);
                n = 400;
                b.assign(n + 1, 0);
                for (int32_t i = 1; i <= n; ++i) b[i] = (i * 7) % 11 - 5;
            } else {
                do n = RandomSystem(rng, a, b);
                while (n < 3);
            }
            std::vector<Extended> expected;
            if (!DenseSolve(n, a, b, expected)) continue;
            std::vector<Extended> rowScale(n + 1), columnScale(n + 1);
            for (int32_t i = 1; i <= n; ++i) {
                rowScale[i] = std::pow(10.0L, static_cast<Extended>(mode.rowDecades * exponent(rng)));
                columnScale[i] = std::pow(10.0L, static_cast<Extended>(mode.columnDecades * exponent(rng)));
            }
            // A = R A0 C and b = R b0: the solution is C^-1 x0.
            const auto scaled = [&](const Matrix& m) {
                Matrix out;
                for (const auto& [rc, v] : m) out[rc] = rowScale[rc.first] * v * columnScale[rc.second];
                return out;
            };
            ClearErrorState();
            Build(n, scaled(a));
            std::vector<Extended> step(n + 1, 0);
            for (int32_t i = 1; i <= n; ++i) step[i] = rowScale[i] * b[i];
            SolveLinearBlock(step, nullptr, mode.rules);
            ASSERT_EQ(ErrorCode, 0) << mode.what << " trial " << trial;
            for (int32_t i = 1; i <= n; ++i)
                ASSERT_NEAR(static_cast<double>(step[i] * columnScale[i] / (1 + std::fabs(expected[i]))),
                            static_cast<double>(expected[i] / (1 + std::fabs(expected[i]))), 1E-9)
                    << mode.what << " trial " << trial << " x" << i;

            Matrix singular = a;
            for (int32_t c = 1; c <= n; ++c) singular.erase({n, c});
            for (const auto& [rc, v] : a)
                if (rc.first == 1 || rc.first == 2) singular[{n, rc.second}] += v;
            singular[{n, 1}] *= 1 + 1E-13L;
            ClearErrorState();
            Build(n, scaled(singular));
            std::vector<Extended> trialStep(n + 1, 1);
            const std::vector<Extended> before = trialStep;
            SolveLinearBlock(trialStep, nullptr, mode.rules);
            EXPECT_EQ(ErrorCode, ErrSingularEquation) << mode.what << " trial " << trial;
            EXPECT_EQ(trialStep, before) << mode.what << " trial " << trial;
        }
    }
    ClearErrorState();
}

TEST_F(SparseLinearTest, BlockInTheMiddleTouchesOnlyItsOwnPositions) {
    // Blocks 1..2, 3..5 and 6 of a model of six unknowns. The middle block's rows
    // still hold entries of the first block's columns (kept when the counts differ);
    // they are known values and take no part.
    Matrix a = {{{1, 1}, 1}, {{1, 2}, 2}, {{2, 2}, 3},                     // block 1
                {{3, 3}, 0}, {{3, 4}, 2}, {{4, 3}, 1}, {{4, 5}, 1}, {{5, 4}, 4}, {{5, 5}, -1},
                {{3, 1}, 8}, {{5, 2}, 9},
                {{6, 6}, 5}};
    Build(6, a);
    SetBlock(3, 5);
    std::vector<Extended> step{0, 11, 12, 2, 3, 7, 16};
    SolveLinearBlock(step);
    ASSERT_EQ(ErrorCode, 0);
    // 2 x4 = 2; x3 + x5 = 3; 4 x4 - x5 = 7
    EXPECT_NEAR(static_cast<double>(step[3]), 6.0, 1E-15);
    EXPECT_NEAR(static_cast<double>(step[4]), 1.0, 1E-15);
    EXPECT_NEAR(static_cast<double>(step[5]), -3.0, 1E-15);
    EXPECT_EQ(step[1], 11);
    EXPECT_EQ(step[2], 12);
    EXPECT_EQ(step[6], 16);
    const auto& E = IncidenceEntries(m_);
    for (int32_t h = m_->RowHeads[1]; h; h = E[h].NextInRow) EXPECT_NE(E[h].Value, 0);
    EXPECT_EQ(E[m_->RowHeads[6]].Value, 5);
    EXPECT_EQ(E[m_->RowHeads[3]].Value, 8);
    for (int32_t h = m_->ColumnHeads[2]; h; h = E[h].NextInColumn) {
        if (E[h].Row == 5) {
            EXPECT_EQ(E[h].Value, 9);
        }
    }
    ExpectStructureIntact(m_, 6, equations_);
}

TEST_F(SparseLinearTest, SingularBlocksReportTheEquationOfTheFailingPosition) {
    struct Case {
        const char* what;
        int32_t n;
        Matrix a;
        std::set<int32_t> withoutEquation;
        int32_t error;
        int32_t equationRow;  // row whose equation is reported (0 = none)
    };
    const std::vector<Case> cases = {
        {"an all-zero row", 2, {{{1, 1}, 1}, {{1, 2}, 1}, {{2, 1}, 0}, {{2, 2}, 0}}, {}, ErrSingularEquation, 2},
        // The equation reported is the one at the position of the failing step.
        {"two equal rows", 3, {{{1, 1}, 1}, {{1, 2}, 2}, {{2, 1}, 1}, {{2, 2}, 2}, {{3, 3}, 1}}, {}, ErrSingularEquation, 3},
        {"a structurally empty column", 2, {{{1, 1}, 3}, {{2, 1}, 1}}, {}, ErrSingularEquation, 2},
        {"an empty row that has no equation", 2, {{{1, 1}, 1}, {{1, 2}, 1}}, {2}, ErrInconsistentSet, 0},
        // Row 2 is row 1 but for 1E-11 of it: zero against the rows' sizes.
        {"rows dependent but for rounding", 2, {{{1, 1}, 1}, {{1, 2}, 1}, {{2, 1}, 1}, {{2, 2}, 1 + 1E-11L}}, {},
         ErrSingularEquation, 2},
    };
    for (const Case& c : cases) {
        DestroyModelStore();
        ASSERT_NE(CreateMainModule(), nullptr);
        m_ = MainModule;
        ASSERT_TRUE(AllocateIncidenceArrays(m_));
        ClearErrorState();
        Build(c.n, c.a, c.withoutEquation);
        std::vector<Extended> step(c.n + 1);
        for (int32_t i = 1; i <= c.n; ++i) step[i] = 10 * i;
        const std::vector<Extended> before = step;
        SolveLinearBlock(step);
        EXPECT_EQ(ErrorCode, c.error) << c.what;
        EXPECT_EQ(m_->LastEquation, c.equationRow ? equations_[c.equationRow] : nullptr) << c.what;
        EXPECT_EQ(step, before) << c.what;
        ExpectStructureIntact(m_, c.n, equations_);
    }
}

TEST_F(SparseLinearTest, FillInStandingFirstInTheFailingRowDoesNotHideItsEquation) {
    const Matrix a = {{{1, 1}, 1}, {{1, 2}, 2}, {{1, 3}, 1}, {{1, 5}, 1}, {{1, 6}, 2}, {{2, 3}, 1},
                      {{3, 3}, 2}, {{3, 4}, 1}, {{3, 6}, 1}, {{4, 1}, 1}, {{4, 3}, 2}, {{4, 4}, 1},
                      {{4, 5}, 1}, {{5, 2}, 2}, {{5, 3}, 2}, {{5, 5}, 1}, {{5, 6}, 1}, {{6, 4}, 1}};
    Build(6, a);
    std::vector<Extended> step(7, 1);
    SolveLinearBlock(step);
    ASSERT_EQ(ErrorCode, 0);
    // New values on the same lists (with their fill-in) make the block singular.
    Matrix singular;
    for (const auto& [rc, v] : a) singular[rc] = static_cast<Extended>(rc.first * rc.second % 3);
    Refill(singular);
    SolveLinearBlock(step);
    ASSERT_EQ(ErrorCode, ErrSingularEquation);
    EXPECT_EQ(m_->LastEquation, equations_[4]);
    // The row reported starts with an entry the elimination added, which names no
    // equation: the row's equation is found among its other entries.
    const auto& E = IncidenceEntries(m_);
    EXPECT_EQ(E[m_->RowHeads[4]].Equation, nullptr);
}

TEST_F(SparseLinearTest, ArrowMatrixIsFactorisedWithoutFillIn) {
    // Full first row and column plus the diagonal: taken in natural order it would
    // fill the whole matrix; short rows and short columns first avoid any fill-in.
    constexpr int32_t n = 60;
    Matrix a;
    for (int32_t i = 1; i <= n; ++i) {
        a[{i, i}] = 4 + i % 3;
        if (i > 1) {
            a[{1, i}] = 1;
            a[{i, 1}] = 1;
        }
    }
    Build(n, a);
    const std::size_t entries = EntryCount();
    std::vector<Extended> b(n + 1), expected;
    for (int32_t i = 1; i <= n; ++i) b[i] = i;
    ASSERT_TRUE(DenseSolve(n, a, b, expected));
    std::vector<Extended> step = b;
    SolveLinearBlock(step);
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(EntryCount(), entries);
    for (int32_t i = 1; i <= n; ++i) EXPECT_NEAR(static_cast<double>(step[i]), static_cast<double>(expected[i]), 1E-12);
}

TEST_F(SparseLinearTest, LargeTridiagonalBlockStaysSparse) {
    // The Jacobian of the discretised Bratu problem: 1, -2 + h^2 3 e^x, 1.
    constexpr int32_t n = 2000;
    const Extended h = 1.0L / (n + 1);
    Matrix a;
    for (int32_t i = 1; i <= n; ++i) {
        a[{i, i}] = -2 + h * h * 3;
        if (i > 1) a[{i, i - 1}] = 1;
        if (i < n) a[{i, i + 1}] = 1;
    }
    Build(n, a);
    std::vector<Extended> b(n + 1);
    for (int32_t i = 1; i <= n; ++i) b[i] = h * h * std::sin(static_cast<Extended>(i));
    // Thomas algorithm for the reference.
    std::vector<Extended> c(n + 1), d(n + 1), x(n + 1);
    c[1] = 1 / a[{1, 1}];
    d[1] = b[1] / a[{1, 1}];
    for (int32_t i = 2; i <= n; ++i) {
        const Extended m = a[{i, i}] - c[i - 1];
        c[i] = 1 / m;
        d[i] = (b[i] - d[i - 1]) / m;
    }
    x[n] = d[n];
    for (int32_t i = n - 1; i >= 1; --i) x[i] = d[i] - c[i] * x[i + 1];
    std::vector<Extended> step = b;
    SolveLinearBlock(step);
    ASSERT_EQ(ErrorCode, 0);
    for (int32_t i = 1; i <= n; ++i) ASSERT_NEAR(static_cast<double>(step[i]), static_cast<double>(x[i]), 1E-12) << i;
    // At most one fill-in per row: the factors are as sparse as the matrix.
    EXPECT_LE(EntryCount(), static_cast<std::size_t>(4 * n));
    ExpectStructureIntact(m_, n, equations_);
}

TEST_F(SparseLinearTest, EscapeCancelsBeforeAnythingChanges) {
    Build(2, {{{1, 1}, 2}, {{1, 2}, 1}, {{2, 2}, 4}});
    platform_.keyQueue.push_back({true, platform::Key::Esc});
    std::vector<Extended> step{0, 3, 4};
    SolveLinearBlock(step);
    EXPECT_EQ(ErrorCode, ErrCancelled);
    EXPECT_EQ(step, (std::vector<Extended>{0, 3, 4}));
    const auto& E = IncidenceEntries(m_);
    EXPECT_EQ(E[m_->RowHeads[2]].Value, 4);
}

TEST_F(SparseLinearTest, OutOfMemoryLeavesTheStepVector) {
    Build(2, {{{1, 1}, 2}, {{2, 2}, 4}});
    SimulatedAllocationFailures = 1;
    std::vector<Extended> step{0, 3, 4};
    SolveLinearBlock(step);
    SimulatedAllocationFailures = 0;
    EXPECT_EQ(ErrorCode, ErrOutOfMemory);
    EXPECT_EQ(step, (std::vector<Extended>{0, 3, 4}));
}

TEST_F(SparseLinearTest, WarningStandingDoesNotStopTheSolve) {
    Build(2, {{{1, 1}, 2}, {{2, 2}, 4}});
    ErrorCode = WarnComposed;
    std::vector<Extended> step{0, 4, 8};
    SolveLinearBlock(step);
    EXPECT_EQ(ErrorCode, WarnComposed);
    EXPECT_EQ(step, (std::vector<Extended>{0, 2, 2}));
}

TEST_F(SparseLinearTest, NoBlockOrNoStructureIsNoOperation) {
    Build(2, {{{1, 1}, 2}, {{2, 2}, 4}});
    std::vector<Extended> step{0, 4, 8};
    SetBlock(2, 1);
    SolveLinearBlock(step);
    SetBlock(0, 1);
    SolveLinearBlock(step);
    SetBlock(1, 10001);
    SolveLinearBlock(step);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(step, (std::vector<Extended>{0, 4, 8}));
}

}  // namespace
}  // namespace qel
