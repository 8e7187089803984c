// The Calculate menu's table and optimisation commands driven through the real
// widgets of the main window and of their dialogs, offscreen, on the real Parametric
// table: Solve Table, Min/Max Table, Uncertainty Propagation and its table form.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/text/TextNumbers.h"
#include "diagram/model/DiagramModel.h"
#include "shell/MainFrameState.h"
#include "shell/ui/DesktopSession.h"
#include "shell/ui/MainFrame.h"
#include "solver/UncertaintySettings.h"
#include "solver/minmax/MinMaxSetup.h"
#include "solver/ui/MinMaxDlg.h"
#include "solver/ui/UncertaintyDlgs.h"
#include "support/DesktopUiTest.h"
#include "support/ParametricTableFixture.h"
#include "support/QtApp.h"
#include "tables/TableForm.h"
#include "tables/ui/SolveTableDlg.h"
#include "tables/ui/TableGridWidget.h"
#include "tables/ui/TableWindow.h"
#include "windows/ui/EquationForm.h"
#include "windows/ResidualsReport.h"
#include "windows/ui/ResidualForm.h"
#include "windows/ui/SolutionForm.h"

namespace qel::test {
namespace {

class TableCommandsUiTest : public DesktopUiTest {
protected:
    void TearDown() override {
        table_.reset();
        diagram::Diagram().Reset();
        Preferences.ShowWarnings = 1;
        SolveTableOptions = TSolveTableOptions{};
        DesktopUiTest::TearDown();
    }
    TVariableRecord* Var(const std::string& name) { return VariableAt(MainModule, FindVariable(name)); }

    // The Equations text, checked for its variables, and a Parametric table of runs
    // whose columns are the named variables; entered[c] holds column c's inputs.
    void Open(const std::string& text, const std::vector<std::string>& columns, int32_t runs,
              const std::vector<std::vector<Extended>>& entered) {
        Frame().Equations()->Model().SetText(text);
        Frame().Action("CheckFormat1")->trigger();
        ASSERT_EQ(ErrorCode, 0) << MessageText;
        platform_.shownBoxes.clear();
        table_ = test::MakeParametricTable(columns, runs);
        ASSERT_NE(table_, nullptr);
        for (std::size_t c = 0; c < entered.size(); ++c)
            for (std::size_t r = 0; r < entered[c].size(); ++r)
                table_->SetmyCell(ParametricTableKind, static_cast<int32_t>(r) + 1, static_cast<int32_t>(c) + 1,
                                  entered[c][r], 1);
        FirstRun = 1;
        LastRun = runs;
    }
    Extended Cell(int32_t run, int32_t column) { return table_->GetMyCell(run, column, CellWantsNumber); }
    // The table's window in the main window, as a table made by the Tables menu has.
    TableWindow* WindowOfTable() {
        if (!TableWindowOfKind(ParametricTableKind)) new TableWindow(*table_, Frame().Area());
        return TableWindowOfKind(ParametricTableKind);
    }
    // The Parametric table's window closed, the Equations window in front.
    void CloseTableWindow() {
        WindowOfTable()->Hide();
        Frame().ShowEquations();
    }
    // The table's window came up in front.
    void ExpectTableWindowInFront() {
        TableWindow* w = TableWindowOfKind(ParametricTableKind);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->isHidden());
        EXPECT_EQ(Frame().Area()->activeSubWindow(), w);
    }
    // The main diagram window shown with one input item giving variable name its value.
    void ShowDiagramInput(const char* name, const char* value) {
        const int32_t v = FindOrAddVariable(name);
        diagram::TDiagramModel& d = diagram::Diagram();
        d.Reset();
        diagram::TDiagramTextItem input;
        input.Kind = diagram::ItemInput;
        input.VarIndex = static_cast<int16_t>(v);
        // As the diagram's editor leaves an input: the text shown and its value.
        input.Text = value;
        bool read = false;
        input.Value = ParseValueText(value, read);
        ASSERT_TRUE(read) << value;
        input.Bounds = {20, 20, diagram::NotMeasured, diagram::NotMeasured};
        d.TextItems = {input};
        Frame().RefreshMenus();
        Frame().Action("DiagramWindow1")->trigger();
        ASSERT_TRUE(WindowOfKind(wkDiagram) && WindowOfKind(wkDiagram)->Shown());
    }

