// The table windows' Format and Alter Values dialogs and the Tables menu's Alter
// Values and Insert/Delete dialogs, driven offscreen through the real windows: a
// right press on a header formats or moves a column, Delete removes it and Undo
// brings it back, the header icon and the cell popup alter a column, Apply and
// Cancel of the menu's dialog, the texts of the insert/delete dialogs as their
// buttons change, and a refused count that keeps a dialog open.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "support/DesktopUiTest.h"
#include "support/LookupTableFixture.h"
#include "support/ParametricTableFixture.h"
#include "tables/OpenTables.h"
#include "tables/TableCellDisplay.h"
#include "tables/TableClipboard.h"
#include "tables/ui/AlterValuesDlg.h"
#include "tables/ui/FormatTableDlg.h"
#include "tables/ui/InsertDeleteDlg.h"
#include "tables/ui/TableChgDlg.h"
#include "tables/ui/TableGridWidget.h"
#include "tables/ui/TableWindow.h"
#include "windows/ui/EquationForm.h"

namespace qel::test {
namespace {

// Stands for an empty cell in the expected column lists. Those lists are compared with ==, so it
// has to compare equal to itself, which a NaN would not.
const Extended B = BlankValue;

// Builds a table, brings its window to the front and turns cells into viewport points, so the
// tests can press the mouse where a user would. The tables are reached by kind through
// program-wide state (TableRows, TableFormOf), so Column() reads what is stored and not what a
// window shows.
class TableEditDialogsUiTest : public DesktopUiTest {
protected:
    // A Parametric table of X (entered 1..runs) and Y = 2 X + 1 (results), shown.
    TableWindow& Parametric(int32_t runs) {
        // Set before the table is built. The row counts tested below take one header row plus one
        // row per run: 8 runs give a RowCount() of 9.
        Preferences.TableSumRow = 0;
        // The equations are checked before the table is made from the names X and Y. If the check
        // fails, MessageText says why.
        Frame().Equations()->Model().SetText("Y = 2*X + 1\r\n");
        Frame().Action("CheckFormat1")->trigger();
        EXPECT_EQ(ErrorCode, 0) << MessageText;
        // The run range is global. The run marker test starts from it: with 6 runs ShownLastRun
        // must be 6, and inserting two must take LastRun to 8.
        FirstRun = 1;
        LastRun = runs;
        TTableForm* t = KeepTableForm(MakeParametricTable({"X", "Y"}, runs));
        for (int32_t r = 1; r <= runs; ++r) {
            t->SetmyCell(ParametricTableKind, r, 1, r, 1);
            // Y goes in as a result, unlike X above, which is entered. Run 3, for instance, holds
            // 2 * 3 + 1 = 7.
            t->SetmyCell(-1, r, 2, 2.0L * r + 1, 0);
        }
        return Shown(ParametricTableKind);
    }
    // A Lookup table of three columns A, B, C; cell (r, c) = 10 c + r.
    TableWindow& Lookup(int32_t rows) {
        KeepLabelledLookupTable(rows, 3);
        return Shown(LookupTableKind);
    }
    // The table must have been kept before this call, since its window is looked up by kind.
    // Events are run so that the window is laid out and active before a test asks for cell
    // positions.
    TableWindow& Shown(int32_t kind) {
        TableWindow* w = TableWindowOfKind(kind);
        EXPECT_NE(w, nullptr);
        w->ShowInFront();
        QApplication::processEvents();
        // Presses come well after the activation.
        platform_.tick += 1000;
        // With popups not run, a right press returns at once and the test picks its action from
        // CellMenu() and triggers it itself. An open popup would wait for a user.
        w->Grid()->runPopups = false;
        return *w;
    }
    // The middle of a cell in viewport coordinates, moved sideways by dx. A cell from 40 to 120
    // with dx = -10 gives x = 70. The header presses use -10 to keep further away from the icon in
    // the right corner.
    QPoint At(TableWindow& w, int32_t col, int32_t row, int dx = 0) {
        const TCellRect r = w.Model()->Grid().CellRect(col, row);
        return QPoint((r.Left + r.Right) / 2 + dx, (r.Top + r.Bottom) / 2);
    }
    // The header icon of Alter Values: the top right corner of the header cell.
    QPoint Icon(TableWindow& w, int32_t col) {
        const TCellRect r = w.Model()->Grid().CellRect(col, 0);
        return QPoint(r.Right - 7, r.Top + 6);
    }
    // Collects the stored numbers of column c, not their formatted text. Rows count from 1, so the
    // loop starts there and includes the last row. The form is looked up on each call, so the
    // result is current after an Undo as well.
    static std::vector<Extended> Column(int32_t kind, int32_t c) {
        std::vector<Extended> v;
        for (int32_t r = 1; r <= TableRows[static_cast<std::size_t>(kind)]; ++r)
            v.push_back(TableFormOf(kind)->FindColumn(c)->Values[static_cast<std::size_t>(r)]);
        return v;
    }
};

TEST_F(TableEditDialogsUiTest, ARightPressOnAHeaderFormatsRenamesAndMovesALookupColumn) {
    TableWindow& w = Lookup(3);
    std::string caption;
    // The grid hands its dialog to this function instead of waiting for a user, so everything
    // below has happened by the time mouseClick returns. The cast to a reference throws if another
    // kind of dialog arrives, which fails the test.
    w.Grid()->runDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<FormatTableDlg&>(d);
        caption = f.windowTitle().toStdString();
        EXPECT_TRUE(f.Title()->isEnabled());
        EXPECT_TRUE(f.DeleteBtn()->isVisibleTo(&f));
        // The group's title carries a sample from the column: the first cell of column 2 is 10 * 2
        // + 1 = 21. It follows the style and digits chosen below before OK is pressed.
        EXPECT_EQ(f.FormatGroup()->title(), "Format: 21");
        f.Title()->setText("Flow");
        f.Units()->setText("kg/s");
        for (QAction* a : f.StylePopUp()->actions())
            if (a->objectName() == "F1") a->trigger();
        for (QAction* a : f.DigitPopUp()->actions())
            if (a->objectName() == "N21") a->trigger();
        EXPECT_EQ(f.FormatGroup()->title(), "Format: 21.00");
        f.ColorBox()->setCurrentIndex(3);
        // Steps the column number from 2 down to 1, which asks for the column to be moved to the
        // front.
        f.findChild<QToolButton*>("SpinCOLDown")->click();
        EXPECT_EQ(f.ColEdit()->text(), "1");
        f.OKBtn()->click();
        return d.result();
    };
    QTest::mouseClick(w.Grid()->viewport(), Qt::RightButton, {}, At(w, 2, 0, -10));
    EXPECT_EQ(caption, "Format Lookup Table Column 2");
    TTableForm& t = *w.Table();
    // Title and units are kept in one string, split by a carriage return, with the units in square
    // brackets.
    EXPECT_EQ(t.FindColumn(1)->Name, "Flow\r[kg/s]");
    EXPECT_EQ(t.FindColumn(1)->Format, (TNumberFormat{FormatFixed, 2}));
    EXPECT_EQ(t.FindColumn(1)->ColorIndex, 3);
    // The old column 2 now stands first with its values 21, 22, 23, and A has been pushed to
    // second place.
    EXPECT_EQ(t.FindColumn(2)->Name, "A");
    EXPECT_EQ(Column(LookupTableKind, 1), (std::vector<Extended>{21, 22, 23}));
    // The cell shows the new format.
    std::string text;
    t.GetMyCell(1, 1, CellWantsEither, &text);
    EXPECT_EQ(text, "21.00");
}

// A column formatted to 9 exponential digits grows wider than the window had room
// for: the window grows to show it whole, or, with no room to grow, scrolls to it.
TEST_F(TableEditDialogsUiTest, AColumnWidenedByItsFormatShowsWholeInItsWindow) {
    for (const bool room : {true, false}) {
        SCOPED_TRACE(room ? "room to grow" : "no room to grow");
        TableWindow& w = Parametric(3);
        TVariableRecord* y = VariableAt(MainModule, FindVariable("Y"));
        ASSERT_NE(y, nullptr);
        // A Parametric column's format belongs to the variable's record, which outlives the table.
        // Unless it is put back at the end, the second pass would start with the column already
        // wide and the growth check would fail.
        const TNumberFormat usual = y->Format;
        QMdiArea* area = Frame().Area();
        // Without room, the window stands at the area's right edge, where its columns
        // fit at their usual widths and no wider.
        w.move(0, 0);
        w.FitToGrid();
        if (!room) {
            // Leaves a gap of 4 pixels at the right: in an area 800 wide, a window 200 wide goes
            // to x = 596.
            w.move(area->viewport()->width() - w.width() - 4, 0);
            w.FitToGrid();
        }
        QApplication::processEvents();
        // No scroll bar may be there beforehand, so that one seen later can only come from the
        // widened column.
        ASSERT_FALSE(w.Grid()->horizontalScrollBar()->isVisible());
        w.Grid()->runDialog = [](QDialog& d) {
            auto& f = dynamic_cast<FormatTableDlg&>(d);
            for (QAction* a : f.StylePopUp()->actions())
                if (a->objectName() == "E1") a->trigger();
            for (QAction* a : f.DigitPopUp()->actions())
                if (a->objectName() == "N91") a->trigger();
            f.OKBtn()->click();
            return d.result();
        };
        const int before = w.Model()->Grid().ColWidth(2);
        QTest::mouseClick(w.Grid()->viewport(), Qt::RightButton, {}, At(w, 2, 0, -10));
        std::string text;
        w.Table()->GetMyCell(1, 2, CellWantsEither, &text);
        // Run 1 of Y is 2 * 1 + 1 = 3, written with nine digits after the point.
        ASSERT_EQ(text, "3.000000000E+00");
        // The new width is read only after a forced repaint and two rounds of events, so that work
        // queued during the first round is done too.
        w.Grid()->viewport()->repaint();
        QApplication::processEvents();
        QApplication::processEvents();
        TTableGrid& g = w.Model()->Grid();
        ASSERT_GT(g.ColWidth(2), before);
        QScrollBar* bar = w.Grid()->horizontalScrollBar();
        if (room) {
            EXPECT_FALSE(bar->isVisible());
        } else {
            ASSERT_TRUE(bar->isVisible());
            // Scrolls fully to the right, since the cell rectangle checked below depends on the
            // scroll position and column 2 is the last one.
            bar->setValue(bar->maximum());
            QApplication::processEvents();
        }
        // Every run shows whole, above the scroll bar; the cells of column 2 end
        // within the window's grid.
        EXPECT_EQ(g.VisibleRows(w.Grid()->viewport()->height()), 3);
        const TCellRect r = g.CellRect(2, 1);
        // An empty rectangle would pass the check on the right edge without showing anything, so
        // it is ruled out first.
        EXPECT_GT(r.Right, r.Left);
        EXPECT_LE(r.Right, w.Grid()->viewport()->width()) << "column 2 is cut at the window's edge";
        EXPECT_LE(w.geometry().right(), area->viewport()->width()) << "the window leaves the area";
        // The next pass builds a table of its own, so this one has to go. w is not used past this
        // point.
        DeleteTable(*w.Table());
        y->Format = usual;
        QApplication::processEvents();
    }
}

TEST_F(TableEditDialogsUiTest, DeleteRemovesTheColumnAndTheTablesUndoBringsItBack) {
    TableWindow& w = Lookup(2);
    w.Grid()->runDialog = [](QDialog& d) {
        dynamic_cast<FormatTableDlg&>(d).DeleteBtn()->click();
        return d.result();
    };
    QTest::mouseClick(w.Grid()->viewport(), Qt::RightButton, {}, At(w, 1, 0, -10));
    ASSERT_EQ(w.Table()->Columns.size(), 2u);
    // The grid has one column more than the table, for the row headers: 2 columns give 3, and 3
    // give 4 after the Undo.
    EXPECT_EQ(w.Model()->Grid().ColCount(), 3);
    Frame().RefreshMenus();
    ASSERT_TRUE(Frame().Action("Undo1")->isEnabled());
    Frame().Action("Undo1")->trigger();
    ASSERT_EQ(w.Table()->Columns.size(), 3u);
    EXPECT_EQ(w.Table()->FindColumn(1)->Name, "A");
    EXPECT_EQ(w.Model()->Grid().ColCount(), 4);
}

// The title field is locked here, unlike in a Lookup table, while the units can still be edited.
// HeaderInfo fills both strings, so the test sees that the name stayed Y.
TEST_F(TableEditDialogsUiTest, AParametricColumnKeepsItsTitleAndCannotTurnIntoText) {
    TableWindow& w = Parametric(3);
    w.Grid()->runDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<FormatTableDlg&>(d);
        EXPECT_EQ(f.windowTitle(), "Format Parametric Table Column 2");
        EXPECT_FALSE(f.Title()->isEnabled());
        for (QAction* a : f.StylePopUp()->actions()) {
            if (a->objectName() == "String1") {
                EXPECT_FALSE(a->isEnabled());
            }
        }
        f.Units()->setText("m/s");
        f.OKBtn()->click();
        return d.result();
    };
    QTest::mouseClick(w.Grid()->viewport(), Qt::RightButton, {}, At(w, 2, 0, -10));
    std::string name, units;
    w.Table()->HeaderInfo(2, name, units);
    EXPECT_EQ(name, "Y");
    EXPECT_EQ(units, "m/s");
}

