// The Property Plot dialog driven offscreen: choosing moist air shows the chart's
// range, a bad value keeps the dialog open on its edit, and OK draws the plot.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include "core/functions/Substances.h"
#include "core/settings/Settings.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/property/PropPlotKeptData.h"
#include "plots/property/PropertyPlotUnits.h"
#include "plots/ui/PropPlotDlg.h"
#include "support/QelTest.h"
#include "support/QtApp.h"

namespace qel {
namespace {

// The dialog is built on its own, without the main window, and its widgets are set and clicked
// directly. The fixture first creates the plot windows and the substance table, which Row needs to
// find a substance. The texts kept from one dialog to the next are global, so they are reset
// before and after each test.
class PropPlotDlgTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        test::EnsureQApplication();
        CreatePlotWindows(TPreferences{});
        BuildSubstanceTable();
        ResetPropPlotKeptData();
    }
    void TearDown() override {
        ResetPropPlotKeptData();
        QelTest::TearDown();
    }
    // AlphaPosition counts from 1 and list rows from 0. The name must be one that the substance
    // table holds.
    static int Row(const char* substance) { return Substances[FindSubstance(substance)].AlphaPosition - 1; }
};

TEST_F(PropPlotDlgTest, MoistAirShowsTheChartsRangeInsteadOfTheKinds) {
    PropPlotDlg dialog;
    dialog.List()->setCurrentRow(Row("AirH2O"));
    // The dialog is not shown in this test, so isVisible would be false throughout; isVisibleTo
    // tells whether the widget would appear with it.
    EXPECT_TRUE(dialog.TLowEdit()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.KindButton(pkTs)->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.PressureEdit()->text(), "101.3");
    EXPECT_EQ(dialog.SlotEdit(11)->text(), "0.1");
    dialog.List()->setCurrentRow(Row("Air"));
    EXPECT_TRUE(dialog.KindButton(pkTs)->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.KindButton(pkTs)->isChecked());
    EXPECT_FALSE(dialog.KindButton(pkTh)->isEnabled());
}

TEST_F(PropPlotDlgTest, BadValueKeepsTheDialogOpenAndOkDraws) {
    PropPlotDlg dialog;
    dialog.show();
    dialog.List()->setCurrentRow(Row("Steam"));
    dialog.KindButton(pkTs)->click();
    dialog.SlotEdit(2)->setText("12a");
    dialog.SlotCheck(2)->setChecked(true);
    dialog.OKBtn()->click();
    // 0 is also the result before OK was ever pressed: the click returned without accepting.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.SlotEdit(2)->hasSelectedText());
    EXPECT_FALSE(PlotWindow(1)->HasPlot());
    dialog.SlotEdit(2)->setText("1000");
    dialog.OKBtn()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(PlotWindow(1)->HasPlot());
    EXPECT_EQ(PlotWindow(1)->Caption(), "T-s: Steam");
    // The kept text has the same index as its slot.
    EXPECT_EQ(PropPlotKeptTexts[2], "1000");
}

}  // namespace
}  // namespace qel
