// Contour curves from a grid: segments per level, levels without points, levels too
// long for one curve, the band curve's layout and the grid sizes.
#include <gtest/gtest.h>
#include "plots/contour/ContourLines.h"
#include "support/QelTest.h"

namespace qel {
namespace {

using ContourLinesTest = test::QelTest;

TContourGrid GridOf(int32_t n, Extended (*f)(int32_t, int32_t)) {
    TContourGrid g;
    g.Range = {0, static_cast<Extended>(n), 0, static_cast<Extended>(n)};
    g.Z.assign(n + 1, std::vector<Extended>(n + 1));
    for (int32_t i = 0; i <= n; ++i)
        for (int32_t j = 0; j <= n; ++j) g.Z[i][j] = f(i, j);
    return g;
}

TEST_F(ContourLinesTest, LevelsWithoutPointsLeaveNoCurveAndNoNumber) {
    // z = x on a 4 × 4 grid: levels 0.5 .. 3.5 cross it, 10 and 20 do not.
    TContourGrid g = GridOf(4, [](int32_t i, int32_t) { return static_cast<Extended>(i); });
    std::vector<Extended> levels;
    auto curves = BuildContourLines(g, TPlotCurve{}, -9.5L, 3.5L, 1, &levels);
    EXPECT_EQ(levels, (std::vector<Extended>{0.5L, 1.5L, 2.5L, 3.5L}));
    ASSERT_EQ(curves.size(), 4u);
    for (std::size_t k = 0; k < curves.size(); ++k) {
        EXPECT_EQ(curves[k].CurveNumber, static_cast<int16_t>(k + 1));
        EXPECT_EQ(curves[k].Kind, 4);
        EXPECT_EQ(curves[k].PointCount % 2, 0);
        for (Extended x : curves[k].XData) EXPECT_NEAR(x, levels[k], 1e-15L);
    }
    EXPECT_TRUE(BuildContourLines(g, TPlotCurve{}, 0, 10, 0).empty()) << "an interval of 0 draws nothing";
}

TEST_F(ContourLinesTest, ALevelOfMoreThan32767PointsBecomesSeveralCurves) {
    // A checkerboard crossed at 0.5 in every triangle: 4 N² points.
    TContourGrid g = GridOf(100, [](int32_t i, int32_t j) { return static_cast<Extended>((i + j) % 2); });
    std::vector<Extended> levels;
    auto curves = BuildContourLines(g, TPlotCurve{}, 0.5L, 0.5L, 1, &levels);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].PointCount + curves[1].PointCount, 40000);
    for (const auto& c : curves) {
        EXPECT_LE(c.PointCount, MaxStoredCurveCount);
        EXPECT_EQ(c.PointCount % 2, 0);
        EXPECT_TRUE(CurveFitsStoredRecord(c.PointCount, c.FirstRow, c.LastRow));
    }
    EXPECT_EQ(levels, (std::vector<Extended>{0.5L, 0.5L}));
}

TEST_F(ContourLinesTest, BandCurveCarriesTheGridAndLevels) {
    TContourGrid g = GridOf(3, [](int32_t i, int32_t j) { return static_cast<Extended>(10 * i + j); });
    g.Range = {1, 4, -2, 7};
    const TPlotCurve c = StoreBandGrid(g, TPlotCurve{}, 0, 30, 5);
    ASSERT_EQ(c.PointCount, 16 + 3);
    EXPECT_EQ(c.Kind, 5);
    EXPECT_EQ((std::vector<Extended>(c.XData.begin(), c.XData.begin() + 3)), (std::vector<Extended>{3, 1, 4}));
    EXPECT_EQ((std::vector<Extended>(c.YData.begin(), c.YData.begin() + 6)),
              (std::vector<Extended>{3, -2, 7, 0, 30, 5}));
    EXPECT_EQ(c.XData[3], 0);                 // (0, 0)
    EXPECT_EQ(c.XData[3 + 2 * 4 + 1], 21);    // (2, 1)
}

TEST_F(ContourLinesTest, GridSizeByResolution) {
    struct Case {
        int32_t p, lines, bands;
    };
    for (Case c : {Case{12, 68, 37}, Case{15, 73, 39}, Case{32, 100, 50}}) {
        EXPECT_EQ(ContourGridSize(c.p, false), c.lines);
        EXPECT_EQ(ContourGridSize(c.p, true), c.bands);
    }
}

}  // namespace
}  // namespace qel
