// A plot of W_dot_net over T_1 from -35 to 0 made through Plot Setup, with its
// exponential fitted through the Curve Fit dialog and placed on it, offscreen: the
// names read as the Solution window shows them (W with a dot and the subscript net)
// in the axis title, the legend and the equation, no underscore is drawn, the
// equation's closing parenthesis stands on its base line, and the last point at 0 is
// drawn clear of the frame. With QEL_PLOT_PICTURE set the window's picture is saved
// under that name for a look.
#include <gtest/gtest.h>
#include <QPixmap>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <set>
#include <utility>
#include "core/errors/ErrorState.h"
#include "core/model/TableWindows.h"
#include "core/settings/Settings.h"
#include "platform/RecordingSurface.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/ui/PlotForm.h"
#include "plots/ui/PlotSetupDlg.h"
#include "plots/view/PlotWindowPaint.h"
#include "support/DesktopUiTest.h"
#include "support/ParametricTableFixture.h"
#include "tables/TableForm.h"
#include "tables/fit/CurveFit.h"
#include "tables/ui/CurveFitDlg.h"
#include "windows/ChildWindow.h"
#include "windows/ui/EquationForm.h"

namespace qel::test {
namespace {

using Kind = platform::RecordedDrawing::Kind;

class PlotNamesUiTest : public DesktopUiTest {
protected:
    void TearDown() override {
        table_.reset();
        DesktopUiTest::TearDown();
    }
    std::unique_ptr<TTableForm> table_;
};

TEST_F(PlotNamesUiTest, ANameReadsAsInTheSolutionOnTheAxisTheLegendAndTheFittedEquation) {
    Preferences.ShowSubscripts = 1;
    Frame().Equations()->Model().SetText("T_1 = -35\r\nW_dot_net = 2*exp(0.05*T_1) \"[kW]\"\r\n");
    Frame().Action("CheckFormat1")->trigger();
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    table_ = MakeParametricTable({"T_1", "W_dot_net"}, 8);
    ASSERT_NE(table_, nullptr);
    for (int32_t r = 1; r <= 8; ++r) {
        const double t = -35 + 5 * (r - 1);
        table_->SetmyCell(ParametricTableKind, r, 1, t, 1);
        table_->SetmyCell(ParametricTableKind, r, 2, 2 * std::exp(0.05 * t), 1);
    }
    FirstRun = 1;
    LastRun = 8;
    ASSERT_TRUE(TriggerDialog<PlotSetupDlg>("XYPlot1", [](PlotSetupDlg* d) {
        QListWidget* ys = d->ListBoxY();
        for (int i = 0; i < ys->count(); ++i)
            if (ys->item(i)->text() == QStringLiteral("W_dot_net"))
                QTest::mouseClick(ys->viewport(), Qt::LeftButton, {}, ys->visualItemRect(ys->item(i)).center());
        QTest::mouseClick(d->LegendBox(), Qt::LeftButton, {}, QPoint(8, d->LegendBox()->height() / 2));
        QTest::mouseClick(d->OKBtn(), Qt::LeftButton);
    }));
    ASSERT_TRUE(TriggerDialog<CurveFitDlg>("CurveFit1", [](CurveFitDlg* d) {
        d->FormButton(FitExponential)->click();
        d->OKBtn()->click();  // Fit
        d->LegendBox()->setChecked(true);
        d->OKBtn()->click();  // Plot
    }));
    TPlotWindow& w = *PlotWindow(1);
    ASSERT_EQ(w.Curves.size(), 2u);
    if (qEnvironmentVariableIsSet("QEL_PLOT_PICTURE"))
        if (auto* form = dynamic_cast<PlotForm*>(WindowOfKind(PlotWindowKind(1))))
            form->grab().save(qEnvironmentVariable("QEL_PLOT_PICTURE"));

    platform::RecordingSurface surface;
    PaintPlotWindow(w, surface);
    std::set<std::pair<int32_t, int32_t>> dots;  // an opaque legend entry is written twice
    std::vector<int32_t> openSizes;
    for (const auto& d : surface.Drawings) {
        if (d.What == Kind::Circle) dots.insert({d.X1, d.Y1});
        if (d.What != Kind::Text) continue;
        EXPECT_EQ(d.Text.find('_'), std::string::npos) << "an underscore drawn: " << d.Text;
        // A closing parenthesis at the size of the opening one, not a subscript's.
        if (d.Text == "(") openSizes.push_back(d.Size);
        if (d.Text == ")" && !openSizes.empty()) {
            EXPECT_EQ(d.Size, openSizes.back());
            openSizes.pop_back();
        }
    }
    // A dot over the W of the Y axis title, of the legend and of the equation.
    EXPECT_EQ(dots.size(), 3u);

    // The last point, at 0, is drawn whole inside the frame: the scale runs past 0.
    const TPlotCurve& points = w.Curves.front();
    const auto& area = w.Settings.PlotArea;
    EXPECT_LT(points.AxisMin[0], -35);
    EXPECT_GT(points.AxisMax[0], 0);
    const double zero = area[0] + (0 - points.AxisMin[0]) / (points.AxisMax[0] - points.AxisMin[0]) * (area[2] - area[0]);
    EXPECT_LT(zero + points.SymbolSize / 2.0, area[2]);
}

}  // namespace
}  // namespace qel::test
