// The table windows driven through the real grid offscreen: a Parametric table made
// by the program appears as its window, typing and Enter commit cells, Shift + clicks
// select whole rows, the popups enable what the selection allows, Delete removes
// rows, the run marker solves the runs, and Windows > Parametric Table shows it.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QTest>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "support/DesktopUiTest.h"
#include "support/ParametricTableFixture.h"
#include "core/base/BinaryCodec.h"
#include "core/base/WholeFiles.h"
#include "shell/TableCommands.h"
#include "tables/LookupTableFiles.h"
#include "tables/NewLookupTable.h"
#include "tables/OpenTables.h"
#include "tables/ParametricTableFile.h"
#include "tables/TableCellDisplay.h"
#include "tables/TableClipboard.h"
#include "tables/TableGridLayout.h"
#include "tables/ui/TableGridWidget.h"
#include "tables/ui/TableWindow.h"
#include "windows/ui/EquationForm.h"

namespace qel::test {
namespace {

class TableGridUiTest : public DesktopUiTest {
protected:
    // The model Y = 2 X + 1 checked, and a Parametric table of X and Y with X entered 1..runs.
    TableWindow& Open(int32_t runs) {
        Frame().Equations()->Model().SetText("Y = 2*X + 1\r\n");
        Frame().Action("CheckFormat1")->trigger();
        EXPECT_EQ(ErrorCode, 0) << MessageText;
        FirstRun = 1;
        LastRun = runs;
        TTableForm* t = KeepTableForm(MakeParametricTable({"X", "Y"}, runs));
        for (int32_t r = 1; r <= runs; ++r) t->SetmyCell(ParametricTableKind, r, 1, r, 1);
        TableWindow* w = TableWindowOfKind(ParametricTableKind);
        EXPECT_NE(w, nullptr);
        Frame().RefreshMenus();
        Frame().Action("ParametricTable1")->trigger();
        QApplication::processEvents();
        // Presses come well after the activation.
        platform_.tick += 1000;
        return *w;
    }
    QWidget* Viewport(TableWindow& w) { return w.Grid()->viewport(); }
    QPoint Centre(TableWindow& w, int32_t col, int32_t row) {
        const TCellRect r = w.Model()->Grid().CellRect(col, row);
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    void Click(TableWindow& w, int32_t col, int32_t row, Qt::KeyboardModifiers keys = {}, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Viewport(w), button, keys, Centre(w, col, row));
    }
    Extended Cell(int32_t r, int32_t c) {
        return TableFormOf(ParametricTableKind)->FindColumn(c)->Values[static_cast<std::size_t>(r)];
    }
};

TEST_F(TableGridUiTest, TableMadeByTheProgramGetsItsWindowAndMenuItem) {
    EXPECT_FALSE(Frame().Action("ParametricTable1")->isEnabled());
    TableWindow& w = Open(3);
    Frame().RefreshMenus();
    EXPECT_TRUE(Frame().Action("ParametricTable1")->isEnabled());
    EXPECT_FALSE(Frame().Action("Arrays1")->isEnabled());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Parametric Table");
    EXPECT_EQ(Frame().Area()->activeSubWindow(), &w);
    // The window fits its grid: every column and row shown, no scroll bars.
    EXPECT_EQ(w.Grid()->viewport()->width(), w.Model()->Grid().TotalWidth());
    FreeTableForm(ParametricTableKind);
    QApplication::processEvents();
    EXPECT_EQ(TableWindowOfKind(ParametricTableKind), nullptr);
    Frame().RefreshMenus();
    EXPECT_FALSE(Frame().Action("ParametricTable1")->isEnabled());
}

TEST_F(TableGridUiTest, TypingAndEnterCommitCellsAndRefusedNumbersStay) {
    TableWindow& w = Open(3);
    Click(w, 1, 2);
    QTest::keyClicks(w.Grid(), "7");
    ASSERT_TRUE(w.Grid()->EditorOpen());
    QTest::keyClick(w.Grid()->Editor(), Qt::Key_Return);
    EXPECT_EQ(Cell(2, 1), 7);
    EXPECT_EQ(w.Model()->Grid().Row, 3);
    QTest::keyClicks(w.Grid(), "1");
    QTest::keyClicks(w.Grid()->Editor(), "x");
    QTest::keyClick(w.Grid()->Editor(), Qt::Key_Return);
    EXPECT_EQ(Cell(3, 1), 3);
    EXPECT_TRUE(w.Grid()->EditorOpen());
    EXPECT_EQ(w.Grid()->Editor()->text(), "1x");
    // A click on another cell does not leave the refused one.
    Click(w, 2, 1);
    EXPECT_EQ(w.Model()->Grid().Row, 3);
    w.Grid()->Editor()->setText("");
    QTest::keyClicks(w.Grid()->Editor(), "9");
    QTest::keyClick(w.Grid()->Editor(), Qt::Key_Return);
    EXPECT_EQ(Cell(3, 1), 9);
}

TEST_F(TableGridUiTest, ShiftClicksPopupsAndDeleteKey) {
    TableWindow& w = Open(6);
    w.Grid()->runPopups = false;
    Click(w, 0, 2);
    Click(w, 0, 3, Qt::ShiftModifier);
    Click(w, 0, 4, Qt::ShiftModifier);
    EXPECT_EQ(w.Model()->Grid().Selection, (TGridRect{1, 2, 2, 4}));
    platform_.clipboard = "1";
    Click(w, 1, 3, {}, Qt::RightButton);
    QMenu* menu = w.Grid()->CellMenu();
    auto enabled = [&](const char* name) {
        for (QAction* a : menu->actions())
            if (a->objectName() == name) return a->isEnabled();
        return false;
    };
    EXPECT_TRUE(enabled("Cut1"));
    EXPECT_TRUE(enabled("Copy1"));
    EXPECT_TRUE(enabled("Paste1"));
    EXPECT_TRUE(enabled("InsertRow1"));
    EXPECT_TRUE(enabled("DeleteRows1"));
    EXPECT_FALSE(enabled("AlterValues1"));
    EXPECT_TRUE(enabled("PrintSelection1"));
    // The Edit menu names what Delete does; the Delete key does it.
    Frame().RefreshMenus();
    EXPECT_EQ(Frame().Action("Clear1")->text(), "&Delete Rows");
    EXPECT_TRUE(Frame().Action("Copy1")->isEnabled());
    QTest::keyClick(w.Grid(), Qt::Key_Delete);
    EXPECT_EQ(TableRows[ParametricTableKind], 3);
    EXPECT_EQ(Cell(2, 1), 5);
    // A single cell offers no Copy.
    Click(w, 1, 1);
    Click(w, 1, 1, {}, Qt::RightButton);
    EXPECT_FALSE(enabled("Copy1"));
    Frame().RefreshMenus();
    EXPECT_FALSE(Frame().Action("Copy1")->isEnabled());
}

// Ctrl+C copies the selected cells; Ctrl+Shift+C, the Edit menu's Copy with Shift
// held ("Copy Table with Headers"), puts the names and units lines first.
// The keys act at once after the selection grew, before the menus were looked at.
TEST_F(TableGridUiTest, CtrlShiftCCopiesTheSelectionWithItsHeaders) {
    TableWindow& w = Open(3);
    Click(w, 0, 1);
    Click(w, 0, 2, Qt::ShiftModifier);
    const TGridRect selection = w.Model()->Grid().Selection;
    platform_.clipboard.reset();
    QTest::keyClick(w.Grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(platform_.clipboard, TableCopyText(*TableFormOf(ParametricTableKind), selection, false));
    EXPECT_EQ(platform_.clipboard.value_or("").rfind("1\t", 0), 0u) << platform_.clipboard.value_or("");
    // The copy left one cell selected: the two again. With Shift held the Edit menu
    // says what Copy will do, and Ctrl+Shift+C does it.
    Click(w, 0, 1);
    Click(w, 0, 2, Qt::ShiftModifier);
    QTest::keyPress(w.Grid(), Qt::Key_Shift, Qt::ShiftModifier);
    Frame().RefreshMenus();
    EXPECT_EQ(Frame().Action("Copy1")->text(), "&Copy Table with Headers");
    platform_.clipboard.reset();
    QTest::keyClick(w.Grid(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyRelease(w.Grid(), Qt::Key_Shift);
    const std::string withHeaders = TableCopyText(*TableFormOf(ParametricTableKind), selection, true);
    EXPECT_EQ(platform_.clipboard, withHeaders);
    EXPECT_EQ(platform_.clipboard.value_or("").rfind("X\tY", 0), 0u) << platform_.clipboard.value_or("");
}

TEST_F(TableGridUiTest, RowPopupSetsBordersAndColours) {
    TableWindow& w = Open(3);
    w.Grid()->runPopups = false;
    Click(w, 0, 2, {}, Qt::RightButton);
    QMenu* rows = w.Grid()->RowMenu();
    QAction* border = nullptr;
    for (QAction* a : rows->actions())
        if (a->objectName() == "SetBorder1") border = a;
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->text(), "Add Border");
    border->trigger();
    EXPECT_EQ(TableFormOf(ParametricTableKind)->RowInfo[1].Border, 1);
    QAction* yellow = rows->findChild<QMenu*>("BackgroundColor1")->actions().at(4);
    yellow->trigger();
    EXPECT_EQ(TableFormOf(ParametricTableKind)->RowInfo[1].ColorIndex, 3);
    Click(w, 0, 2, {}, Qt::RightButton);
    EXPECT_EQ(border->text(), "Remove Border");
}

TEST_F(TableGridUiTest, RunMarkerSolvesTheRunsAndShiftOnlyTheSelected) {
    TableWindow& w = Open(4);
    const TIntRect marker = RunMarkerShape(w.Model()->Grid().CellRect(0, 0)).Rect;
    const QPoint at(marker.Left + 2, marker.Top + 6);
    // Shift + click solves the selected runs only.
    Click(w, 0, 2);
    Click(w, 0, 3, Qt::ShiftModifier);
    QTest::keyPress(w.Grid(), Qt::Key_Shift);
    QTest::mouseClick(Viewport(w), Qt::LeftButton, Qt::ShiftModifier, at);
    QTest::keyRelease(w.Grid(), Qt::Key_Shift);
    EXPECT_EQ(Cell(1, 2), BlankValue);
    EXPECT_EQ(Cell(2, 2), 5);
    EXPECT_EQ(Cell(3, 2), 7);
    EXPECT_EQ(Cell(4, 2), BlankValue);
    EXPECT_EQ(FirstRun, 1);
    EXPECT_EQ(LastRun, 4);
    platform_.tick += 1000;
    QTest::mouseClick(Viewport(w), Qt::LeftButton, {}, at);
    EXPECT_EQ(Cell(1, 2), 3);
    EXPECT_EQ(Cell(4, 2), 9);
}

TEST_F(TableGridUiTest, TheTableStaysInFrontOfTheEquationsAfterTheRunMarkerSolves) {
    TableWindow& w = Open(3);
    Frame().Equations()->Show();
    Frame().Action("ParametricTable1")->trigger();
    QApplication::processEvents();
    platform_.tick += 1000;
    ASSERT_EQ(Frame().Area()->activeSubWindow(), &w);
    const TIntRect marker = RunMarkerShape(w.Model()->Grid().CellRect(0, 0)).Rect;
    QTest::mouseClick(Viewport(w), Qt::LeftButton, {}, QPoint(marker.Left + 2, marker.Top + 6));
    QApplication::processEvents();
    EXPECT_EQ(Cell(3, 2), 7);
    EXPECT_EQ(Frame().Area()->activeSubWindow(), &w);
    // In front: the last of the area's windows in stacking order that is shown.
    QMdiSubWindow* top = nullptr;
    for (QMdiSubWindow* sub : Frame().Area()->subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisible()) top = sub;
    EXPECT_EQ(top, &w);
}

// The files keep the window's place: a .PAR its rectangle, which a retrieved table's
// window takes again, a .LKT its client size.
TEST_F(TableGridUiTest, StoredTableFilesHoldTheWindowsPlace) {
    TableWindow& w = Open(3);
    w.setGeometry(30, 40, 420, 260);
    QApplication::processEvents();
    const QRect placed = w.geometry();
    const std::string folder = MakeTempFolder();
    ASSERT_TRUE(StoreTable(*w.Table(), folder + "/runs.par", "Model.qel")) << ErrorBoxText(ErrorCode);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(folder + "/runs.par", bytes));
    ByteReader rect(bytes.data() + 272, 16);
    EXPECT_EQ(rect.I32(), placed.top());
    EXPECT_EQ(rect.I32(), placed.left());
    EXPECT_EQ(rect.I32(), placed.width());
    EXPECT_EQ(rect.I32(), placed.height());
    EXPECT_GT(placed.width(), 0);

    // Retrieved, the new window takes the stored place.
    w.setGeometry(0, 0, 300, 200);
    ASSERT_TRUE(RetrieveParametricTableFile(Frame(), folder + "/runs.par"));
    QApplication::processEvents();
    TableWindow* back = TableWindowOfKind(ParametricTableKind);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->geometry().topLeft(), placed.topLeft());

    TTableForm* lookup = KeepTableForm(CreateLookupTable(4, 2));
    ASSERT_NE(lookup, nullptr);
    TableWindow* shown = TableWindowOfKind(LookupTableKind);
    ASSERT_NE(shown, nullptr);
    shown->Show();
    QApplication::processEvents();
    const std::vector<uint8_t> lkt = LookupTableBinary(*lookup);
    ByteReader client(lkt.data() + lkt.size() - 8, 8);
    EXPECT_EQ(client.I16(), shown->Grid()->width());
    EXPECT_EQ(client.I16(), shown->Grid()->height());
    EXPECT_GT(shown->Grid()->width(), 0);
}

// A Lookup table typed into: a name in a column of numbers is refused with a message
// that says why; in a column whose Style is String every letter typed is kept.
TEST_F(TableGridUiTest, TypedNamesInLookupColumnsAreToldOffOrKeptWhole) {
    TTableForm* lookup = KeepTableForm(CreateLookupTable(3, 2));
    ASSERT_NE(lookup, nullptr);
    lookup->FindColumn(2)->Format.Kind = FormatString;
    TableWindow* shown = TableWindowOfKind(LookupTableKind);
    ASSERT_NE(shown, nullptr);
    shown->Show();
    QApplication::processEvents();
    platform_.tick += 1000;
    TableWindow& w = *shown;
    auto text = [&](int32_t row, int32_t col) {
        std::string t;
        lookup->GetMyCell(row, col, CellWantsEither, &t);
        return t;
    };

    // As at the desktop: the first key opens the editor, the others go to it; a
    // capital letter comes with Shift pressed before it.
    const auto type = [&](const std::string& keys) {
        QTest::keyPress(w.Grid(), Qt::Key_Shift, Qt::ShiftModifier);
        QTest::keyClick(w.Grid(), keys[0], Qt::ShiftModifier);
        QTest::keyRelease(w.Grid()->Editor(), Qt::Key_Shift);
        QTest::keyClicks(w.Grid()->Editor(), QString::fromStdString(keys.substr(1)));
    };
    Click(w, 1, 1);
    type("Steel");
    ASSERT_TRUE(w.Grid()->EditorOpen());
    EXPECT_EQ(w.Grid()->Editor()->text(), "Steel");
    platform_.shownBoxes.clear();
    QTest::keyClick(w.Grid()->Editor(), Qt::Key_Return);
    EXPECT_TRUE(w.Grid()->EditorOpen());
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_NE(platform_.shownBoxes[0].text.find("'Steel' typed in row 1 column 1 is not a number.  If this column is to "
                                                "contain string data"),
              std::string::npos)
        << platform_.shownBoxes[0].text;
    EXPECT_EQ(text(1, 1), "");
    QTest::keyClick(w.Grid()->Editor(), Qt::Key_Escape);
    EXPECT_FALSE(w.Grid()->EditorOpen());

    for (const auto& [row, name] : std::vector<std::pair<int32_t, std::string>>{{1, "Steel"}, {2, "Copper"}, {3, "Al 6061"}}) {
        Click(w, 2, row);
        type(name);
        EXPECT_EQ(w.Grid()->Editor()->text().toStdString(), name);
        QTest::keyClick(w.Grid()->Editor(), Qt::Key_Return);
        EXPECT_EQ(text(row, 2), name);
    }
    EXPECT_EQ(platform_.shownBoxes.size(), 1u);
}

TEST_F(TableGridUiTest, ClosingHidesAndCtrlCloseDeletes) {
    TableWindow& w = Open(2);
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_NE(TableFormOf(ParametricTableKind), nullptr);
    Frame().RefreshMenus();
    Frame().Action("ParametricTable1")->trigger();
    EXPECT_TRUE(w.isVisible());
    platform_.ctrlDown = true;
    w.close();
    platform_.ctrlDown = false;
    EXPECT_EQ(TableFormOf(ParametricTableKind), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(TableWindowOfKind(ParametricTableKind), nullptr);
}

TEST_F(TableGridUiTest, ANumberWiderThanItsColumnWidensItAndKeepsEveryDigit) {
    TableWindow& w = Open(3);
    TTableForm& t = *TableFormOf(ParametricTableKind);
    VariableAt(MainModule, t.FindColumn(2)->VarIndex)->Format = TNumberFormat{FormatExponential, 9};
    t.SetmyCell(ParametricTableKind, 1, 2, -322.8459268L, 1);
    const std::string text = DataCellLook(t, 1, 2).Text;
    EXPECT_EQ(text, "-3.228459268E+02");
    const int before = w.Model()->Grid().ColWidth(2);
    w.Grid()->viewport()->repaint();
    QApplication::processEvents();
    QFont font(QString::fromStdString(TableFontName(Preferences.ScreenFont)));
    font.setPointSize(TableFontPoints(Preferences.ScreenFontSize));
    const int needed = QFontMetrics(font).horizontalAdvance(QString::fromStdString(text));
    EXPECT_GT(w.Model()->Grid().ColWidth(2), before);
    EXPECT_GE(w.Model()->Grid().ColWidth(2), needed + 8) << "the whole number fits";
    EXPECT_EQ(t.FindColumn(2)->Width, w.Model()->Grid().ColWidth(2)) << "kept with the table";
}

TEST_F(TableGridUiTest, OnlyVisibleCellsArePainted) {
    TableWindow& w = Open(2000);
    w.Grid()->viewport()->repaint();
    const int64_t painted = w.Grid()->CellsPainted();
    EXPECT_GT(painted, 3);
    EXPECT_LT(painted, 3 * 200);
    QTest::keyClick(w.Grid(), Qt::Key_End, Qt::ControlModifier);
    w.Model()->Grid().TopRow = 1990;
    w.Grid()->Refresh();
    w.Grid()->viewport()->repaint();
    EXPECT_LT(w.Grid()->CellsPainted(), 3 * 200);
}

}  // namespace
}  // namespace qel::test
