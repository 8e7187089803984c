// The fitted curve and the equation a curve fit adds to a plot window.
#include <gtest/gtest.h>
#include "core/settings/Settings.h"
#include "plots/model/DrawObject.h"
#include "plots/model/FittedCurve.h"
#include "plots/model/LegendPlacement.h"
#include "plots/model/PlotWindowModel.h"
#include "platform/RecordingSurface.h"
#include "plots/model/CurveFitOnPlot.h"
#include "plots/render/PlotRenderer.h"
#include "plots/view/PlotWindowPaint.h"
#include "support/QelTest.h"
#include "tables/fit/CurveFit.h"
#include "tables/fit/CurveFitDialogModel.h"

namespace qel {
namespace {

// The tests build plot curves by hand, run the fit-to-plot calls on them and check the curve, the
// text item or the recorded drawing that results. Most work on a window the fixture owns, holding
// two identical curves, so the first added curve becomes number 3. The test with subscripted names
// uses the program's shared windows instead, because the fit dialog model takes its source by
// window number. The last one needs no window and checks only how the equation string is spaced.
class FittedCurveTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        // Slot 0 differs from the others in both arrays, which shows the slot used: the equation
        // test expects font 2, found only in slot 0, and size 10, which slot 0 does not hold.
        prefs_.PlotTextFonts = {2, 0, 0, 0};
        prefs_.PlotTextSizes = {11, 10, 10, 10};
        window_ = std::make_unique<TPlotWindow>(1, prefs_, TScreenSize{});
        window_->Settings.PlotArea = {90, 30, 390, 230};
        TPlotCurve data;
        data.PointCount = 3;
        data.XData = {1, 2, 3};
        data.YData = {2, 4, 6};
        data.TableKind = PlotTableLookup;
        data.Source = {1, 2};
        data.AxisSide = 2;
        data.Symbol = 3;
        data.Color = 5;
        data.AutoUpdate = 1;
        data.LogAxis = {1, 0};
        window_->Curves = {data, data};
    }
    TPreferences prefs_;
    std::unique_ptr<TPlotWindow> window_;
};

TEST_F(FittedCurveTest, TheCurveCopiesTheChosenOneAndNamesTheFit) {
    const std::vector<Extended> x(31, 1.5L), y(31, 3);
    EXPECT_EQ(AddFittedCurve(*window_, 1, 3, x, y), 3);
    ASSERT_EQ(window_->Curves.size(), 3u);
    const TPlotCurve& fitted = window_->Curves.back();
    // The table kind also carries the fit: the third argument, 3, appears as 3000 taken off the
    // source curve's kind.
    EXPECT_EQ(fitted.TableKind, PlotTableLookup - 3000);
    EXPECT_EQ(fitted.PointCount, 31);
    EXPECT_EQ(fitted.XData, x);
    // The source curve has colour 5, symbol 3 and automatic update on, so these checks fail if the
    // copy keeps its look or its link to the table.
    EXPECT_EQ(fitted.Color, 2);
    EXPECT_EQ(fitted.Symbol, 0);
    EXPECT_EQ(fitted.LineStyle, 1);
    EXPECT_EQ(fitted.AutoUpdate, 0);
    EXPECT_EQ(fitted.FirstRow, 1);
    EXPECT_EQ(fitted.CurveNumber, 3);
    // Axes and side stay the chosen curve's.
    EXPECT_EQ(fitted.AxisSide, 2);
    EXPECT_EQ(fitted.LogAxis[0], 1);
    // The window has three curves by now, so there is no curve 5 to copy. The result 0 cannot be
    // mistaken for a curve, since numbers start at 1.
    EXPECT_EQ(AddFittedCurve(*window_, 5, 1, x, y), 0);
}

TEST_F(FittedCurveTest, EquationsStandInOneColumnClearOfEveryText) {
    PlaceEquationOnPlot(*window_, "Y=1 + 2\xB7X", 3, prefs_);
    // The literal is split because a hex escape takes every hex digit after it: the "e" of "exp"
    // would otherwise become part of \xB7.
    PlaceEquationOnPlot(*window_, "Y=2\xB7" "exp(X)", 4, prefs_);
    // A note where the next entry would go pushes the whole column elsewhere.
    window_->NewText("label", 0, 0, 0, 10, 0, 0, 0).Extent = {121, 70, 999, 999};
    PlaceEquationOnPlot(*window_, "Y=3", 5, prefs_);
    ASSERT_EQ(window_->Texts.size(), 4u);
    const TPlotTextItem& first = window_->Texts[0];
    EXPECT_EQ(first.Text, "Y = 1 + 2\xB7X");
    EXPECT_EQ(first.LegendCurve, 3);
    EXPECT_EQ(first.Font, 2);
    EXPECT_EQ(first.Size, 10);
    EXPECT_EQ(first.Opaque, 1);
    for (std::size_t i = 0; i < window_->Texts.size(); ++i)
        for (std::size_t j = i + 1; j < window_->Texts.size(); ++j)
            EXPECT_FALSE(ShapesOverlap(PlacedTextShape(window_->Texts[i]), PlacedTextShape(window_->Texts[j])))
                << window_->Texts[i].Text << " over " << window_->Texts[j].Text;
    const TPlotTextItem& second = window_->Texts[1];
    // Index 2 is the note, so the third equation is at index 3.
    const TPlotTextItem& third = window_->Texts[3];
    EXPECT_EQ(second.Extent[0], first.Extent[0]) << "one column";
    EXPECT_EQ(third.Extent[0], first.Extent[0]);
    EXPECT_LT(first.Extent[1], second.Extent[1]) << "in the order they were made";
    EXPECT_LT(second.Extent[1], third.Extent[1]);
}