TEST_F(TableEditDialogsUiTest, TheHeaderIconAndTheCellPopupAlterAColumn) {
    TableWindow& w = Parametric(4);
    w.Grid()->runDialog = [&](QDialog& d) {
        auto& a = dynamic_cast<TableChgDlg&>(d);
        EXPECT_EQ(a.windowTitle(), "X:  Column 1");
        EXPECT_EQ(a.FirstRunV()->text(), "1");
        EXPECT_EQ(a.LastRunV()->text(), "4");
        // As a multiplier, the second number is the factor between runs: starting at 1 with factor
        // 2, four runs get 1, 2, 4, 8.
        a.LastIncBox()->setCurrentIndex(SeriesMultiplier);
        a.FirstValue()->setText("1");
        a.IncorLast()->setText("2");
        a.OKBtn()->click();
        return d.result();
    };
    QTest::mouseClick(w.Grid()->viewport(), Qt::LeftButton, {}, Icon(w, 1));
    EXPECT_EQ(Column(ParametricTableKind, 1), (std::vector<Extended>{1, 2, 4, 8}));
    // The results in Y belonged to the old X values, so altering X blanks them.
    EXPECT_EQ(Column(ParametricTableKind, 2), (std::vector<Extended>{B, B, B, B}));

    // The popup over rows 2 to 3 of column 1: a bad last row keeps the dialog open.
    w.Model()->Grid().Selection = {1, 2, 1, 3};
    // Counts the openings: 1 at the end proves that the checks inside ran, and that the refused OK
    // kept the same dialog instead of opening another.
    int shown = 0;
    w.Grid()->runDialog = [&](QDialog& d) {
        auto& a = dynamic_cast<TableChgDlg&>(d);
        ++shown;
        EXPECT_EQ(a.FirstRunV()->text(), "2");
        EXPECT_EQ(a.LastRunV()->text(), "3");
        // The table has only 4 runs, so 9999 is refused. The dialog selects the bad entry, ready
        // to be typed over, and the corrected 3 is then accepted.
        a.LastRunV()->setText("9999");
        a.ClearValues()->setChecked(true);
        EXPECT_FALSE(a.FirstValue()->isVisibleTo(&a));
        a.OKBtn()->click();
        EXPECT_FALSE(d.result() == QDialog::Accepted);
        EXPECT_EQ(a.LastRunV()->selectedText(), "9999");
        a.LastRunV()->setText("3");
        a.OKBtn()->click();
        return d.result();
    };
    // The press lands on row 2, inside the selected rows, and the dialog still offers the whole
    // range 2 to 3.
    QTest::mouseClick(w.Grid()->viewport(), Qt::RightButton, {}, At(w, 1, 2));
    QAction* alter = nullptr;
    for (QAction* a : w.Grid()->CellMenu()->actions())
        if (a->objectName() == "AlterValues1") alter = a;
    ASSERT_NE(alter, nullptr);
    ASSERT_TRUE(alter->isEnabled());
    alter->trigger();
    EXPECT_EQ(shown, 1);
    // Only runs 2 and 3 are cleared; 1 and 8 on either side remain from the multiplier series.
    EXPECT_EQ(Column(ParametricTableKind, 1), (std::vector<Extended>{1, B, B, 8}));
}

