// The fitted curve and the equation a curve fit adds to a plot window.
#include <gtest/gtest.h>
#include "core/settings/Settings.h"
#include "plots/model/DrawObject.h"
#include "plots/model/FittedCurve.h"
#include "plots/model/LegendPlacement.h"
#include "plots/model/PlotWindowModel.h"
#include "support/QelTest.h"

namespace qel {
namespace {

class FittedCurveTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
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
    EXPECT_EQ(fitted.TableKind, PlotTableLookup - 3000);
    EXPECT_EQ(fitted.PointCount, 31);
    EXPECT_EQ(fitted.XData, x);
    EXPECT_EQ(fitted.Color, 2);
    EXPECT_EQ(fitted.Symbol, 0);
    EXPECT_EQ(fitted.LineStyle, 1);
    EXPECT_EQ(fitted.AutoUpdate, 0);
    EXPECT_EQ(fitted.FirstRow, 1);
    EXPECT_EQ(fitted.CurveNumber, 3);
    // Axes and side stay the chosen curve's.
    EXPECT_EQ(fitted.AxisSide, 2);
    EXPECT_EQ(fitted.LogAxis[0], 1);
    EXPECT_EQ(AddFittedCurve(*window_, 5, 1, x, y), 0);
}

TEST_F(FittedCurveTest, EquationsGoToTheLegendColumnClearOfEveryText) {
    PlaceEquationOnPlot(*window_, "Y=1 + 2\xB7X", 3, prefs_);
    PlaceEquationOnPlot(*window_, "Y=2\xB7" "exp(X)", 4, prefs_);
    // A note where the next entry would go, and a box drawn round the legend.
    window_->NewText("label", 0, 0, 0, 10, 0, 0, 0).Extent = {121, 82, 999, 999};
    PlaceEquationOnPlot(*window_, "Y=3", 5, prefs_);
    ASSERT_EQ(window_->Texts.size(), 4u);
    const TPlotTextItem& first = window_->Texts[0];
    EXPECT_EQ(first.Text, "Y=1 + 2\xB7X");
    EXPECT_EQ(first.Extent, (TSmallRectArray{120, 42, 999, 999}));
    EXPECT_EQ(first.LegendCurve, 3);
    EXPECT_EQ(first.Font, 2);
    EXPECT_EQ(first.Size, 10);
    EXPECT_EQ(first.Color, 0);
    EXPECT_EQ(first.Opaque, 1);
    for (std::size_t i = 0; i < window_->Texts.size(); ++i)
        for (std::size_t j = i + 1; j < window_->Texts.size(); ++j)
            EXPECT_FALSE(ShapesOverlap(PlacedTextShape(window_->Texts[i]), PlacedTextShape(window_->Texts[j])))
                << window_->Texts[i].Text << " over " << window_->Texts[j].Text;
    EXPECT_EQ(window_->Texts[3].Extent[0], 120) << "in the legend column";
    EXPECT_GT(window_->Texts[3].Extent[1], window_->Texts[1].Extent[1]);
}

TEST_F(FittedCurveTest, TheEquationGoesBelowABoxDrawnAroundTheLegend) {
    TDrawObject box;
    box.Kind = DrawRectangle;
    SetSmallRect(box.Bounds, 100, 35, 300, 90);
    window_->Objects.push_back(box);
    PlaceEquationOnPlot(*window_, "Y=1 + 2\xB7X", 3, prefs_);
    EXPECT_GE(window_->Texts.back().Extent[1], 90);
}

}  // namespace
}  // namespace qel
