// Where a plot's legend goes: a free corner of the plot area where no curve runs,
// its place kept while it stays free, and outside the frame (past the right axis's
// labels and title) when no corner is free; the tool bar kept off the texts.
#include <gtest/gtest.h>
#include "core/settings/Settings.h"
#include "plots/model/LegendPlacement.h"
#include "plots/model/PlotToolBarPlace.h"
#include "support/QelTest.h"

namespace qel {
namespace {

const TIntRect LegendTestArea{90, 30, 390, 230};

TLayoutLine Line(std::vector<TLayoutPoint> points) { return {std::move(points), false}; }

// A 100 x 30 column keeps 6 pixels from the frame: top left is (96, 36), top right starts at 390 -
// 6 - 100 = 284, and bottom right at 230 - 6 - 30 = 194. With only the top crossed both lower
// corners are free, and the right one is expected.
TEST(LegendPlacement, TheColumnTakesTheFirstFreeCornerOrGoesOutside) {
    const TLayoutPoint size{100, 30};
    const TLayoutPoint kept{200, 120};
    // Corners run clockwise from the top left. A column 100 wide starting at OutsideLeft, 420,
    // would run into this title, so the expected place is its right edge plus the 6 pixel gap: 445
    // + 6 = 451.
    const TLabelShape rightTitle{TLayoutPoint{430, 20}, TLayoutPoint{445, 20}, TLayoutPoint{445, 240},
                                 TLayoutPoint{430, 240}};
    struct Case {
        const char* what;
        std::vector<TLayoutLine> curves;
        // Null when there is no earlier place to keep. Otherwise that place goes before the
        // corners: the box 200..300 by 120..150 misses a line at 60 but is cut by one at 130.
        const TLayoutPoint* kept;
        TLayoutPoint want;
    } cases[] = {
        {"an empty plot: top left", {}, nullptr, {96, 36}},
        {"a line rising to the top right: top left is still free", {Line({{90, 230}, {390, 30}})}, nullptr, {96, 36}},
        {"a line falling from the top left: top right",
         {Line({{90, 30}, {390, 230}})}, nullptr, {284, 36}},
        {"a line along the top: bottom right", {Line({{90, 60}, {390, 60}})}, nullptr, {284, 194}},
        {"a place of its own that stays free is kept", {Line({{90, 60}, {390, 60}})}, &kept, {200, 120}},
        {"a place a new line crosses is given up", {Line({{90, 130}, {390, 130}})}, &kept, {96, 36}},
        {"every corner crossed: right of the frame, past the right axis's labels and title",
         {Line({{90, 40}, {390, 40}}), Line({{90, 220}, {390, 220}})}, nullptr, {451, 30}},
    };
    for (const Case& c : cases) {
        TLegendSurroundings around;
        around.Area = LegendTestArea;
        around.Curves = c.curves;
        around.Obstacles = {rightTitle};
        around.OutsideLeft = 420;
        const TLayoutPoint at = FreeLegendPlace(size, around, c.kept);
        EXPECT_EQ(at.X, c.want.X) << c.what;
        EXPECT_EQ(at.Y, c.want.Y) << c.what;
    }
}

// Owns a single window with a fixed plot area. Curves and texts are found by the order in which a
// test adds them, so swapping helper calls changes the numbers and indexes used in the checks.
class LegendWindowTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        Preferences.ShowSubscripts = 1;
        window_ = std::make_unique<TPlotWindow>(1, Preferences, TScreenSize{});
        window_->Settings.PlotArea = {90, 30, 390, 230};
    }
    // A line over 0..10 both ways, with circles.
    void AddCurve(std::vector<Extended> x, std::vector<Extended> y, int16_t side = 1) {
        TPlotCurve c;
        c.PointCount = static_cast<int32_t>(x.size());
        c.XData = std::move(x);
        c.YData = std::move(y);
        c.AxisMin = {0, 0};
        c.AxisMax = {10, 10};
        c.Symbol = 1;
        c.SymbolSize = 6;
        c.AxisSide = side;
        // Taken before the curve is added, so the first one gets 1. AddEntry names its curve by
        // this number, not by the index from 0.
        c.CurveNumber = static_cast<int16_t>(window_->Curves.size() + 1);
        window_->Curves.push_back(std::move(c));
    }
    // Lays out the whole legend again after adding the entry, so earlier entries may move as well.
    // The returned reference points into Texts and is good only until the next text is added.
    TPlotTextItem& AddEntry(const std::string& text, int16_t curve) {
        TPlotTextItem& t = window_->NewText(text, 0, curve, 0, 9, 0, 0, 1);
        ArrangeLegend(*window_, 1);
        return t;
    }
    void ExpectClearOfCurves() {
        const std::vector<TLayoutLine> lines = CurvePixelLines(*window_);
        for (const TPlotTextItem& t : window_->Texts)
            for (const TLayoutLine& l : lines) EXPECT_FALSE(LineTouchesShape(l, PlacedTextShape(t))) << t.Text;
    }
    std::unique_ptr<TPlotWindow> window_;
};

