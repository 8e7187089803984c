// A contour plot put into its window: the level checks, missing data, 2-D table data,
// lines with labels, bands, and Abort leaving the window as it was.
#include <gtest/gtest.h>
#include <cmath>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/settings/Settings.h"
#include "plots/contour/ContourLines.h"
#include "plots/contour/ContourPlotRun.h"
#include "plots/model/PlotWindowModel.h"
#include "support/QelTest.h"

namespace qel {
namespace {

class ContourPlotRunTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        CreatePlotWindows(TPreferences{});
    }
    // z = x y sampled on a 6 × 6 grid of [0, 5] × [0, 5].
    static TContourRequest Request() {
        // Builds 36 points with x changing slowest, so the point (i, j) has index 6i + j.
        TContourRequest r;
        for (int i = 0; i <= 5; ++i)
            for (int j = 0; j <= 5; ++j) {
                r.Points.X.push_back(i);
                r.Points.Y.push_back(j);
                r.Points.Z.push_back(i * j);
                // The size is read before the push, so rows count from 1 to 36. Rows runs parallel
                // to the points and lets a message name the table row of a bad value.
                r.Rows.push_back(static_cast<int32_t>(r.Rows.size() + 1));
            }
        r.Template.AxisMin = {0, 0};
        r.Template.AxisMax = {5, 5};
        // These limits and the interval 6 give the levels 2, 8, 14 and 20; the maximum is itself a
        // level.
        r.ContourMin = 2;
        r.ContourMax = 20;
        r.ContourInterval = 6;
        r.XTitle = "x";
        r.YTitle = "y";
        return r;
    }
    // back() on an empty vector is undefined, so no box at all reads as an empty text.
    std::string LastBox() const { return platform_.shownBoxes.empty() ? "" : platform_.shownBoxes.back().text; }
};

TEST_F(ContourPlotRunTest, LevelChecksRefuseIntervalsThatNeverEndOrLeaveNoLevel) {
    struct Case {
        Extended min, max, interval;
        bool bands;
        TLevelCheck result;
    };
    // The interval 4 over 0 to 100 is accepted for bands but refused for lines further down, where
    // 4.2 still passes.
    for (Case c : {Case{0, 100, 4, true, TLevelCheck::Accepted}, Case{0, 100, 0, false, TLevelCheck::BadInterval},
                   Case{0, 100, -5, true, TLevelCheck::BadInterval}, Case{0, 10, 20, true, TLevelCheck::BadInterval},
                   Case{5, 5, 1, false, TLevelCheck::BadMaximum}, Case{0, 100, 4.2L, false, TLevelCheck::Accepted}}) {
        EXPECT_EQ(CheckContourLevels(c.min, c.max, c.interval, c.bands), c.result)
            << static_cast<double>(c.interval) << " " << c.bands;
    }
    // The bad intervals and the bad maximum are reported through the result alone. Only too many
    // levels also brings up a box.
    EXPECT_TRUE(platform_.shownBoxes.empty());
    EXPECT_EQ(CheckContourLevels(0, 100, 4, false), TLevelCheck::TooManyLevels);
    // The limit offered is the range divided by 24: 100 / 24 = 4.167 after rounding.
    EXPECT_EQ(LastBox(), "The interval is too small.  For the specifed range, the lower limit for the interval is 4.167.");
}