TEST_F(FittedCurveTest, TheEquationKeepsClearOfABoxDrawnOnThePlot) {
    TDrawObject box;
    box.Kind = DrawRectangle;
    SetSmallRect(box.Bounds, 100, 35, 300, 90);
    window_->Objects.push_back(box);
    PlaceEquationOnPlot(*window_, "Y=1 + 2\xB7X", 3, prefs_);
    // The corners run around the box in order, starting at the upper left.
    const TLabelShape boxShape{TLayoutPoint{100, 35}, TLayoutPoint{300, 35}, TLayoutPoint{300, 90}, TLayoutPoint{100, 90}};
    EXPECT_FALSE(ShapesOverlap(PlacedTextShape(window_->Texts.back()), boxShape));
}

// The fitted exponential of W_dot_net over T_1, placed on its plot, reads as the
// Solution window writes the names: W with a dot over it and the subscript net, T with
// the subscript 1, and the closing parenthesis on the base line.
TEST_F(FittedCurveTest, AFittedEquationNamesItsVariablesAsTheSolutionWindowDoes) {
    Preferences.ShowSubscripts = 1;
    CreatePlotWindows(prefs_);
    TPlotWindow& w = *PlotWindow(1);
    TPlotCurve data;
    data.TableKind = PlotTableArrays;
    data.AxisName = {"T_1", "W_dot_net"};
    for (int i = 1; i <= 6; ++i) {
        data.XData.push_back(i);
        // The points lie exactly on 2·exp(0.5·X), so the fitted exponent can be expected to print
        // as 0.5. The largest value, about 40.2 at X = 6, stays below the axis maximum of 50.
        data.YData.push_back(2 * std::exp(0.5L * i));
    }
    data.PointCount = 6;
    data.LastRow = 6;
    data.LineStyle = 0;
    data.Symbol = 1;
    data.CurveNumber = 1;
    data.AxisMin = {0, 0};
    data.AxisMax = {7, 50};
    w.Curves = {data};
    TCurveFitDialogModel fit(CurveFitSourceOf(1));
    fit.SetKind(FitExponential);
    ASSERT_TRUE(fit.DoFit());
    ASSERT_TRUE(fit.Plot(true));
    ASSERT_FALSE(w.Texts.empty());
    plots::TRenderText text = RenderTextOf(w.Texts.back());
    // A fixed top of 100 lets the loop below tell subscripts from base text: pieces drawn lower
    // than 100 are collected in "lowered".
    text.Extent = {100, 100, 999, 999};
    platform::RecordingSurface surface;
    plots::PlotRenderer(surface, {}).DrawPlotText(text);
    std::string base, lowered;
    int32_t dots = 0;
    for (const auto& d : surface.Drawings) {
        if (d.What == platform::RecordedDrawing::Kind::Circle) ++dots;
        if (d.What == platform::RecordedDrawing::Kind::Text) (d.Y1 > 100 ? lowered : base) += d.Text;
    }
    // Subscripts arrive in drawing order, "net" from W and then "1" from T, which is why the base
    // text reads "T)" without the 1.
    EXPECT_EQ(lowered, "net1") << base;
    EXPECT_EQ(dots, 1);
    EXPECT_EQ(base.substr(0, 4), "W = ") << base;
    EXPECT_EQ(base.back(), ')') << base;
    EXPECT_NE(base.find("exp(0.5\xB7" "T)"), std::string::npos) << base;
}

TEST(PlotEquationText, TheEquationReadsAsWrittenByHand) {
    // Only the minus between two terms becomes \x96. Spaces around "=" end up as one on each side,
    // and text without "=" stays unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"eta=0.32206 + 1.0805E-05\xB7P_high - 3.1032E-10\xB7P_high\\u2\\",
         "eta = 0.32206 + 1.0805E-05\xB7P_high \x96 3.1032E-10\xB7P_high\\u2\\"},
        // A negative first coefficient and an exponent's minus are no operators.
        {"T=-2.5E-05 + 1\xB7P", "T = -2.5E-05 + 1\xB7P"},
        {"Y  =  3", "Y = 3"},
        {"3", "3"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(PlotEquationText(in), out) << in;
}

}  // namespace
}  // namespace qel