    template <class Dialog>
    bool Trigger(const char* item, std::function<void(Dialog*)> drive) {
        return TriggerDialog<Dialog>(item, std::move(drive));
    }
    static void Choose(QListWidget* list, const std::vector<std::string>& names) {
        for (int i = 0; i < list->count(); ++i)
            for (const std::string& name : names)
                if (list->item(i)->text() == QString::fromStdString(name))
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
    }

    std::unique_ptr<TTableForm> table_;
};

TEST_F(TableCommandsUiTest, TheTableCommandsFollowTheParametricTable) {
    Frame().RefreshCalculateMenu();
    for (const char* name : {"SolveTable1", "MinMaxTable1", "UncertaintyPropagationTable1", "SolveTableButton1"})
        EXPECT_FALSE(Frame().Action(name)->isEnabled()) << name;
    for (const char* name : {"MinMax1", "UncertaintyPropagation1", "MinMaxButton1"})
        EXPECT_TRUE(Frame().Action(name)->isEnabled()) << name;
    // Reached another way (a macro), the command says what it needs.
    EXPECT_TRUE(SolveTableCommand(Frame(), Frame().Equations()->Model()));
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "A Parametric table must exist to use this command.");

    Open("x = 2*y", {"y", "x"}, 2, {{1, 2}});
    Frame().RefreshCalculateMenu();
    for (const char* name : {"SolveTable1", "MinMaxTable1", "UncertaintyPropagationTable1", "SolveTableButton1"})
        EXPECT_TRUE(Frame().Action(name)->isEnabled()) << name;
    EXPECT_EQ(Frame().Action("SolveTable1")->shortcut(), QKeySequence(Qt::Key_F3));
}

