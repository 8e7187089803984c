// The Contour Plot dialog driven offscreen: "Color Bands" is remembered after
// Cancel, an interval of 0 keeps the dialog open on its edit, and OK draws.
#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QPushButton>
#include <QRadioButton>
#include "core/settings/Settings.h"
#include "plots/contour/ContourSetupDialogModel.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/ui/ContourSetupDlg.h"
#include "support/QelTest.h"
#include "support/QtApp.h"
#include "tables/NewLookupTable.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"

namespace qel {
namespace {

// Drives the contour dialog through its widgets and checks what reaches plot window 1. Each test
// starts from fresh plot windows, reset contour settings and one lookup table of 25 rows and 3
// columns, which the dialog finds among the open tables. The contour settings outlive a dialog, so
// they are reset before and after each test; otherwise one test's choices would show up in the
// next.
class ContourSetupDlgTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        test::EnsureQApplication();
        CreatePlotWindows(TPreferences{});
        ResetContourSettings();
        TTableForm* t = KeepTableForm(CreateLookupTable(25, 3));
        // The rows form a 5 by 5 grid with x running fastest and z = x + y. Row 7 has x = 6 % 5 =
        // 1, y = 6 / 5 = 1 and z = 2; the division must stay an integer one.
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
        // The inner block destroys this dialog before the next is built, so the button's state can
        // only come from what was stored outside it.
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
    // 0 is also the value of QDialog::Rejected, so the selected text and the missing plot are
    // needed to show that the entry was refused.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.IntervalEdit(3)->hasSelectedText());
    EXPECT_FALSE(PlotWindow(1)->HasPlot());
    dialog.IntervalEdit(3)->setText("1");
    dialog.OKBtn()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(PlotWindow(1)->HasPlot());
    EXPECT_EQ(PlotWindow(1)->Curves.front().Kind, 4);
}


TEST_F(ContourSetupDlgTest, TableDataShowsItsColumnRangeAndRefusesAnEmptyOne) {
    ContourSetupDlg dialog(1);
    dialog.show();
    EXPECT_FALSE(dialog.FirstColumnEdit()->isVisibleTo(&dialog));
    dialog.TableDataButton()->click();
    EXPECT_TRUE(dialog.FirstColumnEdit()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.List(1)->isVisibleTo(&dialog));
    // For table data the axes count columns and rows, not cell values: 1 to 3 across and up to 25
    // along the other axis.
    EXPECT_EQ(dialog.MinEdit(1)->text(), "1");
    EXPECT_EQ(dialog.MaxEdit(1)->text(), "3");
    EXPECT_EQ(dialog.MaxEdit(2)->text(), "25");
    EXPECT_EQ(dialog.LastColumnEdit()->text(), "3");
    dialog.LastColumnEdit()->setText("1");
    dialog.OKBtn()->click();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.LastColumnEdit()->hasSelectedText());
    dialog.LastColumnEdit()->setText("3");
    dialog.IntervalEdit(3)->setText("1");
    dialog.OKBtn()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(PlotWindow(1)->HasPlot());
    EXPECT_EQ(PlotWindow(1)->Curves.front().AxisMax[0], 3);
    EXPECT_EQ(PlotWindow(1)->Curves.front().AxisMax[1], 25);
}

TEST_F(ContourSetupDlgTest, FormatPanelsLogAxesAndGridBoxes) {
    ContourSetupDlg dialog(1);
    dialog.show();
    EXPECT_EQ(dialog.StyleBox(1)->text(), "A");
    EXPECT_FALSE(dialog.DigitBox(1)->isEnabled()) << "automatic labels choose their own digits";
    // Picks a menu entry by its caption. A caption that is not in the menu triggers nothing, which
    // the check after each call then shows.
    auto trigger = [](QToolButton* box, const QString& caption) {
        for (QAction* a : box->menu()->actions())
            if (a->text() == caption) a->trigger();
    };
    trigger(dialog.StyleBox(1), "Exponential");
    EXPECT_EQ(dialog.StyleBox(1)->text(), "E");
    EXPECT_TRUE(dialog.DigitBox(1)->isEnabled());
    trigger(dialog.DigitBox(1), "2");
    EXPECT_EQ(dialog.DigitBox(1)->text(), "2");
    trigger(dialog.StyleBox(2), "Fixed decimal");
    EXPECT_EQ(dialog.StyleBox(2)->text(), "F");
    // y starts at 0 in row 1: no log scale, the row is named.
    dialog.LogButton(2)->click();
    EXPECT_FALSE(dialog.LogButton(2)->isChecked());
    EXPECT_TRUE(dialog.IntervalEdit(2)->isEnabled());
    ASSERT_FALSE(platform_.shownBoxes.empty());
    // The message names the first row whose y is 0, and the button must spring back so that the
    // axis stays linear.
    EXPECT_EQ(platform_.shownBoxes.back().text, "Log of zero or negative number in row 1");
    dialog.GridBox(1)->setChecked(true);
    dialog.GridBox(2)->setChecked(false);
    // Color bands hide the grid boxes, yet the ticks set before still reach the plot, as the two
    // GridLines checks below show.
    dialog.BandsButton()->click();
    EXPECT_FALSE(dialog.GridBox(1)->isVisibleTo(&dialog));
    dialog.IntervalEdit(3)->setText("1");
    dialog.OKBtn()->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // The dialog numbers its axes from 1, the curve's arrays from 0, so StyleBox(1) ends in
    // LabelFormat[0].
    const TPlotCurve& c = PlotWindow(1)->Curves.front();
    EXPECT_EQ(c.LabelFormat[0], FormatExponential);
    EXPECT_EQ(c.LabelDigits[0], 2);
    EXPECT_EQ(c.LogAxis[1], 0);
    EXPECT_EQ(c.GridLines[0], 1);
    EXPECT_EQ(c.GridLines[1], 0);
}

}  // namespace
}  // namespace qel