TEST_F(TableEditDialogsUiTest, TheMenusAlterValuesAppliesAndCancelUndoesEveryApply) {
    Parametric(5);
    Frame().RefreshMenus();
    ASSERT_TRUE(Frame().Action("AlterValues1")->isEnabled());
    // TriggerDialog reports whether a dialog of this type came up. The result is asserted because
    // the checks in the function would otherwise go unrun unnoticed.
    const bool up = TriggerDialog<AlterValuesDlg>("AlterValues1", [&](AlterValuesDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Alter Parametric Table Values");
        EXPECT_EQ(d->ListBox()->count(), 2);
        EXPECT_EQ(d->FirstValue()->text(), "1");
        EXPECT_EQ(d->LastIncBox()->currentText(), "Increment");
        d->FirstValue()->setText("10");
        d->IncorLast()->setText("10");
        d->ApplyBtn()->click();
        EXPECT_TRUE(d->isVisible());
        // With an increment, run r gets 10 + (r - 1) * 10, so run 5 holds 50. Apply writes to the
        // table while the dialog stays open.
        EXPECT_EQ(Column(ParametricTableKind, 1), (std::vector<Extended>{10, 20, 30, 40, 50}));
        d->CancelBtn()->click();
    });
    ASSERT_TRUE(up);
    EXPECT_EQ(Column(ParametricTableKind, 1), (std::vector<Extended>{1, 2, 3, 4, 5}));
    // Cancel brings back the results in Y as well as the entered X.
    EXPECT_EQ(Column(ParametricTableKind, 2), (std::vector<Extended>{3, 5, 7, 9, 11}));
    // OK keeps the change; the table's Undo takes it back.
    ASSERT_TRUE(TriggerDialog<AlterValuesDlg>("AlterValues1", [&](AlterValuesDlg* d) {
        // Here the second number is the value of the last run: from 0 to 1 over 5 runs the step is
        // 1 / 4 = 0.25. These fractions are exact in binary, so comparing with == is sound.
        d->LastIncBox()->setCurrentIndex(SeriesLastValue);
        d->FirstValue()->setText("0");
        d->IncorLast()->setText("1");
        d->OKBtn()->click();
    }));
    EXPECT_EQ(Column(ParametricTableKind, 1), (std::vector<Extended>{0, 0.25, 0.5, 0.75, 1}));
    TableWindowOfKind(ParametricTableKind)->Undo();
    EXPECT_EQ(Column(ParametricTableKind, 1), (std::vector<Extended>{1, 2, 3, 4, 5}));
}

