/*
 * Drives the array dialog through its widgets in the main window and checks the text it leaves in
 * the equations. Each test sets the model text, opens the dialog with the InsertModifyArray1
 * command and works on it in the callback given to TriggerDialog; the model is read back
 * afterwards. An array is kept as a block between "{Array X}" and "{Array X end}", which OK
 * writes, replaces or removes. LastArrayName is a global that outlives a test, so the fixture
 * clears it before and after each one.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "support/DesktopUiTest.h"
#include "windows/ui/EquationForm.h"
#include "windows/ui/InsertArrayDlg.h"

namespace qel {
namespace {

class InsertArrayDlgUiTest : public test::DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        LastArrayName.clear();
    }
    // Mirrors SetUp: the name is cleared while the base fixture is still up, and the base is taken
    // down last.
    void TearDown() override {
        LastArrayName.clear();
        DesktopUiTest::TearDown();
    }
    std::string Text() { return Frame().Equations()->Model().Text(); }
    static QString Cell(InsertArrayDlg* d, int row, int column) {
        const QTableWidgetItem* item = d->Grid()->item(row, column);
        // A cell that was never given an item returns null from the grid; it reads here as an
        // empty string, the same as a cleared cell.
        return item ? item->text() : QString();
    }
};

TEST_F(InsertArrayDlgUiTest, WritesReplacesAndRemovesTheBlockOfAnArray) {
    Frame().Equations()->Model().SetText("y = X[1] + X[2]\r\n");
    EquationsCompiled = 0;
    Frame().RefreshMenus();
    ASSERT_TRUE(Frame().Action("InsertModifyArray1")->isEnabled());

    // A failed ASSERT inside the callback leaves only the callback, not the test, so the checks
    // after it still run.
    ASSERT_TRUE(TriggerDialog<InsertArrayDlg>("InsertModifyArray1", [&](InsertArrayDlg* d) {
        EXPECT_EQ(d->windowTitle(), "setup");
        // X is used by the equations; it comes first, loaded, ahead of the placeholder.
        ASSERT_EQ(d->NameList()->count(), 2);
        EXPECT_EQ(d->NameList()->currentText(), "X");
        EXPECT_EQ(d->NameList()->itemText(1), EnterArrayNameEntry);
        // Two rows for the indices 1 and 2 used in the equations. Grid rows count from 0, so row 1
        // carries the heading of element 2.
        EXPECT_EQ(d->RowEdit()->value(), 2);
        EXPECT_EQ(d->Grid()->horizontalHeaderItem(0)->text(), "X[i]");
        EXPECT_EQ(d->Grid()->verticalHeaderItem(1)->text(), "  Row 2");
        d->Grid()->item(0, 0)->setText("5");
        d->Grid()->item(1, 0)->setText("7");
        d->OKBtn()->click();
        EXPECT_FALSE(d->isVisible());
    }));
    EXPECT_EQ(Text(), "y = X[1] + X[2]\r\n{Array X}\r\nX[1]=5;  X[2]=7\r\n{Array X end}\r\n");
    // The inserted block changes the text, so the equations must count as not compiled afterwards.
    EXPECT_EQ(EquationsCompiled, 0);

    // After a solve the dialog shows the values, and OK replaces the block in place.
    Frame().Equations()->Model().SetText(Text() + "z = 1\r\n");
    Frame().SolveCommand();
    ASSERT_EQ(ErrorCode, 0);
    // The Solution window is in front now: the command waits for the Equations window.
    Frame().RefreshMenus();
    EXPECT_FALSE(Frame().Action("InsertModifyArray1")->isEnabled());
    Frame().Action("Equations1")->trigger();
    ASSERT_TRUE(TriggerDialog<InsertArrayDlg>("InsertModifyArray1", [&](InsertArrayDlg* d) {
        EXPECT_EQ(d->NameList()->currentText(), "X");
        EXPECT_EQ(Cell(d, 0, 0), "5");
        EXPECT_EQ(Cell(d, 1, 0), "7");
        // Only the second cell is edited; the 5 loaded from the solved values has to come back in
        // the new block untouched.
        d->Grid()->item(1, 0)->setText("8");
        d->OKBtn()->click();
    }));
    // "z = 1" still follows the block, which shows that it was replaced where it stood and not
    // removed and appended at the end.
    EXPECT_EQ(Text(), "y = X[1] + X[2]\r\n{Array X}\r\nX[1]=5;  X[2]=8\r\n{Array X end}\r\nz = 1\r\n");

    // Every cell cleared: the block goes.
    ASSERT_TRUE(TriggerDialog<InsertArrayDlg>("InsertModifyArray1", [&](InsertArrayDlg* d) {
        d->Grid()->item(0, 0)->setText("");
        // A cell holding just a space counts as cleared, like the empty one above it.
        d->Grid()->item(1, 0)->setText(" ");
        d->OKBtn()->click();
    }));
    EXPECT_EQ(Text(), "y = X[1] + X[2]\r\nz = 1\r\n");
}

TEST_F(InsertArrayDlgUiTest, RefusesANameItCannotWriteAndStaysOpen) {
    // A model that does not compile: the quiet compile before the dialog says nothing.
    Frame().Equations()->Model().SetText("a = 1\r\nb = sin(\r\n");
    EquationsCompiled = 0;
    ASSERT_TRUE(TriggerDialog<InsertArrayDlg>("InsertModifyArray1", [&](InsertArrayDlg* d) {
        // No arrays: only the placeholder, selected, and the columns say so.
        ASSERT_EQ(d->NameList()->count(), 1);
        EXPECT_EQ(d->Grid()->horizontalHeaderItem(0)->text(), "Column 1");
        // A value is entered but the name is still the placeholder, so the first OK is refused for
        // want of a name; the second is refused because of the brackets in "T[2]".
        d->Grid()->item(0, 0)->setText("1");
        d->OKBtn()->click();
        EXPECT_TRUE(d->isVisible());
        d->NameList()->lineEdit()->setText("T[2]");
        d->OKBtn()->click();
        EXPECT_TRUE(d->isVisible());
    }));
    // Exactly two boxes, one for each refused OK: the failed compile before the dialog added none.
    ASSERT_EQ(platform_.shownBoxes.size(), 2u);
    EXPECT_EQ(platform_.shownBoxes[0].text, LoadMessageText(MsgEnterArrayName));
    EXPECT_EQ(platform_.shownBoxes[1].text, LoadMessageText(ErrArrayNameInvalid));
    EXPECT_EQ(Text(), "a = 1\r\nb = sin(\r\n");
}

TEST_F(InsertArrayDlgUiTest, PasteStopsAtAWordWithABeepAndCopyTakesTheSelection) {
    Frame().Equations()->Model().SetText("a = 1\r\n");
    // Tabs separate columns and line ends separate rows, so the word "four" falls in the second
    // row, second column.
    platform_.clipboard = std::string("1\t2\r\n3\tfour\r\n5\t6\r\n");
    ASSERT_TRUE(TriggerDialog<InsertArrayDlg>("InsertModifyArray1", [&](InsertArrayDlg* d) {
        d->ColEdit()->setValue(2);
        EXPECT_EQ(d->Grid()->columnCount(), 2);
        EXPECT_EQ(d->Grid()->horizontalHeaderItem(1)->text(), "Column 2");
        EXPECT_TRUE(d->PasteButton()->isEnabled());
        d->Grid()->setCurrentCell(0, 0);
        // Counted just before the paste, so that only a beep from the paste itself satisfies the
        // check.
        const std::size_t beeps = platform_.beeps.size();
        d->PasteButton()->click();
        EXPECT_GT(platform_.beeps.size(), beeps);
        // Cells fill row by row: 1, 2 and 3 arrive, then "four" ends the paste, and the 5 and 6
        // after it are not taken although they are numbers.
        EXPECT_EQ(Cell(d, 0, 1), "2");
        EXPECT_EQ(Cell(d, 1, 0), "3");
        EXPECT_EQ(Cell(d, 1, 1), "");
        EXPECT_EQ(Cell(d, 2, 0), "");

        d->Grid()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
        EXPECT_TRUE(d->CopyButton()->isEnabled());
        d->CopyButton()->click();
        // The empty cell keeps its place as nothing after the tab, and no line end follows the
        // last row.
        EXPECT_EQ(platform_.clipboard.value_or(""), "1\t2\r\n3\t");
        d->NameList()->lineEdit()->setText("M");
        d->OKBtn()->click();
    }));
    // Elements are written as [row,column], row by row; the blank M[2,2] is left out and not
    // written as zero.
    EXPECT_EQ(Text(), "a = 1\r\n{Array M}\r\nM[1,1]=1;  M[1,2]=2;  M[2,1]=3\r\n{Array M end}\r\n");
}

}  // namespace
}  // namespace qel
