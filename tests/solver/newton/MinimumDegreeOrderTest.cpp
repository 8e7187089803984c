#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>
#include "solver/newton/MinimumDegreeOrder.h"
#include "solver/newton/OrderedSparseLu.h"

namespace qel {
namespace {

// A pattern given by each node's neighbours, in the compressed form the order takes.
struct TPattern {
    int32_t n = 0;
    std::vector<std::set<int32_t>> adjacent;
    void Link(int32_t i, int32_t j) {
        adjacent[i].insert(j);
        adjacent[j].insert(i);
    }
    void Columns(std::vector<int32_t>& start, std::vector<int32_t>& index) const {
        start.assign(1, 0);
        index.clear();
        for (const auto& list : adjacent) {
            index.insert(index.end(), list.begin(), list.end());
            start.push_back(static_cast<int32_t>(index.size()));
        }
    }
};

TPattern GridPattern(int32_t k) {
    TPattern p{k * k, std::vector<std::set<int32_t>>(static_cast<std::size_t>(k * k))};
    for (int32_t i = 0; i < k; ++i)
        for (int32_t j = 0; j < k; ++j) {
            if (i + 1 < k) p.Link(i * k + j, (i + 1) * k + j);
            if (j + 1 < k) p.Link(i * k + j, i * k + j + 1);
        }
    return p;
}

// Entries of the Cholesky factor below the diagonal when the nodes are eliminated in
// this order: the elimination graph itself, each node's later neighbours made a clique.
std::size_t FillOfOrder(const TPattern& p, const std::vector<int32_t>& order) {
    std::vector<std::set<int32_t>> graph = p.adjacent;
    std::vector<char> gone(static_cast<std::size_t>(p.n), 0);
    std::size_t fill = 0;
    for (const int32_t v : order) {
        std::vector<int32_t> later;
        for (const int32_t w : graph[v])
            if (!gone[w]) later.push_back(w);
        fill += later.size();
        for (const int32_t a : later)
            for (const int32_t b : later)
                if (a != b) graph[a].insert(b);
        gone[v] = 1;
    }
    return fill;
}

std::vector<int32_t> NaturalOrder(int32_t n) {
    std::vector<int32_t> order(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) order[i] = i;
    return order;
}

bool IsPermutation(std::vector<int32_t> order, int32_t n) {
    std::sort(order.begin(), order.end());
    return order == NaturalOrder(n);
}

// The order of a k x k grid fills a fraction of what the grid's own order fills
// (k^3 entries, about), and less the larger the grid; an arrow's hub goes last (no
// fill at all); a path stays without fill; every order is a permutation.
TEST(MinimumDegreeOrderTest, OrdersFillLessThanTheNaturalOrder) {
    struct Case {
        int32_t k;
        double mostOfNatural;
    } grids[] = {{5, 0.8}, {12, 0.6}, {24, 0.45}};
    for (const Case& c : grids) {
        const TPattern p = GridPattern(c.k);
        std::vector<int32_t> start, index;
        p.Columns(start, index);
        const std::vector<int32_t> order = MinimumDegreeOrder(p.n, start, index);
        ASSERT_TRUE(IsPermutation(order, p.n)) << c.k;
        const std::size_t natural = FillOfOrder(p, NaturalOrder(p.n));
        const std::size_t ours = FillOfOrder(p, order);
        EXPECT_LT(static_cast<double>(ours), c.mostOfNatural * static_cast<double>(natural))
            << c.k << " x " << c.k << ": " << ours << " against " << natural;
    }

    constexpr int32_t n = 40;
    TPattern arrow{n, std::vector<std::set<int32_t>>(n)}, path{n, std::vector<std::set<int32_t>>(n)};
    for (int32_t i = 1; i < n; ++i) {
        arrow.Link(0, i);
        path.Link(i - 1, i);
    }
    for (const TPattern* p : {&arrow, &path}) {
        std::vector<int32_t> start, index;
        p->Columns(start, index);
        const std::vector<int32_t> order = MinimumDegreeOrder(n, start, index);
        ASSERT_TRUE(IsPermutation(order, n));
        EXPECT_EQ(FillOfOrder(*p, order), static_cast<std::size_t>(n - 1));
    }
    EXPECT_EQ(MinimumDegreeOrder(n, std::vector<int32_t>(n + 1, 0), {}).size(), static_cast<std::size_t>(n));
}

// Parallel branches sharing one drop and one sum (nodes f_i and v_i of each branch,
// the drop joined to every f_i and v_i, the sum to every v_i): the two shared nodes
// are dense (with many branches, they come last), and an order fills no more than eliminating every branch first and the
// two shared nodes last, which fills only their own links.
TEST(MinimumDegreeOrderTest, SharedNodesOfManyBranchesComeLastWithoutFill) {
    for (const int32_t k : {12, 400}) {
        const int32_t n = 2 * k + 2, drop = 2 * k, sum = 2 * k + 1;
        TPattern p{n, std::vector<std::set<int32_t>>(static_cast<std::size_t>(n))};
        for (int32_t i = 0; i < k; ++i) {
            p.Link(2 * i, 2 * i + 1);
            p.Link(drop, 2 * i);
            p.Link(drop, 2 * i + 1);
            p.Link(sum, 2 * i + 1);
        }
        std::vector<int32_t> start, index;
        p.Columns(start, index);
        const std::vector<int32_t> order = MinimumDegreeOrder(n, start, index);
        ASSERT_TRUE(IsPermutation(order, n)) << k;
        const std::size_t branchesFirst = FillOfOrder(p, NaturalOrder(n));
        EXPECT_LE(FillOfOrder(p, order), branchesFirst) << k;
        if (k < 100) continue;  // few branches: the shared nodes are no denser than a branch
        const std::set<int32_t> lastTwo{order[static_cast<std::size_t>(n - 2)], order[static_cast<std::size_t>(n - 1)]};
        EXPECT_EQ(lastTwo, (std::set<int32_t>{drop, sum})) << k;
    }
}

// A kept order serves only the pattern it was made for: a grid's order, then a path's
// of the same size (a changed pattern, not a stale order), then the grid's again.
TEST(MinimumDegreeOrderTest, AKeptOrderServesOnlyItsOwnPattern) {
    const TPattern grid = GridPattern(9);
    TPattern path{grid.n, std::vector<std::set<int32_t>>(static_cast<std::size_t>(grid.n))};
    for (int32_t i = 1; i < grid.n; ++i) path.Link(i - 1, i);
    TKeptFillOrder kept;
    const TPattern* const patterns[] = {&grid, &path, &path, &grid};
    for (const TPattern* p : patterns) {
        std::vector<int32_t> start, index;
        p->Columns(start, index);
        double work = -1, freshWork = -1;
        const std::vector<int32_t> fresh = MinimumDegreeOrder(p->n, start, index, &freshWork);
        EXPECT_EQ(kept.OrderFor(p->n, start, index, work), fresh);
        EXPECT_EQ(work, freshWork);
    }
}

// An unsymmetric pattern is ordered as its symmetric hull: entries on one side only
// count as links, repeated and diagonal entries count once or not at all.
TEST(MinimumDegreeOrderTest, UnsymmetricPatternsAreOrderedAsTheirHull) {
    std::mt19937 rng(31);
    for (int trial = 0; trial < 20; ++trial) {
        const int32_t n = std::uniform_int_distribution<int32_t>(1, 60)(rng);
        TPattern hull{n, std::vector<std::set<int32_t>>(static_cast<std::size_t>(n))};
        std::vector<int32_t> start{0}, index;
        for (int32_t j = 0; j < n; ++j) {
            for (int t = 0; t < 3; ++t) {
                const int32_t i = static_cast<int32_t>(rng() % static_cast<uint32_t>(n));
                index.push_back(i);
                index.push_back(i);
                if (i != j) hull.Link(i, j);
            }
            start.push_back(static_cast<int32_t>(index.size()));
        }
        const std::vector<int32_t> order = MinimumDegreeOrder(n, start, index);
        ASSERT_TRUE(IsPermutation(order, n));
        std::vector<int32_t> hullStart, hullIndex;
        hull.Columns(hullStart, hullIndex);
        EXPECT_EQ(order, MinimumDegreeOrder(n, hullStart, hullIndex)) << trial;
    }
}

// Solution of a x = b by dense Gaussian elimination with partial pivoting, apart from
// the sparse code.
std::vector<Extended> DenseSolution(std::vector<std::vector<Extended>> a, std::vector<Extended> b) {
    const std::size_t n = b.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t p = k;
        for (std::size_t i = k + 1; i < n; ++i)
            if (std::fabs(a[i][k]) > std::fabs(a[p][k])) p = i;
        std::swap(a[p], a[k]);
        std::swap(b[p], b[k]);
        for (std::size_t i = k + 1; i < n; ++i) {
            const Extended f = a[i][k] / a[k][k];
            for (std::size_t j = k; j < n; ++j) a[i][j] -= f * a[k][j];
            b[i] -= f * b[k];
        }
    }
    std::vector<Extended> x(n);
    for (std::size_t i = n; i-- > 0;) {
        Extended s = b[i];
        for (std::size_t j = i + 1; j < n; ++j) s -= a[i][j] * x[j];
        x[i] = s / a[i][i];
    }
    return x;
}

TSparseColumns Compress(const std::vector<std::vector<Extended>>& dense, const std::vector<std::vector<char>>& present) {
    TSparseColumns a;
    a.n = static_cast<int32_t>(dense.size());
    a.start.assign(1, 0);
    for (int32_t j = 0; j < a.n; ++j) {
        for (int32_t i = 0; i < a.n; ++i)
            if (present[i][j]) {
                a.row.push_back(i);
                a.value.push_back(dense[i][j]);
            }
        a.start.push_back(static_cast<int32_t>(a.row.size()));
    }
    return a;
}

// A random sparse n x n system: three entries a row at random places (with
// someZero, one in five of them stored as zero) and one of about diagonal in a column
// of its own; a random column order, and the rows paired with the columns in order or
// (shuffled) at random.
struct TRandomSystem {
    std::vector<std::vector<Extended>> a;
    std::vector<std::vector<char>> present;
    std::vector<int32_t> order, paired;
};
TRandomSystem RandomSparseSystem(std::mt19937& rng, int32_t n, bool shufflePaired, Extended diagonal, bool someZero) {
    std::uniform_real_distribution<double> value(-1, 1);
    TRandomSystem s{std::vector<std::vector<Extended>>(n, std::vector<Extended>(n, 0)),
                    std::vector<std::vector<char>>(n, std::vector<char>(n, 0)), NaturalOrder(n), NaturalOrder(n)};
    std::vector<int32_t> large = NaturalOrder(n);
    std::shuffle(large.begin(), large.end(), rng);
    std::shuffle(s.order.begin(), s.order.end(), rng);
    if (shufflePaired) std::shuffle(s.paired.begin(), s.paired.end(), rng);
    for (int32_t i = 0; i < n; ++i) {
        for (int t = 0; t < 3; ++t) {
            const int32_t j = static_cast<int32_t>(rng() % static_cast<uint32_t>(n));
            s.a[i][j] = someZero && rng() % 5 == 0 ? 0 : value(rng);
            s.present[i][j] = 1;
        }
        s.a[i][large[i]] = diagonal + value(rng);
        s.present[i][large[i]] = 1;
    }
    return s;
}

// Random sparse systems in random column orders, some with the paired row's entry
// small or stored as zero (the pivot then goes elsewhere in its column), agree with a
// dense elimination; a matrix with two equal rows is found singular.
TEST(OrderedSparseLuTest, SolvesAsADenseEliminationInAnyColumnOrder) {
    std::mt19937 rng(8086);
    std::uniform_real_distribution<double> value(-1, 1);
    int solved = 0;
    for (int trial = 0; trial < 200; ++trial) {
        const int32_t n = std::uniform_int_distribution<int32_t>(1, 40)(rng);
        auto [a, present, order, paired] = RandomSparseSystem(rng, n, trial % 2 != 0, 4, true);
        std::vector<Extended> b(n);
        for (auto& v : b) v = value(rng) * 10;
        TOrderedSparseLu lu;
        ASSERT_TRUE(lu.Factor(Compress(a, present), order, paired, 0.1L)) << trial;
        ++solved;
        std::vector<Extended> x = b;
        lu.Solve(x);
        const std::vector<Extended> expected = DenseSolution(a, b);
        for (int32_t i = 0; i < n; ++i)
            ASSERT_NEAR(static_cast<double>(x[i]), static_cast<double>(expected[i]),
                        1E-10 * (1 + std::fabs(static_cast<double>(expected[i]))))
                << "trial " << trial << " x" << i;
    }
    EXPECT_EQ(solved, 200);

    // Rows 0 and 2 equal: after the first two columns nothing is left in the third.
    const std::vector<std::vector<Extended>> singular = {{1, 2, 3}, {0, 1, 4}, {1, 2, 3}};
    const std::vector<std::vector<char>> full(3, std::vector<char>(3, 1));
    TOrderedSparseLu lu;
    EXPECT_FALSE(lu.Factor(Compress(singular, full), NaturalOrder(3), NaturalOrder(3), 0.1L));
    EXPECT_EQ(lu.FailedStep(), 2);
}

// Rows scaled by powers of two far apart (2^-120 to 2^120, exact in binary) factorise
// as the rows in their own units do: the same pivot rows, the same solution to the
// last bit, a row that another makes up found singular at the same step. Far-apart
// rows are where the sizes held must be followed update by update; rows of like size
// are cleared by a bound per column, and the two must agree.
TEST(OrderedSparseLuTest, RowsInUnitsFarApartFactoriseAsInTheirOwn) {
    std::mt19937 rng(4711);
    std::uniform_real_distribution<double> value(-1, 1);
    for (int trial = 0; trial < 120; ++trial) {
        const int32_t n = std::uniform_int_distribution<int32_t>(2, 40)(rng);
        auto [a, present, order, paired] = RandomSparseSystem(rng, n, trial % 2 != 0, trial % 3 == 0 ? 0.5L : 4, false);
        // Every third trial: the last row the sum of two others, with that row's pattern.
        const bool dependent = trial % 3 == 2 && n >= 3;
        if (dependent)
            for (int32_t j = 0; j < n; ++j) {
                a[n - 1][j] = a[0][j] + 3 * a[1][j];
                present[n - 1][j] = present[0][j] || present[1][j];
            }
        std::vector<Extended> b(n);
        for (auto& v : b) v = value(rng) * 10;
        std::vector<std::vector<Extended>> scaled = a;
        std::vector<Extended> scaledB = b;
        for (int32_t i = 0; i < n; ++i) {
            const int e = std::uniform_int_distribution<int>(-120, 120)(rng);
            for (Extended& v : scaled[i]) v = std::ldexp(v, e);
            scaledB[i] = std::ldexp(scaledB[i], e);
        }
        TOrderedSparseLu own, far;
        const bool ownSolved = own.Factor(Compress(a, present), order, paired, 0.1L);
        const bool farSolved = far.Factor(Compress(scaled, present), order, paired, 0.1L);
        ASSERT_EQ(ownSolved, farSolved) << trial;
        if (dependent) {
            EXPECT_FALSE(ownSolved) << trial;
        }
        if (!ownSolved) {
            EXPECT_EQ(own.FailedStep(), far.FailedStep()) << trial;
            continue;
        }
        EXPECT_EQ(own.PivotRows(), far.PivotRows()) << trial;
        std::vector<Extended> x = b, y = scaledB;
        own.Solve(x);
        far.Solve(y);
        for (int32_t i = 0; i < n; ++i) ASSERT_EQ(x[i], y[i]) << "trial " << trial << " x" << i;
    }
}

// The pivot of a column is its paired row while its value against its row's largest
// is at least a tenth of the best candidate's by that measure: on [[x, 1], [1, 1]] with
// a threshold of 0.1 row 0 pivots for x = 0.5 and 0.11 and gives way to row 1 for
// x = 0.09; a row's units do not matter, so row 1 written a thousand times larger
// changes nothing.
TEST(OrderedSparseLuTest, PairedRowsPivotWithinTheThreshold) {
    struct Case {
        Extended x, rowOneUnits;
        int32_t firstPivotRow;
    } cases[] = {{0.5L, 1, 0}, {0.11L, 1, 0}, {0.09L, 1, 1}, {0.5L, 1000, 0}, {0.09L, 1E-3L, 1}};
    for (const Case& c : cases) {
        const std::vector<std::vector<Extended>> a = {{c.x, 1}, {c.rowOneUnits, c.rowOneUnits}};
        TOrderedSparseLu lu;
        ASSERT_TRUE(lu.Factor(Compress(a, {{1, 1}, {1, 1}}), NaturalOrder(2), NaturalOrder(2), 0.1L));
        EXPECT_EQ(lu.PivotRows()[0], c.firstPivotRow) << static_cast<double>(c.x);
        std::vector<Extended> x = {c.x + 1, 2 * c.rowOneUnits};  // x = (1, 1)
        lu.Solve(x);
        EXPECT_NEAR(static_cast<double>(x[0]), 1, 1E-15);
        EXPECT_NEAR(static_cast<double>(x[1]), 1, 1E-15);
    }
}

}  // namespace
}  // namespace qel
