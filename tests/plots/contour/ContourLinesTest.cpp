// Contour curves from a grid: segments per level, levels without points, levels too
// long for one curve, the band curve's layout and the grid sizes.
#include <gtest/gtest.h>
#include "plots/contour/ContourLines.h"
#include "support/QelTest.h"

namespace qel {
namespace {

using ContourLinesTest = test::QelTest;

// Makes n intervals and so n + 1 nodes each way. The range is 0 to n, which makes node (i, j) lie
// at x = i, y = j. f is a plain function pointer, so a lambda passed here must not capture
// anything.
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
    // From -9.5 to 3.5 by 1 there are fourteen levels. The ten from -9.5 to -0.5 lie below the
    // smallest z, 0, and so give neither a curve nor an entry in levels.
    auto curves = BuildContourLines(g, TPlotCurve{}, -9.5L, 3.5L, 1, &levels);
    EXPECT_EQ(levels, (std::vector<Extended>{0.5L, 1.5L, 2.5L, 3.5L}));
    ASSERT_EQ(curves.size(), 4u);
    for (std::size_t k = 0; k < curves.size(); ++k) {
        // Numbers run on from 1 without gaps, although the first curve belongs to the eleventh
        // level asked for.
        EXPECT_EQ(curves[k].CurveNumber, static_cast<int16_t>(k + 1));
        EXPECT_EQ(curves[k].Kind, 4);
        // Points are stored in pairs, the two ends of one segment, so the count has to be even.
        EXPECT_EQ(curves[k].PointCount % 2, 0);
        // Since z equals x, the crossing found on a grid edge has the level itself as its x.
        for (Extended x : curves[k].XData) EXPECT_NEAR(x, levels[k], 1e-15L);
    }
    EXPECT_TRUE(BuildContourLines(g, TPlotCurve{}, 0, 10, 0).empty()) << "an interval of 0 draws nothing";
}

TEST_F(ContourLinesTest, LevelsAreFirstPlusIStepsAndSnapToMultiplesOfTheStep) {
    struct Case {
        Extended first, step;
        int32_t i;
        Extended level;
    };
    // Twelve additions of 0.1 to -1.2 leave about -1.4E-20, not 0.
    for (const Case& c : {Case{-1.2L, 0.1L, 12, 0}, Case{-1.2L, 0.1L, 3, -0.9L}, Case{0.05L, 0.1L, 2, 0.25L},
                          Case{0, 0.1L, 12, 1.2L}, Case{-50, 12.5L, 4, 0}, Case{3, -1, 3, 0}}) {
        // The level is computed from i directly, not by adding up steps: -1.2 + 12 x 0.1 gives 0.
        // With 0.05 + 2 x 0.1 the level 0.25 is no multiple of the step and must not be pulled to
        // one.
        const Extended level = ContourLevel(c.first, c.step, c.i);
        EXPECT_NEAR(level, c.level, 1E-18L) << c.first << " + " << c.i << " x " << c.step;
        // The tolerance above would let a remainder of 1E-20 pass, which a label could then print
        // instead of 0, so zero is compared exactly.
        if (c.level == 0) {
            EXPECT_EQ(level, 0) << "a level meant to be 0 is exactly 0";
        }
    }
}

TEST_F(ContourLinesTest, ALevelAtZeroIsLabelledZeroAndTheMaximumIsKept) {
    // z = x - 2 on a 4 x 4 grid, levels -1.2 .. 1.2 by 0.1: each one crosses it.
    TContourGrid g = GridOf(4, [](int32_t i, int32_t) { return static_cast<Extended>(i) - 2; });
    std::vector<Extended> levels;
    TPlotCurve pattern;
    pattern.AxisMax = {4, 4};
    const auto curves = BuildContourLines(g, pattern, -1.2L, 1.2L, 0.1L, &levels);
    // The range 2.4 holds 24 steps of 0.1 and so 25 levels. A quotient that rounds to just under
    // 24 must not lose the last one.
    ASSERT_EQ(levels.size(), 25u) << "the last level, 1.2, is drawn too";
    EXPECT_EQ(levels[12], 0);
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < curves.size(); ++k)
        texts.push_back(MakeContourLabel(curves[k], levels[k], TSmallRectArray{80, 40, 480, 440}).Text);
    // Labels share the index of levels: 12 is the middle, 11 is one step below at -0.1 and 24 is
    // the maximum.
    EXPECT_EQ(texts[12], "0");
    EXPECT_EQ(texts[11], "-0.1");
    EXPECT_EQ(texts[24], "1.2");
}

