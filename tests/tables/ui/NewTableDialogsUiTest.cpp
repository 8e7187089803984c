// The Tables menu's New Parametric Table and New Lookup Table driven through their
// real dialogs offscreen: the lists, Add, Remove, double clicks and drags, the entries
// refused with the error sound, and the tables made on OK.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/model/TableWindows.h"
#include "shell/ui/MainFrame.h"
#include "support/DesktopUiTest.h"
#include "tables/TableForm.h"
#include "tables/ui/NewLookupDlg.h"
#include "tables/ui/NewTableDlg.h"
#include "windows/ui/EquationForm.h"

namespace qel::test {
namespace {

class NewTableDialogsUiTest : public DesktopUiTest {
protected:
    template <class Dialog>
    bool Trigger(const char* item, std::function<void(Dialog*)> drive) {
        Frame().RefreshMenus();
        EXPECT_TRUE(Frame().Action(item)->isEnabled()) << item;
        return TriggerDialog<Dialog>(item, std::move(drive));
    }
    static QListWidgetItem* Item(QListWidget* list, const char* name) {
        const QList<QListWidgetItem*> items = list->findItems(QString::fromLatin1(name), Qt::MatchExactly);
        return items.isEmpty() ? nullptr : items.front();
    }
    static QStringList Names(QListWidget* list) {
        QStringList names;
        for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
        return names;
    }
    static void Click(QListWidget* list, const char* name) {
        QListWidgetItem* item = Item(list, name);
        ASSERT_NE(item, nullptr) << name;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    static void Mouse(QWidget* to, QEvent::Type type, QPoint at, QPoint global, Qt::MouseButtons held) {
        QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(to, &event);
    }
    // A press on an entry of from, a move with the button down and the release over a
    // point of onto (the events go to from, which holds the mouse).
    static void Drag(QListWidget* from, const char* name, QListWidget* onto, QPoint target) {
        QListWidgetItem* item = Item(from, name);
        ASSERT_NE(item, nullptr) << name;
        QWidget* view = from->viewport();
        const QPoint start = from->visualItemRect(item).center();
        Mouse(view, QEvent::MouseButtonPress, start, view->mapToGlobal(start), Qt::LeftButton);
        Mouse(view, QEvent::MouseMove, start + QPoint(0, 8), view->mapToGlobal(start + QPoint(0, 8)), Qt::LeftButton);
        const QPoint global = onto->viewport()->mapToGlobal(target);
        Mouse(view, QEvent::MouseButtonRelease, view->mapFromGlobal(global), global, Qt::NoButton);
    }
    void Check(const std::string& text) {
        Frame().Equations()->Model().SetText(text);
        Frame().Action("CheckFormat1")->trigger();
        ASSERT_EQ(ErrorCode, 0) << MessageText;
        platform_.shownBoxes.clear();
    }
};

TEST_F(NewTableDialogsUiTest, TheTablesMenuFollowsTheTables) {
    Frame().RefreshMenus();
    for (const char* name : {"NewParametricTable1", "NewTableButton1", "NewLookupTable1", "OpenLookupTable1",
                             "RetrieveParametricTable1"})
        EXPECT_TRUE(Frame().Action(name)->isEnabled()) << name;
    for (const char* name : {"StoreParametricTable1", "InsertDeleteVars1", "SaveLookupTable1"})
        EXPECT_FALSE(Frame().Action(name)->isEnabled()) << name;
}

TEST_F(NewTableDialogsUiTest, NewParametricTableMovesVariablesAndMakesTheTable) {
    Check("T = 300\r\nP = T / 3\r\nh = P + T\r\nq = h * 2\r\n");
    const bool driven = Trigger<NewTableDlg>("NewParametricTable1", [&](NewTableDlg* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("New Parametric Table"));
        EXPECT_EQ(d->Runs()->text(), QStringLiteral("10"));
        EXPECT_TRUE(d->Runs()->isVisible());
        QStringList offered = Names(d->VarList());
        offered.sort();
        EXPECT_EQ(offered, (QStringList{"P", "T", "h", "q"}));
        EXPECT_FALSE(d->OKBtn()->isEnabled());
        EXPECT_FALSE(d->IncludeBtn()->isEnabled());
        EXPECT_EQ(d->IncludeBtn()->toolTip(), QStringLiteral("Include variable in table"));
        // A double click adds; a click and Add adds; a drag onto the table list adds.
        QTest::mouseDClick(d->VarList()->viewport(), Qt::LeftButton, {},
                           d->VarList()->visualItemRect(Item(d->VarList(), "P")).center());
        EXPECT_EQ(Names(d->TableList()), (QStringList{"P"}));
        Click(d->VarList(), "T");
        EXPECT_TRUE(d->IncludeBtn()->isEnabled());
        d->IncludeBtn()->click();
        Drag(d->VarList(), "q", d->TableList(), QPoint(5, 5));
        EXPECT_EQ(Names(d->TableList()), (QStringList{"P", "T", "q"}));
        EXPECT_EQ(Names(d->VarList()), (QStringList{"h"}));
        // A drag within the table list moves the entry to the row under the drop.
        Click(d->TableList(), "q");
        Drag(d->TableList(), "q", d->TableList(), QPoint(5, 1));
        EXPECT_EQ(Names(d->TableList()), (QStringList{"q", "P", "T"}));
        // A click on the selected entry unselects it; a double click removes its entry.
        Click(d->TableList(), "q");
        EXPECT_FALSE(Item(d->TableList(), "q")->isSelected());
        QTest::mouseDClick(d->TableList()->viewport(), Qt::LeftButton, {},
                           d->TableList()->visualItemRect(Item(d->TableList(), "T")).center());
        EXPECT_EQ(Names(d->TableList()), (QStringList{"q", "P"}));
        EXPECT_TRUE(d->OKBtn()->isEnabled());
        const std::size_t beeps = platform_.beeps.size();
        d->Runs()->setText(QStringLiteral("0"));
        d->OKBtn()->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(platform_.beeps.size(), beeps + 1);
        d->Runs()->setText(QStringLiteral("6"));
        d->OKBtn()->click();
        EXPECT_FALSE(d->isVisible());
    });
    ASSERT_TRUE(driven);
    TTableForm* table = TableFormOf(ParametricTableKind);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(TableRows[ParametricTableKind], 6);
    EXPECT_EQ(table->ColumnName(1), "q");
    EXPECT_EQ(table->ColumnName(2), "P");
    Frame().RefreshMenus();
    EXPECT_TRUE(Frame().Action("StoreParametricTable1")->isEnabled());
    EXPECT_TRUE(Frame().Action("InsertDeleteVars1")->isEnabled());