TEST_F(ContourPlotRunTest, LinesWithOneLabelEach) {
    // ASSERT, because the checks below index into curves and texts that exist only after a
    // finished plot.
    ASSERT_EQ(RunContourPlot(Request(), 3), TContourOutcome::Plotted);
    const TPlotWindow& w = *PlotWindow(3);
    ASSERT_EQ(w.Curves.size(), 4u);  // levels 2, 8, 14, 20
    for (std::size_t k = 0; k < w.Curves.size(); ++k) {
        EXPECT_EQ(w.Curves[k].Kind, 4);
        EXPECT_EQ(w.Curves[k].CurveNumber, static_cast<int16_t>(k + 1));
        // The points of level 2 + 6k lie on x y = level (the fitted surface is close).
        const Extended level = 2 + 6 * static_cast<Extended>(k);
        // An odd stride takes first and second ends of segments in turn. The tolerance grows with
        // the level, from 0.4 at level 2 to 1.3 at level 20, as the surface is fitted and not
        // exact.
        for (int32_t p = 0; p < w.Curves[k].PointCount; p += 7)
            EXPECT_NEAR(w.Curves[k].XData[p] * w.Curves[k].YData[p], level, 0.05L * level + 0.3L);
    }
    // The two axis titles come first and the level labels follow, so the label of curve k is
    // Texts[2 + k].
    ASSERT_EQ(w.Texts.size(), 2u + 4u);
    EXPECT_EQ(w.Texts[0].Text, "x");
    EXPECT_EQ(w.Texts[1].Orientation, 1);
    EXPECT_EQ(w.Texts[2].Text, "2");
    EXPECT_EQ(w.Texts[5].Text, "20");
    EXPECT_TRUE(w.Shown());
}

TEST_F(ContourPlotRunTest, BandsKeepTheWholeGrid) {
    TContourRequest r = Request();
    r.Bands = true;
    ASSERT_EQ(RunContourPlot(r, 1), TContourOutcome::Plotted);
    const TPlotWindow& w = *PlotWindow(1);
    // All bands share one curve that holds the grid, however many levels there are.
    ASSERT_EQ(w.Curves.size(), 1u);
    EXPECT_EQ(w.Curves[0].Kind, 5);
    EXPECT_EQ(w.Curves[0].PointCount, 40 * 40 + 3);  // N = 39 at resolution 15
    EXPECT_EQ(w.Settings.ShowBandKey, 1);
}

TEST_F(ContourPlotRunTest, MissingValueNamesItsRowAndLeavesTheWindowEmpty) {
    TContourRequest r = Request();
    r.Points.Z[8] = BlankValue;
    // Point 8 is x = 1, y = 2 and would be row 9. The changed number proves that the message takes
    // the row from Rows and not from the index.
    r.Rows[8] = 57;
    EXPECT_EQ(RunContourPlot(r, 1), TContourOutcome::Refused);
    EXPECT_EQ(LastBox(), "Missing data in row 57");
    EXPECT_FALSE(PlotWindow(1)->HasPlot());
}

TEST_F(ContourPlotRunTest, TwoDimensionalTableNeedsTwentyCells) {
    TPlotCurve axes;
    axes.AxisMin = {1, 1};
    axes.AxisMax = {5, 4};
    TContourRequest r;
    // 4 x 4 gives 16 cells, below the minimum of 20; the 5 x 4 table further down meets it
    // exactly.
    EXPECT_FALSE(TableGridPoints(std::vector<std::vector<Extended>>(4, std::vector<Extended>(4, 1)), axes, 1, r));
    EXPECT_EQ(ErrorCode, ErrContourNotEnoughData);
    // The refused call leaves its code in the shared error state, which is cleared so that it
    // cannot affect the next call.
    ClearErrorState();
    // The outer vector holds the columns, spread over x from 1 to 5, and the inner ones the rows,
    // spread over y from 1 to 4. With 3 as the first row, the four rows are 3 to 6.
    ASSERT_TRUE(TableGridPoints(std::vector<std::vector<Extended>>(5, std::vector<Extended>(4, 1)), axes, 3, r));
    ASSERT_EQ(r.Points.Size(), 20u);
    EXPECT_EQ(r.Points.X.back(), 5);
    EXPECT_EQ(r.Points.Y.back(), 4);
    EXPECT_EQ(r.Rows.back(), 6);
}

TEST_F(ContourPlotRunTest, AbortLeavesTheWindowAsItWas) {
    int32_t calls = 0;
    // The callback goes on while it returns true, so the run stops at the tenth call, after work
    // has begun.
    EXPECT_EQ(RunContourPlot(Request(), 2, [&](int32_t) { return ++calls < 10; }), TContourOutcome::Aborted);
    EXPECT_FALSE(PlotWindow(2)->HasPlot());
    // Stopping is the user's choice and not a failure, so no error code may remain.
    EXPECT_EQ(ErrorCode, 0);
}

}  // namespace
}  // namespace qel