TEST_F(ContourLinesTest, ALevelOfMoreThan32767PointsBecomesSeveralCurves) {
    // A checkerboard crossed at 0.5 in every triangle: 4 N² points.
    TContourGrid g = GridOf(100, [](int32_t i, int32_t j) { return static_cast<Extended>((i + j) % 2); });
    std::vector<Extended> levels;
    // Equal minimum and maximum ask for the single level 0.5. Each of the 100 x 100 cells has two
    // triangles with one two-point segment each, which makes 40000 points.
    auto curves = BuildContourLines(g, TPlotCurve{}, 0.5L, 0.5L, 1, &levels);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].PointCount + curves[1].PointCount, 40000);
    for (const auto& c : curves) {
        EXPECT_LE(c.PointCount, MaxStoredCurveCount);
        // A split may fall only between segments; an odd count would part the two ends of one and
        // pair the rest wrongly.
        EXPECT_EQ(c.PointCount % 2, 0);
        EXPECT_TRUE(CurveFitsStoredRecord(c.PointCount, c.FirstRow, c.LastRow));
    }
    // levels has one entry for each curve, not for each different level, so curves[k] and
    // levels[k] stay together after a split.
    EXPECT_EQ(levels, (std::vector<Extended>{0.5L, 0.5L}));
}

TEST_F(ContourLinesTest, BandCurveCarriesTheGridAndLevels) {
    TContourGrid g = GridOf(3, [](int32_t i, int32_t j) { return static_cast<Extended>(10 * i + j); });
    // Four different limits, so that a swapped minimum and maximum, or x and y, would show in the
    // stored values.
    g.Range = {1, 4, -2, 7};
    const TPlotCurve c = StoreBandGrid(g, TPlotCurve{}, 0, 30, 5);
    // 3 intervals make 4 x 4 = 16 nodes, and three leading places hold the header.
    ASSERT_EQ(c.PointCount, 16 + 3);
    EXPECT_EQ(c.Kind, 5);
    // X starts with the interval count and the x limits. Y starts with the same count and the y
    // limits, then goes on with the lowest level, the highest level and the step.
    EXPECT_EQ((std::vector<Extended>(c.XData.begin(), c.XData.begin() + 3)), (std::vector<Extended>{3, 1, 4}));
    EXPECT_EQ((std::vector<Extended>(c.YData.begin(), c.YData.begin() + 6)),
              (std::vector<Extended>{3, -2, 7, 0, 30, 5}));
    // Behind the header, node (i, j) stands at 3 + i x (n + 1) + j. Node (2, 1) is thus entry 12,
    // with z = 10 x 2 + 1 = 21.
    EXPECT_EQ(c.XData[3], 0);                 // (0, 0)
    EXPECT_EQ(c.XData[3 + 2 * 4 + 1], 21);    // (2, 1)
}

TEST_F(ContourLinesTest, GridSizeByResolution) {
    struct Case {
        int32_t p, lines, bands;
    };
    for (Case c : {Case{12, 68, 37}, Case{15, 73, 39}, Case{32, 100, 50}}) {
        // The result counts intervals, not nodes: 39 for bands means 40 x 40 stored nodes. Bands
        // get the coarser grid at each resolution listed.
        EXPECT_EQ(ContourGridSize(c.p, false), c.lines);
        EXPECT_EQ(ContourGridSize(c.p, true), c.bands);
    }
}

}  // namespace
}  // namespace qel
