/*
 * Exercises the two uncertainty dialogs: UncertDlg, where the calculated and measured variables
 * are chosen, and the grid, where each measured variable gets its uncertainty. A test compiles a
 * model in uncertainty mode, picks variables by mouse or with SetMeasuredVariables, edits cells,
 * and reads the results from the variable records and UncertaintySettings. The grid writes to the
 * records while it is being edited, so Cancel has to restore them. In a single run OK carries out
 * the propagation itself, while in table mode it only records the choice and the run range.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "solver/ParametricTable.h"
#include "solver/UncertaintySettings.h"
#include "solver/ui/UncertaintyDlgs.h"
#include "solver/uncertainty/UncertaintyPropagation.h"
#include "support/MemoryParametricTable.h"
#include "support/QtApp.h"
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

using Grid = MeasuredUncertaintiesDlg;

class UncertaintyDlgsTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        test::EnsureQApplication();
        SolvedTextTest::SetUp();
        ResetUncertaintySettings();
    }
    void TearDown() override {
        SetCalculationMode(TCalculationMode::Plain);
        ResetUncertaintySettings();
        SolvedTextTest::TearDown();
    }
    // The command up to its dialog: compiled in uncertainty mode.
    void Compile(const std::string& text) {
        SetCalculationMode(TCalculationMode::Uncertainty);
        Solve(text, TCompileIntent::Uncertainty);
        // A failed ASSERT returns from this helper only; the calling test carries on after it.
        ASSERT_EQ(ErrorCode, 0) << MessageText;
    }
    // Clicks by position without scrolling, so the item has to lie in the visible part of the
    // list.
    static void Click(QListWidget* list, const std::string& text) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().toStdString() == text) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
                return;
            }
        ADD_FAILURE() << "no item " << text;
    }
    static std::string Cell(const Grid& g, int row, int col) { return g.Grid()->item(row, col)->text().toStdString(); }
    static void ClickCell(const Grid& g, int row, int col) {
        QTableWidget* t = g.Grid();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(row, col)).center());
    }
    // Changing the item's text makes the table signal a changed cell, so the dialog's entry check
    // runs without a cell editor being opened.
    static void Type(const Grid& g, int row, int col, const char* text) { g.Grid()->item(row, col)->setText(text); }
};

TEST_F(UncertaintyDlgsTest, ListsSplitTheVariablesAndOkWaitsForAMeasuredOne) {
    Compile("x1 = 1\r\nx2 = 2\r\nY = 2 * x1 + 3 * x2");
    UncertDlg d;
    d.show();
    EXPECT_EQ(d.windowTitle(), "Determine Propagation of Uncertainty");
    EXPECT_FALSE(d.FirstV()->isVisible());
    // Y is the only variable computed from others; x1 and x2 are fixed by constants and so are
    // offered as measured.
    ASSERT_EQ(d.ListBox1()->count(), 1);
    EXPECT_EQ(d.ListBox1()->item(0)->text(), "Y");
    ASSERT_EQ(d.ListBox2()->count(), 2);
    EXPECT_FALSE(d.OK()->isEnabled());
    EXPECT_FALSE(d.SetUncertB()->isEnabled());
    Click(d.ListBox2(), "x1");
    EXPECT_TRUE(d.OK()->isEnabled());
    EXPECT_TRUE(d.SetUncertB()->isEnabled());
    // x1 has no uncertainty yet: OK asks to set it (No) and stays open.
    platform_.answers = {platform::mrNo};
    d.OK()->click();
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text,
              "The uncertainty for each measured variable must be specified.  Do you wish to do that now?");
    EXPECT_TRUE(d.isVisible());
}

TEST_F(UncertaintyDlgsTest, OkPropagatesTheUncertaintiesSetInTheGrid) {
    Compile("x1 = 1\r\nx2 = 2\r\nY = 2 * x1 + 3 * x2");
    UncertDlg d;
    d.show();
    Click(d.ListBox2(), "x1");
    Click(d.ListBox2(), "x2");
    // Set uncertainties: the grid dialog, filled through its cells.
    bool driven = false;
    // Has to be queued before the Set button is clicked, since that click does not return until
    // the modal grid closes. The timer then runs inside the grid's event loop.
    QTimer::singleShot(0, [&driven] {
        auto* g = qobject_cast<MeasuredUncertaintiesDlg*>(QApplication::activeModalWidget());
        if (!g) return;
        driven = true;
        g->Grid()->item(0, Grid::AbsoluteCol)->setText("0.1");
        g->Grid()->item(1, Grid::AbsoluteCol)->setText("0.2");
        g->OK()->click();
        if (g->isVisible()) g->Cancel()->click();
    });
    d.SetUncertB()->click();
    EXPECT_TRUE(driven);
    // An exact comparison: where long double is wider than double, an entry read through a double
    // would fail it.
    EXPECT_EQ(Var("x1")->Uncertainty, 0.1L);
    d.OK()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    // Partials is indexed from 1 in the order of the measured variables, so x1 is at 1 and x2 at
    // 2.
    EXPECT_NEAR(static_cast<double>(UncertaintySettings.Partials[1]), 2, 1E-9);
    EXPECT_NEAR(static_cast<double>(UncertaintySettings.Partials[2]), 3, 1E-9);
    // Root of the summed squares: (2 * 0.1)^2 + (3 * 0.2)^2 = 0.04 + 0.36 = 0.4.
    EXPECT_NEAR(static_cast<double>(Var("Y")->Uncertainty), std::sqrt(0.4), 1E-9);
    EXPECT_EQ(Var("Y")->MeasuredOrder, 0);

    // Opened again, the dialog selects the last choice.
    UncertDlg again;
    // The dialog is never shown here, so the selection must already be in place after
    // construction.
    EXPECT_EQ(again.ListBox2()->selectedItems().size(), 2);
    EXPECT_TRUE(again.OK()->isEnabled());
}

TEST_F(UncertaintyDlgsTest, GridSwitchesBetweenAbsoluteAndRelativeAndKeepsBadEntriesOut) {
    Compile("x = 50\r\nY = x^2");
    SetMeasuredVariables({FindVariable("x")});
    Var("x")->Uncertainty = 0.5L;
    Grid g;
    g.show();
    EXPECT_EQ(g.windowTitle(), "Uncertainties of Measured Variables");
    EXPECT_EQ(Cell(g, 0, Grid::VariableCol), "x");
    EXPECT_EQ(Cell(g, 0, Grid::ValueCol), "50");
    // Only the column in use carries a number. The other stays empty, which is how the grid shows
    // whether the uncertainty is absolute or relative.
    EXPECT_EQ(Cell(g, 0, Grid::RelativeCol), "");
    EXPECT_EQ(g.Grid()->currentColumn(), Grid::AbsoluteCol);
    // A click on the relative column: 0.5 of 50 is 0.01; back again gives 0.5.
    ClickCell(g, 0, Grid::RelativeCol);
    EXPECT_EQ(Var("x")->UncertaintyRelative, 1);
    EXPECT_NEAR(static_cast<double>(Var("x")->Uncertainty), 0.01, 1E-15);
    EXPECT_EQ(Cell(g, 0, Grid::AbsoluteCol), "");
    ClickCell(g, 0, Grid::AbsoluteCol);
    EXPECT_EQ(Var("x")->UncertaintyRelative, 0);
    EXPECT_NEAR(static_cast<double>(Var("x")->Uncertainty), 0.5, 1E-15);
    // An empty entry keeps the old value; a bad one beeps and holds the cell.
    Type(g, 0, Grid::AbsoluteCol, "");
    EXPECT_NEAR(static_cast<double>(Var("x")->Uncertainty), 0.5, 1E-15);
    const std::size_t beeps = platform_.beeps.size();
    Type(g, 0, Grid::AbsoluteCol, "0.2x");
    EXPECT_GT(platform_.beeps.size(), beeps);
    EXPECT_NEAR(static_cast<double>(Var("x")->Uncertainty), 0.5, 1E-15);
    // While the bad entry stands, even a move made by code must spring back to its cell. The valid
    // entry below, blanks around it allowed, releases the hold, and the units can then be typed.
    g.Grid()->setCurrentCell(0, Grid::UnitsCol);
    EXPECT_EQ(g.Grid()->currentColumn(), Grid::AbsoluteCol);
    Type(g, 0, Grid::AbsoluteCol, " 0.25 ");
    EXPECT_EQ(Var("x")->Uncertainty, 0.25L);
    Type(g, 0, Grid::UnitsCol, "kg");
    EXPECT_EQ(Var("x")->Units, "kg");
    // Cancel puts back what the variable had when the grid opened.
    g.Cancel()->click();
    // Both the 0.25 typed above and the switches between the columns are undone.
    EXPECT_EQ(Var("x")->Uncertainty, 0.5L);
    EXPECT_EQ(Var("x")->UncertaintyRelative, 0);
}

TEST_F(UncertaintyDlgsTest, GridOkStaysOpenWhileAnUncertaintyIsUnspecified) {
    Compile("a = 1\r\nb = 2\r\nY = a + b");
    SetMeasuredVariables({FindVariable("a"), FindVariable("b")});
    Var("a")->Uncertainty = 0.1L;
    Grid g;
    g.show();
    EXPECT_EQ(Cell(g, 1, Grid::AbsoluteCol), "unspecified");
    g.OK()->click();
    EXPECT_TRUE(g.isVisible());
    // The refused OK also moves to the row that still needs a value, here b in row 1.
    EXPECT_EQ(g.Grid()->currentRow(), 1);
    Type(g, 1, Grid::AbsoluteCol, "0.3");
    g.OK()->click();
    EXPECT_EQ(g.result(), QDialog::Accepted);
}

TEST_F(UncertaintyDlgsTest, TableModeListsTheColumnsAndTakesTheRunRange) {
    SetCalculationMode(TCalculationMode::UncertaintyTable);
    // Compiled without solving and not through Compile: one equation in three variables has no
    // solution until the table supplies a and b.
    editor_.SetText("Y = a * b");
    ClearErrorState();
    CompileEquations(editor_.Text(), TCompileOptions{.Intent = TCompileIntent::CompileOnly});
    test::MemoryParametricTable table;
    table.Use({FindVariable("a"), FindVariable("b"), FindVariable("Y")}, 3, 2);
    // Both uncertainties are given beforehand, so that OK does not stop to ask for them.
    Var("a")->Uncertainty = Var("b")->Uncertainty = 0.1L;
    UncertDlg d;
    d.show();
    EXPECT_TRUE(d.FirstV()->isVisible());
    ASSERT_EQ(d.ListBox1()->count(), 1);
    EXPECT_EQ(d.ListBox1()->item(0)->text(), "Y");
    ASSERT_EQ(d.ListBox2()->count(), 2);
    Click(d.ListBox2(), "a");
    Click(d.ListBox2(), "b");
    // Text that is no number is refused, whereas the numbers out of range further down are
    // corrected.
    d.FirstV()->setText("x");
    d.OK()->click();
    EXPECT_TRUE(d.isVisible());
    // A first run below 1 is raised to 1, a last run beyond the table cut to it.
    d.FirstV()->setText("0");
    d.LastV()->setText("9999");
    d.OK()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(FirstRun, 1);
    EXPECT_EQ(LastRun, 3);
    EXPECT_EQ(UncertaintySettings.NumMeasured, 2);
    EXPECT_EQ(table.uncertainty.size(), 0u);  // the table command runs the runs
}

}  // namespace
}  // namespace qel
