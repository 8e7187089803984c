// A plot window's records painted through the renderer: axes, lines, legends and
// texts land where the renderer puts its own inputs, measured extents come back to
// the window, and damaged records paint what they hold.
#include <gtest/gtest.h>
#include "core/settings/Settings.h"
#include "plots/PlotTestSurface.h"
#include "plots/view/PlotWindowPaint.h"
#include "support/QelTest.h"

namespace qel {
namespace {

using test::HasLine;
using test::Kind;
using test::OfKind;

// Window 1 with the plot area (50, 20, 450, 320) and one line from (0, 0) to
// (10, 100): X 0..10 and Y 0..100 in 5 intervals, fixed labels without decimals.
class PlotWindowPaintTest : public test::QelTest {
protected:
    PlotWindowPaintTest() : window_(1, TPreferences{}, TScreenSize{}) {}
    void SetUp() override {
        QelTest::SetUp();
        test::FillSimpleWindow(window_);
    }
    std::vector<platform::RecordedDrawing> Paint() {
        platform::RecordingSurface surface;
        PaintPlotWindow(window_, surface);
        return surface.Drawings;
    }
    TPlotWindow window_;
};

TEST_F(PlotWindowPaintTest, TheLinesAxesGiveTheTicksAndLabelsOfTheirScales) {
    const auto drawn = Paint();
    for (int x : {50, 130, 210, 290, 370, 450}) EXPECT_TRUE(HasLine(drawn, x, 320, x, 315)) << "X tick at " << x;
    for (int y : {320, 260, 200, 140, 80, 20}) EXPECT_TRUE(HasLine(drawn, 50, y, 55, y)) << "Y tick at " << y;
    const auto texts = test::Texts(drawn);
    for (const char* label : {"2", "10", "20", "100"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
    // The line itself runs corner to corner of the plot area.
    EXPECT_TRUE(HasLine(drawn, 50, 320, 450, 20) || std::any_of(drawn.begin(), drawn.end(), [](const auto& d) {
                    return d.What == Kind::Polyline &&
                           d.Points == std::vector<platform::SurfacePoint>{{50, 320}, {450, 20}};
                }));
}

TEST_F(PlotWindowPaintTest, StoredFieldsReachTheirRendererFields) {
    // A log X axis 1..1000, and an overlay on the right Y axis 0..200 in 4
    // intervals: each stored field lands on the axis it belongs to.
    TPlotCurve& c = window_.Curves[0];
    c.LogAxis = {1, 0};
    c.AxisMin = {1, 0};
    c.AxisMax = {1000, 100};
    c.XData = {1, 1000};
    TPlotCurve right = c;
    right.CurveNumber = 2;
    right.AxisSide = 2;
    right.AxisMax = {1000, 200};
    right.Intervals = {5, 4};
    window_.Curves.push_back(right);
    const plots::TRenderCurve r = RenderCurveOf(right);
    EXPECT_EQ(r.Axis[1].LogAxis, 1);
    EXPECT_EQ(r.Axis[2].LogAxis, 0);
    EXPECT_EQ(r.Axis[2].AxisMax, 200);
    EXPECT_EQ(r.Axis[2].Intervals, 4);
    EXPECT_EQ(r.AxisSide, 2);
    EXPECT_EQ(r.CurveNumber, 2);
    const auto drawn = Paint();
    // Decades at thirds of the width.
    for (int x : {50, 183, 317, 450}) EXPECT_TRUE(HasLine(drawn, x, 320, x, 315)) << "X tick at " << x;
    // The right border carries the overlay's quarters, the left the first line's fifths.
    EXPECT_TRUE(HasLine(drawn, 450, 245, 445, 245));
    EXPECT_FALSE(HasLine(drawn, 50, 245, 55, 245));
    EXPECT_TRUE(HasLine(drawn, 50, 260, 55, 260));
    EXPECT_FALSE(HasLine(drawn, 450, 260, 445, 260));
}

TEST_F(PlotWindowPaintTest, MeasuredTextExtentsComeBackToTheWindow) {
    TPlotTextItem& t = window_.NewText("x_i = 5", 0, 0, 0, 10, 0, 0, 0);
    t.Extent = {100, 100, UnmeasuredExtent, UnmeasuredExtent};
    Paint();
    EXPECT_EQ(window_.Texts[0].Extent, (TSmallRectArray{100, 100, 129, 117}));
}

TEST_F(PlotWindowPaintTest, ALegendTextShowsTheSampleOfItsLine) {
    window_.Curves[0].Symbol = 2;
    TPlotTextItem& t = window_.NewText("Load 1", 0, 1, 0, 10, 0, 0, 0);
    t.Extent = {200, 100, UnmeasuredExtent, UnmeasuredExtent};
    const auto drawn = Paint();
    EXPECT_TRUE(HasLine(drawn, 175, 107, 198, 107));
}

TEST_F(PlotWindowPaintTest, DamagedRecordsPaintWhatTheyHold) {
    struct Case {
        const char* Name;
        void (*Spoil)(TPlotCurve&);
    } cases[] = {
        {"count beyond the arrays", [](TPlotCurve& c) { c.PointCount = 5000; }},
        {"negative count", [](TPlotCurve& c) { c.PointCount = -3; }},
        {"arrays of different lengths", [](TPlotCurve& c) { c.YData = {5}; }},
        {"no intervals, symbol step 0", [](TPlotCurve& c) { c.Intervals = {0, 0}; c.SymbolStep = 0; c.Symbol = 3; }},
        {"codes out of range", [](TPlotCurve& c) { c.Symbol = 999; c.Color = -7; c.LineStyle = 77; c.AxisSide = 9; }},
        {"equal limits", [](TPlotCurve& c) { c.AxisMin = {3, 3}; c.AxisMax = {3, 3}; }},
        {"error flags without arrays", [](TPlotCurve& c) { c.TableKind = 1; c.ErrorBars = {1, 1}; c.HasErrorData = {true, true}; }},
    };
    for (const Case& k : cases) {
        TPlotWindow w(1, TPreferences{}, TScreenSize{});
        w.Settings = window_.Settings;
        w.Curves = window_.Curves;
        k.Spoil(w.Curves[0]);
        const plots::TRenderCurve r = RenderCurveOf(w.Curves[0]);
        EXPECT_EQ(r.XData.size(), r.YData.size()) << k.Name;
        EXPECT_LE(r.XData.size(), w.Curves[0].XData.size()) << k.Name;
        platform::RecordingSurface surface;
        PaintPlotWindow(w, surface);
        for (const auto& d : surface.Drawings)
            for (const auto& p : d.Points) EXPECT_LE(std::abs(p.X), 32600) << k.Name;
    }
}

TEST_F(PlotWindowPaintTest, AWindowWithoutLinesPaintsNothing) {
    window_.Curves.clear();
    window_.NewText("title", 0, 0, 0, 10, 0, 0, 0);
    EXPECT_TRUE(Paint().empty());
}

}  // namespace
}  // namespace qel