TEST_F(LegendWindowTest, AnEquationBesideARisingCurveStandsWhereTheCurveDoesNotRun) {
    // eta against P_high: rising steeply, then flat along the top.
    AddCurve({0, 1, 2, 4, 6, 8, 10}, {0.5, 4, 6, 8, 9, 9.5, 9.8});
    AddCurve({0, 5, 10}, {1, 7.5, 9.7});
    AddEntry("eta = 0.32206 + 1.0805E-05\xB7P_high \x96 3.1032E-10\xB7P_high\\u2\\", 2);
    ExpectClearOfCurves();
    const TPlotTextItem& eq = window_->Texts.back();
    // 130 is the middle height of the area, (30 + 230) / 2. Both curves end near the top, at rows
    // 34 and 36, which leaves the lower right free.
    EXPECT_GT(eq.Extent[1], 130) << "below the curves, in the lower right corner";
    EXPECT_LE(PlacedTextShape(eq)[1].X, LegendTestArea.Right);
}

TEST_F(LegendWindowTest, AnOverlaysEntryJoinsTheColumnAndAllMoveOutWhenNoCornerIsFree) {
    AddCurve({0, 10}, {0, 9.9});
    AddEntry("eta", 1);
    const TSmallRectArray first = window_->Texts[0].Extent;
    EXPECT_EQ(first[0], LegendTestArea.Left + LegendInset + LegendSampleLength) << "top left is free above a rising line";
    // A falling line on the right axis crosses the top left corner; a rising one
    // already runs through the others.
    AddCurve({0, 10}, {9.9, 0}, 2);
    AddCurve({0, 10}, {5, 5});
    // Added before the next entries so that their layout already has to avoid it. It takes index 1
    // in Texts, which is why the legend entries below are 0, 2 and 3.
    window_->NewText("x4", 1, 0, 0, 12, 1, 0, 0).Extent = {440, 100, 999, 999};  // the right axis title
    AddEntry("x4", 2);
    AddEntry("P_high", 3);
    ExpectClearOfCurves();
    const std::vector<TPlotTextItem>& t = window_->Texts;
    EXPECT_GT(t[0].Extent[0], LegendTestArea.Right) << "beside the frame";
    EXPECT_EQ(t[2].Extent[0], t[0].Extent[0]);
    EXPECT_EQ(t[3].Extent[0], t[0].Extent[0]);
    EXPECT_LT(t[0].Extent[1], t[2].Extent[1]);
    EXPECT_LT(t[2].Extent[1], t[3].Extent[1]);
    for (std::size_t k : {0u, 2u, 3u}) EXPECT_FALSE(ShapesOverlap(PlacedTextShape(t[k]), PlacedTextShape(t[1])));
    EXPECT_GE(DrawnItemsCorner(*window_).X, PlacedTextShape(t[0])[1].X) << "the window grows to show it";
}

TEST_F(LegendWindowTest, TheToolBarMovesOffTheRightAxisTitle) {
    window_->NewText("x4 [-]", 1, 0, 0, 12, 1, 0, 0).Extent = {435, 90, 999, 999};
    // The first call sets the usual place and the second moves the bar from there if a text is in
    // its way, so the order matters. Only the left edge gives way; the top stays level with the
    // plot.
    PlaceToolBarBesidePlot(window_->Settings);
    KeepToolBarOffTexts(window_->Settings, window_->Texts);
    const TSmallRectArray& e = window_->Texts[0].Extent;
    const TLabelShape title = PlacedTextShape(window_->Texts[0]);
    EXPECT_GT(window_->Settings.ToolBarLeft, title[1].X) << e[0];
    EXPECT_EQ(window_->Settings.ToolBarTop, LegendTestArea.Top);
    // With nothing beside the plot it stays where a new plot puts it.
    window_->Texts.clear();
    PlaceToolBarBesidePlot(window_->Settings);
    KeepToolBarOffTexts(window_->Settings, window_->Texts);
    EXPECT_EQ(window_->Settings.ToolBarLeft, LegendTestArea.Right + ToolBarRightOfPlot);
}

}  // namespace
}  // namespace qel
