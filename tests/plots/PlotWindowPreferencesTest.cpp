// New plot settings of the preferences: windows without a plot take them, a window
// holding a plot keeps its own.
#include <gtest/gtest.h>
#include "core/settings/Settings.h"
#include "plots/model/PlotWindowPreferences.h"
#include "support/QelTest.h"

namespace qel {
namespace {

class PlotWindowPreferencesTest : public test::QelTest {};

TEST_F(PlotWindowPreferencesTest, EmptyWindowsTakeTheNewAreaGridTicksAndBorderAndPlotsKeepTheirs) {
    CreatePlotWindows(TPreferences{});
    TPlotWindow& held = *PlotWindow(2);
    // One default curve is enough for the window to count as holding a plot, which is what keeps
    // it from taking the new settings.
    held.Curves.emplace_back();
    // A copy, because held.Settings is the very object that ApplyPlotPreferences might change.
    const TPlotSettings kept = held.Settings;
    TPreferences p;
    p.PlotSize = {300, 200, 60, 40};
    p.PlotGridlines = 1;
    p.TickSizes = {8, 4};
    p.PlotBorderThick = 1;
    p.PlotTextSizes[0] = 14;
    ApplyPlotPreferences(p);
    // 1 and 3 are the neighbours of the held window and 10 is the last, so the pass must step over
    // window 2 and go on to the end.
    for (int32_t n : {1, 3, 10}) {
        const TPlotSettings& s = PlotWindow(n)->Settings;
        // Left 60 plus width 300 gives 360, and top 40 plus height 200 gives 240.
        EXPECT_EQ(s.PlotArea, (TSmallRectArray{60, 40, 360, 240})) << n;
        EXPECT_EQ(s.GridLineStyle, 1) << n;
        EXPECT_EQ(s.MajorTickSize, 8) << n;
        EXPECT_EQ(s.MinorTickSize, 4) << n;
        EXPECT_EQ(s.ThickBorder, 1) << n;
        EXPECT_EQ(s.AxisTextSize[1], 14) << n;
        EXPECT_EQ(PlotWindow(n)->Number(), n);
    }
    EXPECT_EQ(PlotWindow(2)->Settings, kept);
    EXPECT_TRUE(PlotWindow(2)->HasPlot());
}

}  // namespace
}  // namespace qel
