// The contour surface: thinning and merging of the points, the LU solution, and the
// fit against functions whose level lines are known.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <random>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "plots/contour/ContourLines.h"
#include "plots/contour/ContourSurface.h"
#include "support/QelTest.h"

namespace qel {
namespace {

using ContourSurfaceTest = test::QelTest;

// Franke's test function on the unit square (Franke 1979, the classic benchmark of
// scattered-data interpolation).
double Franke(double x, double y) {
    // At (0, 0) the first two terms give about 0.101 and 0.665 and the other two almost nothing,
    // so the result is about 0.766.
    return 0.75 * std::exp(-(std::pow(9 * x - 2, 2) + std::pow(9 * y - 2, 2)) / 4) +
           0.75 * std::exp(-std::pow(9 * x + 1, 2) / 49 - (9 * y + 1) / 10) +
           0.5 * std::exp(-(std::pow(9 * x - 7, 2) + std::pow(9 * y - 3, 2)) / 4) -
           0.2 * std::exp(-std::pow(9 * x - 4, 2) - std::pow(9 * y - 7, 2));
}

// Samples f on a side by side grid over the unit square. Y runs fastest, so point i * side + j
// lies at column i and row j: with side 5, index 7 is (0.25, 0.5). The side must be at least 2,
// because the spacing divides by side - 1.
TContourPoints Sampled(int32_t side, double (*f)(double, double)) {
    TContourPoints p;
    for (int32_t i = 0; i < side; ++i)
        for (int32_t j = 0; j < side; ++j) {
            const double x = static_cast<double>(i) / (side - 1), y = static_cast<double>(j) / (side - 1);
            p.X.push_back(x);
            p.Y.push_back(y);
            p.Z.push_back(f(x, y));
        }
    return p;
}

TEST_F(ContourSurfaceTest, WithoutSmoothingTheSurfacePassesThroughEveryPoint) {
    // The fixed seed gives the same points on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    TContourPoints p;
    for (int k = 0; k < 10; ++k) {
        // These factors keep x from 2 to 5 and y from -1 to 0, which is the rectangle handed to
        // ThinPoints and Fit below.
        p.X.push_back(2 + 3 * u(rng));
        p.Y.push_back(-1 + u(rng));
        p.Z.push_back(100 * u(rng));
    }
    ASSERT_TRUE(ThinPoints(p, 15, {2, 5, -1, 0})) << "10 points are too few to be thinned";
    ASSERT_EQ(p.Size(), 10u);
    TContourSurface s;
    ASSERT_TRUE(s.Fit(p, {2, 5, -1, 0}, 0));
    for (std::size_t k = 0; k < p.Size(); ++k) EXPECT_NEAR(s.At(p.X[k], p.Y[k]), p.Z[k], 1e-8) << k;
}

TEST_F(ContourSurfaceTest, ThinningKeepsTheFirstPointOfEachCell) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0, 1);
    TContourPoints p;
    for (int k = 0; k < 400; ++k) {
        p.X.push_back(u(rng));
        p.Y.push_back(u(rng));
        // Z holds the index of the point in the input, which lets the check below tell which point
        // survived and which ones came before it.
        p.Z.push_back(k);
    }
    const TContourPoints before = p;
    ASSERT_TRUE(ThinPoints(p, 15, {0, 1, 0, 1}));
    // 15 divisions a side make 225 cells, with at most one point kept in each.
    ASSERT_LE(p.Size(), 225u);
    std::vector<int> cells;
    for (std::size_t k = 0; k < p.Size(); ++k) {
        // Numbers the cells with x as the major part: (0.5, 0.3) falls in column 7 and row 4, so
        // its cell is 7 * 15 + 4 = 109.
        const int cell = static_cast<int>(15 * p.X[k]) * 15 + static_cast<int>(15 * p.Y[k]);
        cells.push_back(cell);
        // No earlier point of the data lies in the same cell.
        for (int e = 0; e < static_cast<int>(p.Z[k]); ++e)
            EXPECT_NE(static_cast<int>(15 * before.X[e]) * 15 + static_cast<int>(15 * before.Y[e]), cell);
    }
    // The survivors come out in cell order, not in input order. Sorting also makes the next check
    // complete, since equal cells could then only be neighbours.
    EXPECT_TRUE(std::is_sorted(cells.begin(), cells.end()));
    EXPECT_TRUE(std::adjacent_find(cells.begin(), cells.end()) == cells.end());
    // Points crowded into a few cells leave too few: message 433.
    TContourPoints crowded;
    // X is 0, 0.01 or 0.02, at most 0.3 of a cell width, and y is constant, so the 300 points
    // share a single cell and only one could be kept.
    for (int k = 0; k < 300; ++k) {
        crowded.X.push_back(0.01 * (k % 3));
        crowded.Y.push_back(0.5);
        crowded.Z.push_back(k);
    }
    EXPECT_FALSE(ThinPoints(crowded, 15, {0, 1, 0, 1}));
    EXPECT_EQ(ErrorCode, ErrContourNotEnoughData);
}

TEST_F(ContourSurfaceTest, EqualPointsAreMergedBeforeTheFit) {
    TContourPoints p = Sampled(5, [](double x, double y) { return x * y; });
    p.X.push_back(p.X[7]);
    p.Y.push_back(p.Y[7]);
    p.Z.push_back(99);  // a second value at the same place
    MergeEqualPoints(p);
    // The 26th point is merged into point 7, leaving the 5 by 5 samples.
    ASSERT_EQ(p.Size(), 25u);
    TContourSurface s;
    ASSERT_TRUE(s.Fit(p, {0, 1, 0, 1}, 0));
    // The earlier value wins: the surface gives 0.25 * 0.5 = 0.125 here, neither 99 nor a mean of
    // the two.
    EXPECT_NEAR(s.At(p.X[7], p.Y[7]), p.X[7] * p.Y[7], 1e-8);
}

