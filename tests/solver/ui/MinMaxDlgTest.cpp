/*
 * Drives MinMaxDlg by mouse clicks and field texts and checks what it offers, what it refuses and
 * what an accepted OK writes to MinMaxSettings and the run range. Most tests go through Open,
 * which compiles a model in Min/Max mode, lets a stub cancel the dispatcher's own dialog, and then
 * shows a dialog that the test holds. One test instead installs the real dialog and drives it from
 * a timer while Solve is blocked in it, and another builds the table form over an in-memory
 * parametric table. Message boxes are answered from a script in platform_, and refusals show up
 * there as boxes or beeps.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "solver/CalculationGlobals.h"
#include "solver/MinMaxSettings.h"
#include "solver/ParametricTable.h"
#include "solver/SolveDispatcher.h"
#include "solver/minmax/MinMaxSetup.h"
#include "solver/minmax/Optimiser.h"
#include "solver/ui/MinMaxDlg.h"
#include "support/MemoryParametricTable.h"
#include "support/QtApp.h"
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

// Stands in for the dialog in the dispatcher: the solve gets as far as asking for the user's
// choice and stops there, with the model prepared but no optimisation run.
int32_t CancelDialog() { return platform::mrCancel; }

// The Variable Information dialog as the Bounds button reaches it: gives x and y
// the bounds the test wants.
bool SetBounds() {
    for (const char* name : {"x", "y"}) {
        TVariableRecord* v = VariableAt(MainModule, FindVariable(name));
        v->Lower = -5;
        v->Upper = 5;
    }
    return true;
}

class MinMaxDlgTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        test::EnsureQApplication();
        SolvedTextTest::SetUp();
        ResetMinMaxSettings();
        ResetCalculationGlobals();
    }
    void TearDown() override {
        dialog_.reset();
        // An accepted OK leaves the mode at MinMax, which would carry over into the next test.
        SetCalculationMode(TCalculationMode::Plain);
        ResetMinMaxSettings();
        SolvedTextTest::TearDown();
    }
    // Min/Max up to its dialog: compiled, degrees of freedom counted, structure
    // analysed; then the dialog as the dispatcher would show it.
    MinMaxDlg& Open(const std::string& text) {
        // The mode has to be set before Solve, since it is what leads the dispatcher to the hook
        // set on the next line.
        SetCalculationMode(TCalculationMode::MinMax);
        SolveDispatchHooks.MinMaxDlg = CancelDialog;
        Solve(text, TCompileIntent::MinMax);
        // Clears whatever the cancelled solve left in the error state, so that the dialog starts
        // without it.
        ClearErrorState();
        dialog_ = std::make_unique<MinMaxDlg>(false);
        dialog_->show();
        return *dialog_;
    }
    static std::vector<std::string> Items(const QListWidget* list) {
        std::vector<std::string> items;
        for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
        return items;
    }
    static std::vector<std::string> Selected(const QListWidget* list) {
        std::vector<std::string> items;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected()) items.push_back(list->item(i)->text().toStdString());
        return items;
    }
    // Sends a true mouse click, so the dialog's own selection rules run as they would for a user.
    // A name that is not in the list fails the test rather than passing unnoticed.
    static void Click(QListWidget* list, const std::string& text) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().toStdString() == text) {
                // The click goes to a position in the viewport, so a row that is scrolled out of
                // view would be missed.
                list->scrollToItem(list->item(i));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
                return;
            }
        ADD_FAILURE() << "no item " << text;
    }
    std::unique_ptr<MinMaxDlg> dialog_;
};

TEST_F(MinMaxDlgTest, OneDegreeOfFreedomShowsTheOneVariableMethodsAndTheSettings) {
    // Set before Open, because the dialog takes its state from the settings: Method 1 must check
    // the first algorithm and Maximize the second direction. The tolerance and the call limit are
    // left as the reset made them.
    MinMaxSettings.Method = 1;
    MinMaxSettings.Maximize = 1;
    MinMaxDlg& d = Open("f = (x - 2)^2 + 1");
    EXPECT_EQ(d.windowTitle(), "Find Minimum or Maximum");
    EXPECT_EQ(d.Algorithm1()->text(), "Golden Section search");
    EXPECT_EQ(d.Algorithm2()->text(), "Quadratic approximations");
    EXPECT_EQ(d.Label2()->text(), "independent variable");
    EXPECT_EQ(d.Select()->text(), "Select 1");
    EXPECT_EQ(d.TolV()->text(), "1.000E-04");
    EXPECT_EQ(d.MaxItV()->text(), "400");
    EXPECT_TRUE(d.Algorithm1()->isChecked());
    EXPECT_TRUE(d.MaximizeB()->isChecked());
    EXPECT_FALSE(d.FirstV()->isVisible());
    EXPECT_FALSE(d.Update()->isVisible());
    EXPECT_EQ(Items(d.ListBox1()), (std::vector<std::string>{"f", "x"}));
    EXPECT_EQ(Items(d.ListBox2()), Items(d.ListBox1()));
}

TEST_F(MinMaxDlgTest, SelectionKeepsToTheDegreesOfFreedomAndAwayFromTheObjective) {
    // Four variables and one equation leave 4 - 1 = 3 degrees of freedom, which is the number in
    // "Select 3" and selects the methods for several variables.
    MinMaxDlg& d = Open("f = (x - 1)^2 + (y - 2)^2 + z^2");
    EXPECT_EQ(d.Algorithm1()->text(), "Direct search method");
    EXPECT_EQ(d.Algorithm2()->text(), "Variable metric method");
    EXPECT_EQ(d.Select()->text(), "Select 3");
    Click(d.ListBox1(), "f");
    Click(d.ListBox2(), "x");
    Click(d.ListBox2(), "y");
    Click(d.ListBox2(), "z");
    EXPECT_EQ(Selected(d.ListBox2()), (std::vector<std::string>{"x", "y", "z"}));
    // The objective as an independent variable beeps and is undone.
    const std::size_t beeps = platform_.beeps.size();
    Click(d.ListBox2(), "f");
    EXPECT_EQ(Selected(d.ListBox2()), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_GT(platform_.beeps.size(), beeps);
    EXPECT_EQ(MinMaxSettings.NumIndependent, 3);
}

TEST_F(MinMaxDlgTest, AThirdChoiceWithTwoDegreesOfFreedomDropsTheEarliestOther) {
    // The second equation takes one degree of freedom away: 4 variables - 2 equations = 2.
    // Clicking x, y and z in turn therefore pushes out x, the earliest choice.
    MinMaxDlg& d = Open("f = (x - 1)^2 + (y - 2)^2 + z^2\r\nz = x * y");
    EXPECT_EQ(d.Select()->text(), "Select 2");
    Click(d.ListBox1(), "f");
    Click(d.ListBox2(), "x");
    Click(d.ListBox2(), "y");
    Click(d.ListBox2(), "z");
    EXPECT_EQ(Selected(d.ListBox2()), (std::vector<std::string>{"y", "z"}));
    // Choosing an independent variable as the objective takes it off the other list.
    Click(d.ListBox1(), "z");
    EXPECT_EQ(Selected(d.ListBox2()), (std::vector<std::string>{"y"}));
}

TEST_F(MinMaxDlgTest, OkRefusesTooFewVariablesBadNumbersAndMissingBoundsThenAccepts) {
    MinMaxDlg& d = Open("f = (x - 1)^2 + (y - 2)^2");
    Click(d.ListBox1(), "f");
    Click(d.ListBox2(), "x");
    platform_.shownBoxes.clear();
    d.OKBtn()->click();
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "Select 2 independent variables");
    // Rejected is also what QDialog reports before it has been closed, so only the visibility
    // check below shows that OK was refused.
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(d.isVisible());

    Click(d.ListBox2(), "y");
    d.MaxItV()->setText("many");
    platform_.shownBoxes.clear();
    d.OKBtn()->click();
    EXPECT_TRUE(platform_.shownBoxes.empty());  // a beep, no message
    EXPECT_TRUE(d.isVisible());
    // The refused entry is left selected, so typing replaces it at once.
    EXPECT_EQ(d.MaxItV()->selectedText(), "many");

    // 40000 calls fit: the limit is not cut to 16 bits.
    d.MaxItV()->setText("40000");
    d.TolV()->setText("1E-6");
    platform_.answers = {platform::mrNo};
    d.OKBtn()->click();
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, LoadMessageText(MsgSetIndependentBounds));
    EXPECT_TRUE(d.isVisible());
    // The mode set in Open is no longer in force, and a refused OK must not bring it back. It
    // becomes MinMax again with the OK that is accepted.
    EXPECT_EQ(CalculationMode(), TCalculationMode::Plain);

    // Yes opens the bounds; the next OK passes and moves the guess inside.
    VariableInfoDialog = SetBounds;
    platform_.answers = {platform::mrYes};
    d.OKBtn()->click();
    EXPECT_TRUE(d.isVisible());
    Var("x")->Guess = 9;  // outside the bounds now set
    d.OKBtn()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(CalculationMode(), TCalculationMode::MinMax);
    EXPECT_EQ(MinMaxSettings.MaxIterations, 40000);
    EXPECT_EQ(MinMaxSettings.Tolerance, 1E-6L);
    EXPECT_EQ(MinMaxSettings.ObjectiveVar, FindVariable("f"));
    EXPECT_EQ(MinMaxSettings.NumIndependent, 2);
    EXPECT_EQ(MinMaxSettings.Independent[0], FindVariable("x"));
    EXPECT_EQ(MinMaxSettings.Independent[1], FindVariable("y"));
    // The guess of 9 lies outside -5 to 5 and ends at 0, not at the nearer bound 5.
    EXPECT_EQ(Var("x")->Guess, 0);
}

TEST_F(MinMaxDlgTest, MinMaxThroughTheDialogFindsTheOptimum) {
    // Open is not used here, as it would put the cancelling stub in the hook. Solve itself brings
    // up the dialog and returns after it has closed.
    InstallQtMinMaxDialog();
    VariableInfoDialog = [] {
        TVariableRecord* x = VariableAt(MainModule, FindVariable("x"));
        x->Lower = -3;
        x->Upper = 5;
        return true;
    };
    // The modal dialog, driven through its widgets once it is up: f to minimise by
    // x, its bounds set with the Bounds button, golden section, OK.
    bool driven = false;
    // Queued before Solve, because Solve blocks in the modal dialog. The dialog's event loop then
    // fires the timer. If some other window is modal, or none, driven stays false and the test
    // fails.
    QTimer::singleShot(0, [&driven] {
        auto* d = qobject_cast<MinMaxDlg*>(QApplication::activeModalWidget());
        if (!d) return;
        driven = true;
        for (QListWidget* list : {d->ListBox1(), d->ListBox2()})
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text() == (list == d->ListBox1() ? "f" : "x"))
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
        d->BoundsB()->click();
        d->Algorithm1()->setChecked(true);
        d->OKBtn()->click();
        if (d->isVisible()) d->CancelBtn()->click();  // never left hanging
    });
    SetCalculationMode(TCalculationMode::MinMax);
    Solve("f = (x - 2)^2 + 1", TCompileIntent::MinMax);
    EXPECT_TRUE(driven);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(MinMaxSettings.Method, 1);
    // Near the minimum f changes with the square of the error in x: an x that is off by 1E-3 moves
    // f by 1E-6, which is why the two tolerances differ.
    EXPECT_NEAR(static_cast<double>(ValueOf("x")), 2, 1E-3);
    EXPECT_NEAR(static_cast<double>(ValueOf("f")), 1, 1E-6);
}

TEST_F(MinMaxDlgTest, TableModeOffersTheCalculatedColumnsAndChecksTheRunRange) {
    // Open is wanted here for the compiled model alone. Its single-run dialog is dropped before
    // the table comes in.
    Open("f = (x - 1)^2 + (y - 2)^2");
    dialog_.reset();
    test::MemoryParametricTable table;
    table.Use({FindVariable("x"), FindVariable("y"), FindVariable("f")}, 2, 1);
    // Counts again with the table in place: three variables, less one equation, less the x that
    // the table supplies, leave 1. For the same reason x is absent from the lists below.
    ASSERT_TRUE(PrepareMinMax(1));
    EXPECT_EQ(DegreesOfFreedom, 1);  // x comes from the table
    MinMaxDlg d(true);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Minimize or Maximize Table");
    EXPECT_TRUE(d.FirstV()->isVisible());
    EXPECT_TRUE(d.Update()->isVisible());
    EXPECT_EQ(d.FirstV()->text(), "1");
    EXPECT_EQ(d.LastV()->text(), "2");
    EXPECT_EQ(Items(d.ListBox1()), (std::vector<std::string>{"f", "y"}));
    Click(d.ListBox1(), "f");
    Click(d.ListBox2(), "y");
    // With bounds on y already set, the run range is the one thing left for OK to refuse.
    Var("y")->Lower = 0;
    Var("y")->Upper = 4;
    // One value below the first run, one past the table's 2 runs and one that is no number. The
    // refused text must end up selected.
    for (const char* first : {"0", "3", "one"}) {
        d.FirstV()->setText(first);
        d.OKBtn()->click();
        EXPECT_TRUE(d.isVisible()) << first;
        EXPECT_EQ(d.FirstV()->selectedText(), first);
    }
    d.FirstV()->setText("2");
    d.LastV()->setText("1");
    d.OKBtn()->click();
    EXPECT_TRUE(d.isVisible());
    // A last run that is too large is cut to 2 rather than refused, unlike a first run that is too
    // large.
    d.LastV()->setText("9");
    d.Update()->setChecked(false);
    d.OKBtn()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(FirstRun, 2);
    EXPECT_EQ(LastRun, 2);  // lowered to the table's runs
    EXPECT_EQ(SolveTableOptions.UpdateGuesses, 0);
    EXPECT_EQ(MinMaxSettings.Independent[0], FindVariable("y"));
}

}  // namespace
}  // namespace qel