TEST_F(TableCommandsUiTest, SolveTableRefusesABadRunRangeAndSolvesTheRunsItIsGiven) {
    Open("x^2 = y", {"y", "x"}, 3, {{1, 4, 9}});
    const std::size_t beeps = platform_.beeps.size();
    bool stayedOpen = false;
    const bool driven = Trigger<SolveTableDlg>("SolveTable1", [&](SolveTableDlg* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Solve Table"));
        EXPECT_EQ(d->FirstV()->text(), QStringLiteral("1"));
        EXPECT_EQ(d->LastV()->text(), QStringLiteral("3"));
        EXPECT_FALSE(d->UseDiagramW()->isEnabled());
        d->FirstV()->setText(QStringLiteral("0"));  // before the first run
        d->OKBtn()->click();
        d->FirstV()->setText(QStringLiteral("2"));
        d->LastV()->setText(QStringLiteral("1"));  // before the first
        d->OKBtn()->click();
        stayedOpen = d->isVisible();
        d->LastV()->setText(QStringLiteral("99"));  // beyond the table: cut
        d->OKBtn()->click();
    });
    ASSERT_TRUE(driven);
    EXPECT_TRUE(stayedOpen);
    EXPECT_GT(platform_.beeps.size(), beeps);  // one beep a second at most
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(FirstRun, 2);
    EXPECT_EQ(LastRun, 3);
    EXPECT_EQ(Cell(1, 2), BlankValue);
    EXPECT_NEAR(Cell(2, 2), 2, 1E-6L);
    EXPECT_NEAR(Cell(3, 2), 3, 1E-6L);
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

// After Solve Table the Residuals window (screen and print) shows how the last run
// was solved, as after Solve: every equation with its block.
TEST_F(TableCommandsUiTest, TheResidualsAfterSolveTableListTheLastRunsBlocks) {
    // x and u are found together (block 1), w after them (a single-unknown equation).
    Open("x + u = y\r\nx - u = 1\r\nw = x*u", {"y", "x", "u", "w"}, 3, {{1, 4, 9}});
    ASSERT_TRUE(Trigger<SolveTableDlg>("SolveTable1", [](SolveTableDlg* d) { d->OKBtn()->click(); }));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    ASSERT_NEAR(Cell(3, 4), 20, 1E-9L);
    Frame().RefreshMenus();
    ASSERT_TRUE(Frame().Action("Residuals1")->isEnabled());
    Frame().Action("Residuals1")->trigger();
    QApplication::processEvents();
    const TResidualReport& report = Frame().Residuals()->Report();
    ASSERT_FALSE(report.Lines.empty());
    EXPECT_EQ(report.Lines[0].Pieces[0].Text, "There are a total of 3 equations in 2 blocks.");
    std::vector<std::string> rows;
    for (const TResidualLine& l : report.Lines)
        if (l.Equation) rows.push_back(l.Equation->Text);
    EXPECT_EQ(rows.size(), 3u) << ::testing::PrintToString(rows);
    // The print reads the same report.
    EXPECT_EQ(BuildResidualReport(0).Lines[0].Pieces[0].Text, report.Lines[0].Pieces[0].Text);
}

// A run whose every equation has one unknown: the header counts the blocks that the
// rows show, and the table's input stands plain (it is given, not found by a block).
TEST_F(TableCommandsUiTest, TheResidualsShowATableInputAsGivenAndCountTheBlocksShown) {
    Open("eta = 0.32206 + 1.0805E-05*P_high - 3.1032E-10*P_high^2\r\nx = 2*eta", {"P_high", "eta", "x"}, 2,
         {{1000, 2000}});
    ASSERT_TRUE(Trigger<SolveTableDlg>("SolveTable1", [](SolveTableDlg* d) { d->OKBtn()->click(); }));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    Frame().RefreshMenus();
    Frame().Action("Residuals1")->trigger();
    QApplication::processEvents();
    const TResidualReport& report = Frame().Residuals()->Report();
    ASSERT_FALSE(report.Lines.empty());
    std::set<std::string> blocksShown;
    std::string etaRow;
    for (const TResidualLine& l : report.Lines) {
        if (!l.Equation) continue;
        blocksShown.insert(l.Pieces[0].Text);
        if (l.Equation->Text.rfind("eta", 0) == 0) etaRow = l.Pieces.back().Text;
    }
    // Both equations have one unknown: one block, numbered 0 on every row.
    EXPECT_EQ(report.Lines[0].Pieces[0].Text, "There are a total of 2 equations in 1 block.");
    EXPECT_EQ(blocksShown, std::set<std::string>{"0"});
    // eta is found by its equation; P_high is the run's input.
    EXPECT_NE(etaRow.find("\x01" "eta\x01"), std::string::npos) << etaRow;
    EXPECT_NE(etaRow.find("P_high"), std::string::npos) << etaRow;
    EXPECT_EQ(etaRow.find("\x01P_high"), std::string::npos) << etaRow;
}

TEST_F(TableCommandsUiTest, TheDialogKeepsItsOptionsAndOffersNoStopWithoutWarnings) {
    Open("x = 2*y", {"y", "x"}, 2, {{1, 2}});
    SolveTableOptions.UpdateGuesses = 0;
    SolveTableOptions.StopOnWarning = 1;
    Trigger<SolveTableDlg>("SolveTable1", [](SolveTableDlg* d) {
        EXPECT_FALSE(d->UpdateGuessBox()->isChecked());
        EXPECT_TRUE(d->StoponWarningBox()->isEnabled());
        EXPECT_TRUE(d->StoponWarningBox()->isChecked());
        d->UpdateGuessBox()->setChecked(true);
        d->StoponWarningBox()->setChecked(false);
        d->OKBtn()->click();
    });
    EXPECT_EQ(SolveTableOptions.UpdateGuesses, 1);
    EXPECT_EQ(SolveTableOptions.StopOnWarning, 0);
    EXPECT_NEAR(Cell(2, 2), 4, 1E-12L);

    Preferences.ShowWarnings = 0;
    SolveTableOptions.StopOnWarning = 1;
    Trigger<SolveTableDlg>("SolveTable1", [](SolveTableDlg* d) {
        EXPECT_FALSE(d->StoponWarningBox()->isEnabled());
        EXPECT_FALSE(d->StoponWarningBox()->isChecked());
        d->OKBtn()->click();
    });
    EXPECT_EQ(SolveTableOptions.StopOnWarning, 0);
}

TEST_F(TableCommandsUiTest, EscapeClosesTheSolveTableDialogAndSolvesNothing) {
    Open("x = 2*y", {"y", "x"}, 2, {{1, 2}});
    bool closed = false;
    const bool driven = Trigger<SolveTableDlg>("SolveTable1", [&](SolveTableDlg* d) {
        // As from the keyboard: the key reaches the dialog's window before its field.
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        d->FirstV()->setFocus();
        QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
        closed = !d->isVisible();
    });
    ASSERT_TRUE(driven);
    EXPECT_TRUE(closed);
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(AbortRequested, 0);
    EXPECT_EQ(Cell(1, 2), BlankValue);
    EXPECT_EQ(Cell(2, 2), BlankValue);
    EXPECT_TRUE(platform_.shownBoxes.empty());
    // The next Solve Table runs as usual.
    Trigger<SolveTableDlg>("SolveTable1", [](SolveTableDlg* d) { d->OKBtn()->click(); });
    EXPECT_NEAR(Cell(2, 2), 4, 1E-12L);
}

// With an input item on the diagram the runs may take its values; the choice is kept.
TEST_F(TableCommandsUiTest, SolveTableOffersTheDiagramsInputsWhenItHasSome) {
    Frame().Equations()->Model().SetText("x = a*y\r\n");
    ShowDiagramInput("a", "5");
    Open("x = a*y", {"y", "x"}, 2, {{1, 2}});
    SolveTableOptions.UseDiagramInput = 1;
    Trigger<SolveTableDlg>("SolveTable1", [](SolveTableDlg* d) {
        EXPECT_TRUE(d->UseDiagramW()->isEnabled());
        EXPECT_TRUE(d->UseDiagramW()->isChecked());
        d->OKBtn()->click();
    });
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_NEAR(Cell(1, 2), 5, 1E-12L);
    EXPECT_NEAR(Cell(2, 2), 10, 1E-12L);
    // Unchecked, the runs leave the diagram's a out: one equation for two unknowns.
    Trigger<SolveTableDlg>("SolveTable1", [](SolveTableDlg* d) {
        d->UseDiagramW()->setChecked(false);
        d->OKBtn()->click();
    });
    EXPECT_EQ(SolveTableOptions.UseDiagramInput, 0);
    ASSERT_FALSE(platform_.shownBoxes.empty());
    EXPECT_EQ(platform_.shownBoxes.back().text.rfind("Error in Run 1: ", 0), 0u) << platform_.shownBoxes.back().text;
    EXPECT_EQ(Cell(1, 2), BlankValue);
}

TEST_F(TableCommandsUiTest, MinMaxTableFindsTheOptimumOfEveryRun) {
    // f is least where x = y; y is entered in each run, x varies within its bounds.
    Open("f = (x - y)^2 + 1", {"y", "x", "f"}, 3, {{1, 2, 3}});
    VariableInfoDialog = [] {
        TVariableRecord* x = VariableAt(MainModule, FindVariable("x"));
        x->Lower = -10;
        x->Upper = 10;
        return true;
    };
    CloseTableWindow();
    const bool driven = Trigger<MinMaxDlg>("MinMaxTable1", [this](MinMaxDlg* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Minimize or Maximize Table"));
        Choose(d->ListBox1(), {"f"});
        Choose(d->ListBox2(), {"x"});
        d->BoundsB()->click();
        d->OKBtn()->click();
    });
    ASSERT_TRUE(driven);
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_TRUE(platform_.shownBoxes.empty()) << platform_.shownBoxes[0].text;
    for (int32_t r = 1; r <= 3; ++r) {
        EXPECT_NEAR(static_cast<double>(Cell(r, 2)), r, 1E-3) << r;
        EXPECT_NEAR(static_cast<double>(Cell(r, 3)), 1, 1E-6) << r;
    }
    // The optimised runs come up, as after Solve Table.
    ExpectTableWindowInFront();
}

TEST_F(TableCommandsUiTest, UncertaintyPropagationShowsTheResultUnderItsTitle) {
    Frame().Equations()->Model().SetText("x1 = 3\r\nx2 = 4\r\nY = 2*x1 + 3*x2");
    Frame().Action("Solve1")->trigger();
    Var("x1")->Uncertainty = 0.1L;
    Var("x2")->Uncertainty = 0.2L;
    const bool driven = Trigger<UncertDlg>("UncertaintyPropagation1", [](UncertDlg* d) {
        Choose(d->ListBox1(), {"Y"});
        Choose(d->ListBox2(), {"x1", "x2"});
        d->OK()->click();
    });
    ASSERT_TRUE(driven);
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_NEAR(static_cast<double>(Var("Y")->Uncertainty), 0.632456, 1E-5);
    EXPECT_NEAR(static_cast<double>(UncertaintySettings.Partials[1]), 2, 1E-6);
    EXPECT_NEAR(static_cast<double>(UncertaintySettings.Partials[2]), 3, 1E-6);
    EXPECT_TRUE(Frame().Solution()->Shown());
    EXPECT_EQ(Frame().Solution()->windowTitle(), QStringLiteral("Results of uncertainty analysis for Y"));
    // The window shows the calculated and the measured variables, one a line, each
    // with its uncertainty, and beside each measured one the partial derivative.
    const TSolutionLayout& shown = Frame().Solution()->Layout();
    std::vector<std::string> items;
    for (const TSolutionItem& item : shown.Items) items.push_back(item.Name + item.Value);
    EXPECT_EQ(items, (std::vector<std::string>{"x1 = 3\xB1" "0.1 ", "x2 = 4\xB1" "0.2 ", "Y = 18\xB1" "0.6325 "}));
    std::vector<std::pair<int32_t, std::string>> partials;
    for (const TSolutionText& t : shown.Texts)
        if (t.Kind == tkSymbolText) partials.emplace_back(t.Line, t.Text);
    EXPECT_EQ(partials, (std::vector<std::pair<int32_t, std::string>>{{shown.Items[0].Line, "\xB6Y/\xB6x1 = 2"},
                                                                     {shown.Items[1].Line, "\xB6Y/\xB6x2 = 3"}}));
    EXPECT_LT(shown.Items[0].Line, shown.Items[1].Line);  // one column
}

TEST_F(TableCommandsUiTest, UncertaintyPropagationTableGivesEachRunItsUncertainty) {
    Open("Y = x1 * x2", {"x1", "x2", "Y"}, 2, {{1, 2}, {10, 10}});
    Var("x1")->Uncertainty = 0.1L;
    Var("x2")->Uncertainty = 0.01L;
    Var("x2")->UncertaintyRelative = 1;  // 1 % of the value
    // The cell of run 2's measured x1 is open in the grid's editor, not typed in.
    TableWindow* window = WindowOfTable();
    window->Show();
    ASSERT_TRUE(window->Model()->SelectCell(1, 2, false));
    window->Grid()->OpenEditor();
    ASSERT_EQ(window->Grid()->Editor()->text(), QStringLiteral("2"));
    CloseTableWindow();
    const bool driven = Trigger<UncertDlg>("UncertaintyPropagationTable1", [](UncertDlg* d) {
        EXPECT_TRUE(d->FirstV()->isVisible());
        Choose(d->ListBox1(), {"Y"});
        Choose(d->ListBox2(), {"x1", "x2"});
        d->OK()->click();
    });
    ASSERT_TRUE(driven);
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    // U = sqrt((x2 * 0.1)^2 + (x1 * 0.01 x2)^2): run 1 sqrt(1 + 0.01), run 2 sqrt(1 + 0.04).
    ASSERT_EQ(table_->RunUncertainties.size(), 2u);
    EXPECT_NEAR(static_cast<double>(table_->RunUncertainties[0]), std::sqrt(1.01), 1E-5);
    EXPECT_NEAR(static_cast<double>(table_->RunUncertainties[1]), std::sqrt(1.04), 1E-5);
    EXPECT_NEAR(static_cast<double>(Cell(2, 3)), 20, 1E-9);
    std::string shown;
    table_->GetMyCell(2, 3, CellWantsNumber, &shown);
    EXPECT_NE(shown.find("\xB1"), std::string::npos) << shown;  // value ± uncertainty
    // The runs come up with their uncertainties, the measured cell in the editor too.
    ExpectTableWindowInFront();
    EXPECT_EQ(window->Grid()->Editor()->text(), QStringLiteral("2\u00B10.1"));
}

// While the main diagram window is shown its inputs hold in every run, as in Solve.
TEST_F(TableCommandsUiTest, UncertaintyPropagationTableTakesTheDiagramsInputs) {
    Frame().Equations()->Model().SetText("Y = x1 * a\r\n");
    ShowDiagramInput("a", "5");
    Open("Y = x1 * a", {"x1", "Y"}, 2, {{1, 2}});
    Var("x1")->Uncertainty = 0.1L;
    const bool driven = Trigger<UncertDlg>("UncertaintyPropagationTable1", [](UncertDlg* d) {
        Choose(d->ListBox1(), {"Y"});
        Choose(d->ListBox2(), {"x1"});
        d->OK()->click();
    });
    ASSERT_TRUE(driven);
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(SolveTableOptions.UseDiagramInput, 1);
    EXPECT_NEAR(static_cast<double>(Cell(1, 2)), 5, 1E-9);
    EXPECT_NEAR(static_cast<double>(Cell(2, 2)), 10, 1E-9);
    ASSERT_EQ(table_->RunUncertainties.size(), 2u);
    EXPECT_NEAR(static_cast<double>(table_->RunUncertainties[0]), 0.5, 1E-6);
    EXPECT_NEAR(static_cast<double>(table_->RunUncertainties[1]), 0.5, 1E-6);
}

}  // namespace
}  // namespace qel::test