// The run marker of the table in front names the runs Solve Table would solve, also
// right after Insert Runs changed them while the table stayed the active window.
TEST_F(TableEditDialogsUiTest, TheRunMarkerFollowsRunsInsertedWhileTheTableIsInFront) {
    TableWindow& w = Parametric(6);
    ASSERT_EQ(Frame().Area()->activeSubWindow(), &w);
    ASSERT_EQ(w.Model()->ShownLastRun, 6);
    ASSERT_TRUE(TriggerDialog<InsertDeleteDlg>("InsertDeleteRuns1", [&](InsertDeleteDlg* d) {
        d->Atbottom()->setChecked(true);
        d->CountEdit()->setText("2");
        d->OKBtn()->click();
    }));
    QApplication::processEvents();
    // Two runs added to six make eight, and the marker must show them without the window being
    // activated again.
    EXPECT_EQ(LastRun, 8);
    EXPECT_EQ(w.Model()->ShownFirstRun, 1);
    EXPECT_EQ(w.Model()->ShownLastRun, 8);
    // Deleting three from the bottom: 1..5.
    ASSERT_TRUE(TriggerDialog<InsertDeleteDlg>("InsertDeleteRuns1", [&](InsertDeleteDlg* d) {
        d->DeleteButton()->setChecked(true);
        d->Atbottom()->setChecked(true);
        d->CountEdit()->setText("3");
        d->OKBtn()->click();
    }));
    QApplication::processEvents();
    // Three runs off the bottom of eight leave 1 to 5.
    EXPECT_EQ(w.Model()->ShownLastRun, 5);
}

