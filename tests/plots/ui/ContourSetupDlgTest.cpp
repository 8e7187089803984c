// The Contour Plot dialog driven offscreen: "Color Bands" is remembered after
// Cancel, an interval of 0 keeps the dialog open on its edit, and OK draws.
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include "core/settings/Settings.h"
#include "plots/contour/ContourSetupModel.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/ui/ContourSetupDlg.h"
#include "support/QelTest.h"
#include "support/QtApp.h"
#include "tables/NewLookupTable.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"

namespace qel {
namespace {

class ContourSetupDlgTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        test::EnsureQApplication();
        CreatePlotWindows(TPreferences{});
        ResetContourSettings();
        TTableForm* t = KeepTableForm(CreateLookupTable(25, 3));
        for (int32_t r = 1; r <= 25; ++r) {
            t->SetmyCell(2, r, 1, (r - 1) % 5, 1);
            t->SetmyCell(2, r, 2, (r - 1) / 5, 1);
            t->SetmyCell(2, r, 3, (r - 1) % 5 + (r - 1) / 5, 1);
        }
    }
    void TearDown() override {
        FreeTableForms();
        ResetContourSettings();
        QelTest::TearDown();
    }
};

TEST_F(ContourSetupDlgTest, BandsAreRememberedEvenAfterCancel) {
    {
        ContourSetupDlg dialog(1);
        dialog.BandsButton()->click();
        dialog.reject();
    }
    ContourSetupDlg again(1);
    EXPECT_TRUE(again.BandsButton()->isChecked());
}

TEST_F(ContourSetupDlgTest, ZeroIntervalIsRefusedAtItsEditAndOkDraws) {
    ContourSetupDlg dialog(1);
    dialog.show();
    dialog.IntervalEdit(3)->setText("0");
    dialog.OKBtn()->click();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.IntervalEdit(3)->hasSelectedText());
    EXPECT_FALSE(PlotWindow(1)->HasPlot());
    dialog.IntervalEdit(3)->setText("1");
    dialog.OKBtn()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(PlotWindow(1)->HasPlot());
    EXPECT_EQ(PlotWindow(1)->Curves.front().Kind, 4);
}

}  // namespace
}  // namespace qel