TEST_F(ContourSurfaceTest, LuSolvesAndRefusesAZeroRow) {
    // The matrix is stored row by row: (2, 1, 1), (1, 3, 2), (1, 0, 0).
    std::vector<double> a{2, 1, 1, 1, 3, 2, 1, 0, 0};
    std::vector<int32_t> rows;
    ASSERT_TRUE(DecomposeLU(a, 3, rows));
    std::vector<double> b{4, 5, 6};
    // SolveLU needs the matrix and row order left by DecomposeLU, and overwrites b with the
    // solution. The third equation gives 6 at once; the other two then reduce to y + z = -8 and 3y
    // + 2z = -1, so y is 15 and z is -23.
    SolveLU(a, 3, rows, b);
    EXPECT_NEAR(b[0], 6, 1e-12);
    EXPECT_NEAR(b[1], 15, 1e-12);
    EXPECT_NEAR(b[2], -23, 1e-12);
    std::vector<double> singular{1, 2, 0, 0};
    EXPECT_FALSE(DecomposeLU(singular, 2, rows));
    EXPECT_EQ(ErrorCode, ErrSingularity);
}

TEST_F(ContourSurfaceTest, PlaneGivesStraightLevelLinesAtTheirPlaces) {
    TContourPoints p = Sampled(7, [](double x, double y) { return x + y; });
    TContourSurface s;
    ASSERT_TRUE(s.Fit(p, {0, 1, 0, 1}, 0.02));
    // The grid values travel with the rectangle they were computed for, so that traced points come
    // back in data coordinates.
    TContourGrid grid{s.Grid(40), {0, 1, 0, 1}};
    // Within half a percent of the range of z (0 to 2), corners included.
    for (Extended level : {0.5L, 1.0L, 1.5L}) {
        std::vector<Extended> xs, ys;
        TraceContourLevel(grid, level, xs, ys);
        // Without this check an empty trace would leave worst at 0 and pass.
        ASSERT_GT(xs.size(), 20u);
        Extended worst = 0;
        for (std::size_t k = 0; k < xs.size(); ++k) worst = std::max(worst, std::fabs(xs[k] + ys[k] - level));
        EXPECT_LT(worst, 0.01L) << static_cast<double>(level);
    }
}

TEST_F(ContourSurfaceTest, FrankesFunctionIsReproducedAwayFromTheEdges) {
    TContourPoints p = Sampled(20, Franke);
    TContourSurface s;
    ASSERT_TRUE(s.Fit(p, {0, 1, 0, 1}, 0.02));
    double worst = 0;
    // The step of 0.0625 differs from the sample spacing of 1/19, so the fit is tested mainly
    // between the samples.
    for (double x = 0.15; x <= 0.85; x += 0.0625)
        for (double y = 0.15; y <= 0.85; y += 0.0625) worst = std::max(worst, std::fabs(s.At(x, y) - Franke(x, y)));
    // Franke's function spans about 1.2; the fit stays within 1 % of that inside.
    EXPECT_LT(worst, 0.012);
}

TEST_F(ContourSurfaceTest, AbortStopsTheFitAndTheGrid) {
    TContourPoints p = Sampled(10, Franke);
    TContourSurface s;
    int32_t calls = 0;
    // The callback agrees four times and refuses on the fifth call. The count of exactly 5 shows
    // that Fit asks no more after a refusal, and the error code of 0 that stopping is not reported
    // as an error.
    EXPECT_FALSE(s.Fit(p, {0, 1, 0, 1}, 0.02, [&](int32_t percent) { return ++calls < 5 && percent < 100; }));
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(ErrorCode, 0);
    // The same surface object can be fitted again after an aborted fit.
    ASSERT_TRUE(s.Fit(p, {0, 1, 0, 1}, 0.02));
    std::vector<int32_t> percents;
    // A refusal at 97 yields an empty grid instead of a partly filled one, and 97 is the last
    // value reported.
    EXPECT_TRUE(s.Grid(10, [&](int32_t percent) {
                     percents.push_back(percent);
                     return percent < 97;
                 }).empty());
    EXPECT_EQ(percents.back(), 97);
}


TEST_F(ContourSurfaceTest, ProgressRisesThroughItsMilestones) {
    // The system to 60 %, the row scales 70 %, the decomposition 90 %, the
    // substitution 94 to 95 %, the grid on to 100 %; never backwards.
    TContourPoints p = Sampled(10, Franke);
    TContourSurface s;
    std::vector<int32_t> seen;
    // One recorder serves both Fit and Grid, so the order is checked across the change from one to
    // the other as well. Repeated values are allowed, since is_sorted accepts equal neighbours.
    auto record = [&](int32_t percent) {
        seen.push_back(percent);
        return true;
    };
    ASSERT_TRUE(s.Fit(p, {0, 1, 0, 1}, 0.02, record));
    ASSERT_FALSE(s.Grid(20, record).empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    for (int32_t milestone : {60, 70, 90, 94, 95, 100})
        EXPECT_NE(std::find(seen.begin(), seen.end(), milestone), seen.end()) << milestone;
    EXPECT_EQ(seen.back(), 100);
}

}  // namespace
}  // namespace qel
