#include <gtest/gtest.h>
#include <algorithm>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <vector>
#include "solver/newton/FillForecast.h"

namespace qel {
namespace {

constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// A pattern by columns: the rows of each column (one direction only where asked).
struct TColumns {
    int32_t n = 0;
    std::vector<std::set<int32_t>> rows;
    explicit TColumns(int32_t size) : n(size), rows(static_cast<std::size_t>(size)) {}
    void Link(int32_t i, int32_t j, bool bothWays = true) {
        rows[static_cast<std::size_t>(j)].insert(i);
        if (bothWays) rows[static_cast<std::size_t>(i)].insert(j);
    }
    double Work(double limit = kNoLimit, const std::vector<int32_t>* relabel = nullptr) const {
        std::vector<int32_t> label(static_cast<std::size_t>(n));
        std::iota(label.begin(), label.end(), 0);
        if (relabel) label = *relabel;
        // Node j goes to place label[j]: the columns in their new places.
        std::vector<std::vector<int32_t>> placed(static_cast<std::size_t>(n));
        for (int32_t j = 0; j < n; ++j)
            for (const int32_t i : rows[static_cast<std::size_t>(j)])
                placed[static_cast<std::size_t>(label[static_cast<std::size_t>(j)])].push_back(
                    label[static_cast<std::size_t>(i)]);
        std::vector<int32_t> start{0}, index;
        for (const auto& column : placed) {
            index.insert(index.end(), column.begin(), column.end());
            start.push_back(static_cast<int32_t>(index.size()));
        }
        return BandEliminationWork(n, start, index, limit);
    }
};

// The sum over levels of w_l (w_l + w_{l+1})^2, from the widths alone.
double LevelWork(const std::vector<double>& widths) {
    double work = 0;
    for (std::size_t l = 0; l < widths.size(); ++l) {
        const double band = widths[l] + (l + 1 < widths.size() ? widths[l + 1] : 0);
        work += widths[l] * band * band;
    }
    return work;
}

void AddChain(TColumns& p, int32_t n, int32_t offset) {
    for (int32_t i = 0; i < n; ++i) {
        p.Link(offset + i, offset + i);
        if (i + 1 < n) p.Link(offset + i, offset + i + 1);
    }
}

TColumns Chain(int32_t n) {
    TColumns p(n);
    AddChain(p, n, 0);
    return p;
}

TColumns Grid(int32_t k) {
    TColumns p(k * k);
    for (int32_t i = 0; i < k; ++i)
        for (int32_t j = 0; j < k; ++j) {
            p.Link(i * k + j, i * k + j);
            if (i + 1 < k) p.Link(i * k + j, (i + 1) * k + j);
            if (j + 1 < k) p.Link(i * k + j, i * k + j + 1);
        }
    return p;
}

// A chain is one node a level, whatever the order of its nodes; a grid's levels from
// a corner are its diagonals, 1, 2, .. k, .. 2, 1 wide. Each against the sum its
// widths give.
TEST(FillForecastTest, ChainsAndGridsCountTheirLevelsInAnyOrder) {
    std::mt19937 rng(95);
    for (const int32_t n : {2, 7, 300}) {
        const double expected = LevelWork(std::vector<double>(static_cast<std::size_t>(n), 1));
        const TColumns chain = Chain(n);
        EXPECT_DOUBLE_EQ(chain.Work(), expected) << n;
        std::vector<int32_t> shuffled(static_cast<std::size_t>(n));
        std::iota(shuffled.begin(), shuffled.end(), 0);
        std::shuffle(shuffled.begin(), shuffled.end(), rng);
        EXPECT_DOUBLE_EQ(chain.Work(kNoLimit, &shuffled), expected) << n;
    }
    for (const int32_t k : {3, 10, 40}) {
        std::vector<double> diagonals;
        for (int32_t d = 1; d <= k; ++d) diagonals.push_back(d);
        for (int32_t d = k - 1; d >= 1; --d) diagonals.push_back(d);
        const TColumns grid = Grid(k);
        EXPECT_DOUBLE_EQ(grid.Work(), LevelWork(diagonals)) << k;
        std::vector<int32_t> shuffled(static_cast<std::size_t>(k * k));
        std::iota(shuffled.begin(), shuffled.end(), 0);
        std::shuffle(shuffled.begin(), shuffled.end(), rng);
        EXPECT_DOUBLE_EQ(grid.Work(kNoLimit, &shuffled), LevelWork(diagonals)) << k;
    }
}

// A link written in one direction only (an equation using a variable whose own
// equation does not use it back) joins the nodes all the same.
TEST(FillForecastTest, ALinkInOneDirectionJoinsBothNodes) {
    for (const bool columnsFirst : {true, false}) {
        TColumns chain(50);
        for (int32_t i = 0; i < 50; ++i) {
            chain.Link(i, i);
            if (i + 1 < 50) chain.Link(columnsFirst ? i : i + 1, columnsFirst ? i + 1 : i, false);
        }
        EXPECT_DOUBLE_EQ(chain.Work(), LevelWork(std::vector<double>(50, 1))) << columnsFirst;
    }
}

// Parts that share nothing are each counted from their own end; a node joined to every
// other (a sum over all the unknowns) is left out, so the chains it joins stay chains.
TEST(FillForecastTest, PartsAddUpAndANodeJoinedToAllIsLeftOut) {
    constexpr int32_t length = 200, chains = 3, n = length * chains + 1;
    TColumns p(n);
    for (int32_t c = 0; c < chains; ++c) AddChain(p, length, c * length);
    // The last node, joined to nothing yet, is a part of its own.
    const double expected = chains * LevelWork(std::vector<double>(length, 1)) + LevelWork({1});
    EXPECT_DOUBLE_EQ(p.Work(), expected);
    const int32_t hub = n - 1;
    p.Link(hub, hub);
    EXPECT_DOUBLE_EQ(p.Work(), expected);
    for (int32_t i = 0; i < hub; ++i) p.Link(hub, i);
    // With it joined to all, it is left out: the three chains alone.
    EXPECT_DOUBLE_EQ(p.Work(), chains * LevelWork(std::vector<double>(length, 1)));
}

// The count stops once it reaches the limit: at least the limit, short of the whole.
TEST(FillForecastTest, TheCountStopsAtItsLimit) {
    const TColumns grid = Grid(40);
    const double whole = grid.Work();
    for (const double share : {0.001, 0.1, 0.5}) {
        const double limit = share * whole;
        const double counted = grid.Work(limit);
        EXPECT_GE(counted, limit) << share;
        EXPECT_LT(counted, whole) << share;
    }
    EXPECT_DOUBLE_EQ(grid.Work(2 * whole), whole);
}

}  // namespace
}  // namespace qel
