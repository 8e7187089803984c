// What follows a change of the plot area: texts, objects, symbols and scale labels
// scale with it, a drag past the plot's corner leaves a small but sound plot, a
// moved plot takes its items along; the crosshair readout's numbers and caption;
// and the align rule.
#include <gtest/gtest.h>
#include <cmath>
#include "core/settings/Settings.h"
#include "plots/model/AlignItems.h"
#include "plots/model/CoordinateReadout.h"
#include "plots/model/DrawObjectGeometry.h"
#include "plots/model/PlotAreaMapping.h"

namespace qel {
namespace {

class PlotAreaMappingTest : public ::testing::Test {
protected:
    void SetUp() override { CreatePlotWindows(DefaultPreferences); }
    void TearDown() override { DisposeAllPlotWindows(); }

    // A 400 x 300 plot area at (50, 20) with one curve of symbol size 8, a text at
    // (250, 170) of size 10 and a line object.
    static TPlotWindow& Window() {
        TPlotWindow& w = *PlotWindow(1);
        w.Settings.PlotArea = {50, 20, 450, 320};
        w.Settings.AxisTextSize = {0, 10, 12, 9};
        TPlotCurve c;
        c.PointCount = 1;
        c.XData = {1};
        c.YData = {1};
        c.SymbolSize = 8;
        c.AxisMin = {0, 0};
        c.AxisMax = {100, 1000};
        w.Curves = {c};
        TPlotTextItem& t = w.NewText("note", 0, 0, 0, 10, 0, 0, 1);
        t.Extent = {250, 170, 290, 184};
        TDrawObject o;
        o.Kind = DrawLine;
        o.ArrowSize = 3;
        SetSmallRect(o.Bounds, 250, 170, 450, 320);
        SetObjectHandles(o);
        w.Objects = {o};
        return w;
    }
};

TEST_F(PlotAreaMappingTest, DoublingTheAreaDoublesSymbolsTextsAndLabelsUnlessCtrlKeepsTextSizes) {
    for (bool ctrl : {false, true}) {
        TPlotWindow& w = Window();
        ResizePlotArea(w, 850, 620, ctrl);
        EXPECT_EQ(PlotAreaOf(w), (TIntRect{50, 20, 850, 620}));
        EXPECT_EQ(w.Curves[0].SymbolSize, 16);
        EXPECT_EQ(w.Texts[0].Extent, (TSmallRectArray{450, 320, UnmeasuredExtent, UnmeasuredExtent}));
        EXPECT_EQ(w.Texts[0].Size, ctrl ? 10 : 20);
        EXPECT_EQ(w.Settings.AxisTextSize[2], ctrl ? 12 : 24);
        EXPECT_EQ(w.Objects[0].Bounds, (TSmallRect{450, 320, 850, 620}));
        EXPECT_EQ(w.Objects[0].ArrowSize, 6);
        w.DisposeAll();
    }
    TPlotWindow& w = Window();
    w.Curves[0].SymbolSize = 12;
    ResizePlotArea(w, 850, 620, false);
    EXPECT_EQ(w.Curves[0].SymbolSize, 18);  // symbols stop at 18
}

// Titles and labels beside the plot keep their gaps to its edges, grown with their
// sizes (kept with Ctrl), and stay centred along the edge; one that would leave the
// window at its left or top takes the whole plot along instead.
TEST_F(PlotAreaMappingTest, TextsBesideThePlotKeepTheirGapsAndStayInTheWindow) {
    struct Case {
        const char* what;
        uint8_t orientation;
        TSmallRectArray box;
        bool ctrl;
        int16_t left, top;   // where the text starts after 400 x 300 became 800 x 600
        TIntRect area;       // the plot area then
    };
    const TIntRect grown{50, 20, 850, 620};
    const Case cases[] = {
        {"Y title", 1, {10, 120, 24, 220}, false, 0, 220, {80, 20, 880, 620}},
        {"Y title", 1, {10, 120, 24, 220}, true, 10, 270, grown},
        {"X title", 0, {200, 350, 300, 364}, false, 350, 680, grown},
        {"X title", 0, {200, 350, 300, 364}, true, 400, 650, grown},
        {"plot title", 0, {180, 0, 320, 16}, false, 310, 0, {50, 40, 850, 640}},
        {"plot title", 0, {180, 0, 320, 16}, true, 380, 0, grown},
        {"right title", 1, {470, 120, 484, 220}, false, 890, 220, grown},
        {"right title", 1, {470, 120, 484, 220}, true, 870, 270, grown},
    };
    for (const Case& c : cases) {
        TPlotWindow& w = Window();
        w.Objects.clear();
        TPlotTextItem& t = w.Texts[0];
        t.Orientation = c.orientation;
        t.Extent = c.box;
        ResizePlotArea(w, 850, 620, c.ctrl);
        const std::string where = std::string(c.what) + (c.ctrl ? " with Ctrl" : "");
        EXPECT_EQ(w.Texts[0].Extent, (TSmallRectArray{c.left, c.top, UnmeasuredExtent, UnmeasuredExtent})) << where;
        EXPECT_EQ(PlotAreaOf(w), c.area) << where;
        w.DisposeAll();
    }
}

TEST_F(PlotAreaMappingTest, ADragPastThePlotsCornerLeavesTwentyPixelsAndFiniteSizes) {
    TPlotWindow& w = Window();
    ResizePlotArea(w, -400, 5, false);
    EXPECT_EQ(PlotAreaOf(w), (TIntRect{50, 20, 70, 40}));
    EXPECT_GE(w.Curves[0].SymbolSize, MinResizedSymbol);
    EXPECT_GE(w.Texts[0].Size, 1);
    EXPECT_GE(w.Objects[0].ArrowSize, 1);
    // Growing again from there divides by the small area, not by zero.
    ResizePlotArea(w, 450, 320, false);
    EXPECT_EQ(PlotAreaOf(w), (TIntRect{50, 20, 450, 320}));
    EXPECT_LE(w.Curves[0].SymbolSize, MaxResizedSymbol);
    // A stored area that is already empty keeps its items where they are.
    w.Settings.PlotArea = {50, 20, 50, 20};
    const TSmallRect before = w.Objects[0].Bounds;
    MapPlotText(w, TIntRect{50, 20, 50, 20}, false);
    MapObjects(w.Objects, PlotAreaOf(w), TIntRect{50, 20, 50, 20});
    EXPECT_EQ(w.Objects[0].Bounds, before);
}

TEST_F(PlotAreaMappingTest, MovingThePlotTakesTextsAndObjectsAlong) {
    TPlotWindow& w = Window();
    MovePlot(w, 1, -3);
    EXPECT_EQ(PlotAreaOf(w), (TIntRect{51, 17, 451, 317}));
    EXPECT_EQ(w.Texts[0].Extent, (TSmallRectArray{251, 167, 291, 181}));
    EXPECT_EQ(w.Objects[0].Bounds, (TSmallRect{251, 167, 451, 317}));
    EXPECT_EQ(w.Objects[0].Handles[0], (TSmallRect{248, 164, 254, 170}));
}

TEST_F(PlotAreaMappingTest, TextsWrittenUpwardsAreFoundBelowTheirStoredExtent) {
    TPlotTextItem t;
    t.Size = 12;
    t.Extent = {30, 200, 10, 100};
    EXPECT_EQ(TextHitRect(t), (TIntRect{10, 112, 30, 212}));
}

struct ReadoutNumberCase {
    double value, axisMax;
    bool log;
    const char* want;
};

class ReadoutNumbers : public ::testing::TestWithParam<ReadoutNumberCase> {};

TEST_P(ReadoutNumbers, DecimalsFollowTheAxisMaximum) {
    const ReadoutNumberCase& c = GetParam();
    EXPECT_EQ(ReadoutNumber(c.value, c.axisMax, c.log), c.want);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadoutNumbers,
                         ::testing::Values(ReadoutNumberCase{12.3456, 100, false, "12.35"},
                                           ReadoutNumberCase{123.456, 1000, false, "123.5"},
                                           ReadoutNumberCase{0.5, 1, false, "0.50000"},
                                           // d = 7 lies beyond 5: exponential
                                           ReadoutNumberCase{0.001234, 0.01, false, "1.2340E-03"},
                                           ReadoutNumberCase{250, 1000, true, "2.5000E+02"}));

TEST_F(PlotAreaMappingTest, TheReadoutCaptionShowsXAndYOrBothYScales) {
    TPlotWindow& w = Window();
    // (250, 170) is the middle of the area: X 50 of 0..100, Y 500 of 0..1000.
    EXPECT_EQ(ReadoutCaption(w, 250, 170), "X=50.00   Y=500.0");
    // A point off the area reads at its edge.
    EXPECT_EQ(ReadoutCaption(w, 900, 170), "X=100.00   Y=500.0");
    TPlotCurve same = w.Curves[0];
    same.AxisSide = 2;
    w.Curves.push_back(same);
    EXPECT_EQ(ReadoutCaption(w, 250, 170), "X=50.00   Y=500.0");
    TPlotCurve other = same;
    other.AxisMax = {100, 10};
    w.Curves.push_back(other);
    EXPECT_EQ(ReadoutCaption(w, 250, 170), "X=50.00   Y1=500.0   Y2=5.000");
}

TEST_F(PlotAreaMappingTest, ABandedContourPlotAlsoShowsZ) {
    TPlotWindow& w = Window();
    // A 2 x 2 grid over 0..100 and 0..1000 whose value is i + 10 j at node (i, j).
    TPlotCurve& g = w.Curves[0];
    g.Kind = 5;
    const int nx = 2, ny = 2;
    g.XData = {static_cast<Extended>(nx), 0, 100};
    g.YData = {static_cast<Extended>(ny), 0, 1000};
    g.XData.resize(4 + (nx + 1) * nx + ny + 1, 0);
    for (int i = 0; i <= nx; ++i)
        for (int j = 0; j <= ny; ++j) g.XData[static_cast<std::size_t>(3 + (nx + 1) * i + j)] = i + 10 * j;
    // The middle is node (1, 1): 11. A quarter of the way: X 25, Y 250 gives 0.5 + 5.
    EXPECT_EQ(ReadoutCaption(w, 250, 170), "X=50.00   Y=500.0   Z=11");
    EXPECT_EQ(ReadoutCaption(w, 150, 245), "X=25.00   Y=250.0   Z=5.5");
    Extended z = 0;
    EXPECT_FALSE(BandedValueAt(g, 150, 500, z));  // beyond the grid
    g.XData.resize(5);                              // a damaged grid reads nothing
    EXPECT_FALSE(BandedValueAt(g, 50, 500, z));
}

TEST(AlignRule, SpacesThreeItemsEquallyBetweenTheOutermost) {
    // Lefts 10, 50, 200; the item starting at 200 reaches farthest right.
    std::vector<TAlignItem> items = {{{50, 0, 90, 10}, true, true}, {{200, 0, 260, 10}, false, true},
                                     {{10, 0, 30, 10}, false, false}};
    AlignItems(items, 0, AlignSpaceEqually, AlignNoChange);
    EXPECT_EQ(items[2].Box.Left, 10);
    EXPECT_EQ(items[0].Box.Left, 105);
    EXPECT_EQ(items[0].Box.Right, 145);
    EXPECT_EQ(items[1].Box.Left, 200);
    EXPECT_FALSE(SpaceEquallyOffered(2));
    EXPECT_TRUE(SpaceEquallyOffered(3));
}

TEST(AlignRule, SidesAndCentresTakeTheReferenceAndFixedObjectsStay) {
    std::vector<TAlignItem> items = {{{40, 10, 80, 30}, true, true}, {{0, 50, 100, 70}, false, true},
                                     {{300, 90, 320, 130}, false, false}};
    AlignItems(items, 0, AlignHighSides, AlignCentres);
    EXPECT_EQ(items[1].Box, (TIntRect{-20, 10, 80, 30}));
    EXPECT_EQ(items[2].Box, (TIntRect{300, 90, 320, 130}));
    AlignItems(items, 1, AlignLowSides, AlignLowSides);
    EXPECT_EQ(items[0].Box, (TIntRect{-20, 10, 20, 30}));
}

}  // namespace
}  // namespace qel