    // Insert/Delete Vars lists the columns and hides the runs.
    const bool changed = Trigger<NewTableDlg>("InsertDeleteVars1", [&](NewTableDlg* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Insert/Delete Variables"));
        EXPECT_FALSE(d->Runs()->isVisible());
        EXPECT_FALSE(d->RunsLabel()->isVisible());
        EXPECT_EQ(Names(d->TableList()), (QStringList{"q", "P"}));
        Drag(d->TableList(), "q", d->VarList(), QPoint(5, 5));
        EXPECT_EQ(Names(d->TableList()), (QStringList{"P"}));
        d->OKBtn()->click();
    });
    ASSERT_TRUE(changed);
    EXPECT_EQ(TableCols[ParametricTableKind], 1);
    EXPECT_EQ(table->ColumnName(1), "P");
}

// A real double click (press, release, press with the double click, release, as the
// window system sends them) on an entry of the scrolled variable list adds that one
// entry; a removed one goes back to its place in the variable list.
TEST_F(NewTableDialogsUiTest, ADoubleClickInTheScrolledListAddsTheEntryClicked) {
    std::string text;
    for (int i = 1; i <= 40; ++i) text += "v" + std::string(i < 10 ? "0" : "") + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
    Check(text);
    const bool driven = Trigger<NewTableDlg>("NewParametricTable1", [&](NewTableDlg* d) {
        QListWidget* vars = d->VarList();
        QWindow* window = d->windowHandle();
        ASSERT_NE(window, nullptr);
        const auto doubleClick = [&](QListWidget* list, QListWidgetItem* item, int dy) {
            const QPoint at = list->visualItemRect(item).center() + QPoint(0, dy);
            QTest::mouseDClick(window, Qt::LeftButton, {}, window->mapFromGlobal(list->viewport()->mapToGlobal(at)));
        };
        ASSERT_GT(vars->verticalScrollBar()->maximum(), 0) << "the list must scroll";
        vars->verticalScrollBar()->setValue(vars->verticalScrollBar()->maximum() / 2);
        QApplication::processEvents();
        // An entry in the middle of the scrolled list, then one cut by the list's
        // bottom edge, which the first click scrolls into view.
        QListWidgetItem* middle = vars->itemAt(QPoint(5, vars->viewport()->height() / 2));
        ASSERT_NE(middle, nullptr);
        const QString first = middle->text();
        const QString top = vars->itemAt(QPoint(5, 2))->text();
        doubleClick(vars, middle, 0);
        EXPECT_EQ(Names(d->TableList()), QStringList{first});
        // The list stays where it was scrolled to.
        ASSERT_NE(vars->itemAt(QPoint(5, 2)), nullptr);
        EXPECT_EQ(vars->itemAt(QPoint(5, 2))->text(), top);
        QListWidgetItem* cut = vars->itemAt(QPoint(5, vars->viewport()->height() - 2));
        ASSERT_NE(cut, nullptr);
        ASSERT_GT(vars->visualItemRect(cut).bottom(), vars->viewport()->height() - 1) << "not cut by the edge";
        const QString second = cut->text();
        doubleClick(vars, cut, vars->viewport()->height() - 2 - vars->visualItemRect(cut).center().y());
        EXPECT_EQ(Names(d->TableList()), (QStringList{first, second}));
        EXPECT_EQ(vars->count(), 38);
        EXPECT_TRUE(vars->selectedItems().isEmpty());
        // Double clicked in the table list, the first goes back between its neighbours.
        doubleClick(d->TableList(), Item(d->TableList(), first.toLatin1().constData()), 0);
        EXPECT_EQ(Names(d->TableList()), QStringList{second});
        QStringList expected;
        for (int i = 1; i <= 40; ++i) {
            const QString name = QStringLiteral("v%1").arg(i, 2, 10, QLatin1Char('0'));
            if (name != second) expected << name;
        }
        EXPECT_EQ(Names(vars), expected);
    });
    ASSERT_TRUE(driven);
}

TEST_F(NewTableDialogsUiTest, NewLookupTableRefusesSizesOutOfRange) {
    const bool driven = Trigger<NewLookupDlg>("NewLookupTable1", [&](NewLookupDlg* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("New Lookup Table"));
        EXPECT_EQ(d->Columns()->text(), QStringLiteral("2"));
        EXPECT_EQ(d->Rows()->text(), QStringLiteral("24"));
        struct Case {
            const char* columns;
            const char* rows;
            QLineEdit* refused;
        } cases[] = {{"501", "24", d->Columns()}, {"0", "24", d->Columns()}, {"x", "24", d->Columns()},
                     {"3", "0", d->Rows()},       {"3", "2.5", d->Rows()}};
        for (const Case& c : cases) {
            const std::size_t beeps = platform_.beeps.size();
            LastBeepTick = 0;
            d->Columns()->setText(QString::fromLatin1(c.columns));
            d->Rows()->setText(QString::fromLatin1(c.rows));
            d->OKBtn()->click();
            EXPECT_TRUE(d->isVisible()) << c.columns << " " << c.rows;
            EXPECT_EQ(platform_.beeps.size(), beeps + 1) << c.columns << " " << c.rows;
            EXPECT_EQ(c.refused->selectedText(), c.refused->text()) << c.columns << " " << c.rows;
        }
        EXPECT_EQ(TableFormOf(LookupTableKind), nullptr);
        d->Columns()->setText(QStringLiteral("500"));
        d->Rows()->setText(QStringLiteral("5"));
        d->OKBtn()->click();
        EXPECT_FALSE(d->isVisible());
    });
    ASSERT_TRUE(driven);
    EXPECT_EQ(TableRows[LookupTableKind], 5);
    EXPECT_EQ(TableCols[LookupTableKind], 500);
    EXPECT_EQ(TableFormOf(LookupTableKind)->ColumnName(500), "Column500");
    Frame().RefreshMenus();
    EXPECT_TRUE(Frame().Action("SaveLookupTable1")->isEnabled());
    // Another New Lookup Table asks first; Cancel keeps the table.
    platform_.answers = {platform::mrCancel};
    Frame().Action("NewLookupTable1")->trigger();
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "Delete existing Lookup table?");
    EXPECT_EQ(TableCols[LookupTableKind], 500);
}

}  // namespace
}  // namespace qel::test