TEST_F(TableEditDialogsUiTest, InsertDeleteRunsAndLookupColumnsThroughTheMenus) {
    Parametric(5);
    Lookup(2);
    Frame().RefreshMenus();
    for (const char* item : {"InsertDeleteRuns1", "InsertDeleteLookupRows1", "InsertDeleteLookupCols1"})
        EXPECT_TRUE(Frame().Action(item)->isEnabled()) << item;
    ASSERT_TRUE(TriggerDialog<InsertDeleteDlg>("InsertDeleteRuns1", [&](InsertDeleteDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Insert or Delete Parametric Table Runs");
        EXPECT_EQ(d->Attop()->text(), "At top");
        // The captions of the position buttons depend on the operation: "At top" for inserting
        // becomes "From the top" for deleting.
        d->DeleteButton()->setChecked(true);
        EXPECT_EQ(d->Attop()->text(), "From the top");
        d->InsertButton()->setChecked(true);
        // The row number can be edited only while the "after row" choice is checked.
        EXPECT_FALSE(d->AfterRowEdit()->isEnabled());
        d->AfterRow()->setChecked(true);
        EXPECT_TRUE(d->AfterRowEdit()->isEnabled());
        d->AfterRowEdit()->setText("2");
        // A count of 0 is refused and the dialog stays.
        d->CountEdit()->setText("0");
        d->OKBtn()->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->CountEdit()->hasSelectedText());
        d->CountEdit()->setText("3");
        d->OKBtn()->click();
        EXPECT_FALSE(d->isVisible());
    }));
    // Three blank runs follow run 2, and the old runs 3 to 5 move down to 6 to 8 with their
    // values.
    EXPECT_EQ(Column(ParametricTableKind, 1), (std::vector<Extended>{1, 2, B, B, B, 3, 4, 5}));
    EXPECT_EQ(LastRun, 8);
    EXPECT_EQ(TableWindowOfKind(ParametricTableKind)->Model()->Grid().RowCount(), 9);
    ASSERT_TRUE(TriggerDialog<InsertDeleteDlg>("InsertDeleteLookupCols1", [&](InsertDeleteDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Insert or Delete Lookup Table Columns");
        EXPECT_EQ(d->CountEdit()->text(), "4");
        d->Atbottom()->setChecked(true);
        EXPECT_EQ(d->Atbottom()->text(), "At right");
        // Deleting starts from the left rather than from the right.
        d->DeleteButton()->setChecked(true);
        EXPECT_EQ(d->Attop()->text(), "From left");
        EXPECT_TRUE(d->Attop()->isChecked());
        // Going back to Insert leaves the left end chosen, not the right end picked earlier. The
        // two new columns therefore come first and A ends up as column 3.
        d->InsertButton()->setChecked(true);
        d->CountEdit()->setText("2");
        d->OKBtn()->click();
    }));
    TTableForm* lookup = TableFormOf(LookupTableKind);
    ASSERT_EQ(lookup->Columns.size(), 5u);
    EXPECT_EQ(lookup->FindColumn(1)->Name, "New 1");
    EXPECT_EQ(lookup->FindColumn(3)->Name, "A");
    EXPECT_EQ(TableWindowOfKind(LookupTableKind)->Model()->Grid().ColCount(), 6);
    // Undo gives the table back as before the dialog.
    TableWindowOfKind(LookupTableKind)->Undo();
    // The form is fetched again instead of using the pointer from above, so the check holds
    // whichever object Undo leaves in place.
    EXPECT_EQ(TableFormOf(LookupTableKind)->Columns.size(), 3u);
}

}  // namespace
}  // namespace qel::test
