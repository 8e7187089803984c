// Where a plot window's tool bar stands: beside a new plot, and inside the visible
// part of the window when it is shown again.
#include <gtest/gtest.h>
#include "plots/model/PlotToolBarPlace.h"

namespace qel {
namespace {

TEST(PlotToolBarPlaceTest, ANewPlotsToolBarStandsRightOfThePlotLevelWithItsTop) {
    TPlotSettings s;
    s.PlotArea = {50, 20, 450, 320};
    PlaceToolBarBesidePlot(s);
    EXPECT_EQ(s.ToolBarVisible, 1);
    EXPECT_EQ(s.ToolBarLeft, 500);
    EXPECT_EQ(s.ToolBarTop, 20);
    // Clear of the plot area and of the Y label left of it.
    EXPECT_GT(s.ToolBarLeft, s.PlotArea[2]);
}

TEST(PlotToolBarPlaceTest, AToolBarShownAgainIsMovedWhollyIntoTheVisibleArea) {
    struct Case {
        int16_t left, top;
        TIntRect visible;
        int16_t wantLeft, wantTop;
    };
    const int32_t width = 30, height = 140;
    const Case cases[] = {
        {100, 50, {0, 0, 600, 400}, 100, 50},     // already inside: stays
        {590, 50, {0, 0, 600, 400}, 570, 50},     // past the right edge: ends there
        {100, 300, {0, 0, 600, 400}, 100, 260},   // past the bottom
        {-20, -5, {0, 0, 600, 400}, 0, 0},        // negative places become 0
        {10, 10, {200, 100, 800, 500}, 200, 100}, // scrolled away: into the seen part
        {10, 10, {0, 0, 20, 100}, 0, 0},          // a window smaller than the bar: its corner
    };
    for (const Case& c : cases) {
        TPlotSettings s;
        s.ToolBarLeft = c.left;
        s.ToolBarTop = c.top;
        KeepToolBarInside(s, c.visible, width, height);
        EXPECT_EQ(s.ToolBarLeft, c.wantLeft) << c.left << "," << c.top;
        EXPECT_EQ(s.ToolBarTop, c.wantTop) << c.left << "," << c.top;
    }
}

}  // namespace
}  // namespace qel
