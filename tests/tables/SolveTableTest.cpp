// Solve Table on a Parametric table, from the model's text: inputs from the entered
// cells, results into the other cells, guesses kept, and the messages of bad runs.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "support/ParametricTableFixture.h"
#include "support/SolvedTextTest.h"
#include "core/settings/Settings.h"
#include "solver/eval/Interpreter.h"
#include "solver/newton/Residuals.h"
#include "solver/UncertaintySettings.h"
#include "solver/uncertainty/UncertaintyPropagation.h"
#include "tables/ParametricTableAdapter.h"
#include "tables/SolveTable.h"
#include "tables/TableForm.h"

namespace qel {
namespace {

class SolveTableTest : public test::SolvedTextTest {
protected:
    void TearDown() override {
        table_.reset();
        SolveTableOptions = TSolveTableOptions{};
        SolvedTextTest::TearDown();
    }
    // Compiles text for its variables and opens a Parametric table of runs whose
    // columns are the named variables.
    TTableForm* Open(const std::string& text, const std::vector<std::string>& columns, int32_t runs) {
        editor_.SetText(text);
        CompileEquations(editor_.Text(), TCompileOptions{.Intent = TCompileIntent::CompileOnly});
        EXPECT_EQ(ErrorCode, 0) << LoadMessageText(ErrorCode);
        table_ = test::MakeParametricTable(columns, runs);
        return table_.get();
    }
    void Enter(int32_t run, int32_t column, Extended value) { table_->SetmyCell(ParametricTableKind, run, column, value, 1); }
    Extended Cell(int32_t run, int32_t column, uint8_t* entered = nullptr) {
        return table_->GetMyCell(run, column, CellWantsNumber, nullptr, entered);
    }
    void Run(int32_t first, int32_t last) {
        FirstRun = first;
        LastRun = last;
        ClearErrorState();
        RunSolveTable(editor_.Text());
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& b : platform_.shownBoxes) texts.push_back(b.text);
        return texts;
    }

    std::unique_ptr<TTableForm> table_;
};

TEST_F(SolveTableTest, EnteredCellsAreInputsAndResultsFillTheOtherCells) {
    // x = 2y and z = y, solved as one block of two equations in every run.
    Open("x + z = 3*y\r\nx - z = y", {"x", "y", "z"}, 3);
    for (int32_t r = 1; r <= 3; ++r) Enter(r, 2, r);
    Var("x")->Guess = 5;
    Run(1, 3);
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_TRUE(Boxes().empty());
    for (int32_t r = 1; r <= 3; ++r) {
        uint8_t entered = 9;
        EXPECT_NEAR(Cell(r, 1, &entered), 2.0L * r, 1E-9L) << r;
        EXPECT_EQ(entered, 0) << r;
        EXPECT_NEAR(Cell(r, 3), r, 1E-9L) << r;
        EXPECT_EQ(Cell(r, 2, &entered), r);
        EXPECT_EQ(entered, 1);
    }
    // The guesses from before the command are back; the values are the last run's.
    EXPECT_EQ(Var("x")->Guess, 5);
    EXPECT_NEAR(ValueOf("x"), 6, 1E-9L);
    // The runs are over: a Solve afterwards is no run of the table.
    Solve("r = TableRun#");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(ValueOf("r"), 0);
}

TEST_F(SolveTableTest, APropertyCallTakesTheInputsOfEachSolveAndEachRun) {
    // Nothing of an earlier solve or run stands in for a later one: h follows t, also
    // when the equation's code is kept from the last compile. Steam at 500 kPa (steam
    // tables): 419.4 kJ/kg at 100 C, 2855.8 at 200 C, 3064.6 at 300 C.
    const int t[] = {100, 200, 300};
    const double h[] = {419.4, 2855.8, 3064.6};
    Extended solved[3] = {};
    for (int k : {2, 0, 1}) {
        Solve(Text({"$UNITS SI C kPa", "t = " + std::to_string(t[k]), "h = Enthalpy(Steam, T=t, P=500)"}));
        ASSERT_EQ(ErrorCode, 0) << MessageText;
        solved[k] = ValueOf("h");
        EXPECT_NEAR(static_cast<double>(solved[k]), h[k], 1.5) << t[k];
    }
    Open("$UNITS SI C kPa\r\nh = Enthalpy(Steam, T=t, P=500)", {"t", "h"}, 3);
    const int order[] = {1, 2, 0};
    for (int32_t r = 1; r <= 3; ++r) Enter(r, 1, t[order[r - 1]]);
    Run(1, 3);
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    for (int32_t r = 1; r <= 3; ++r) EXPECT_EQ(Cell(r, 2), solved[order[r - 1]]) << "run " << r;
}

std::vector<int32_t> exportedRuns;

TEST_F(SolveTableTest, ExportLinesAreWrittenForEachRunThatSolved) {
    exportedRuns.clear();
    SolveDispatchHooks.ExportPending = [] { return true; };
    SolveDispatchHooks.WriteExportFiles = [](int32_t run) { exportedRuns.push_back(run); };
    const Extended inf = std::numeric_limits<Extended>::infinity();
    Open("x = 2*y", {"x", "y"}, 4);
    for (int32_t r = 1; r <= 4; ++r) Enter(r, 2, r == 4 ? inf : r);
    Run(2, 4);
    EXPECT_EQ(exportedRuns, (std::vector<int32_t>{2, 3}));
}

TEST_F(SolveTableTest, OnlyTheRunRangeIsSolvedAndARangeBeyondTheTableIsCut) {
    Open("x = 2*y", {"x", "y"}, 4);
    for (int32_t r = 1; r <= 4; ++r) Enter(r, 2, r);
    Run(2, 3);
    EXPECT_EQ(Cell(1, 1), BlankValue);
    EXPECT_NEAR(Cell(3, 1), 6, 1E-12L);
    EXPECT_EQ(Cell(4, 1), BlankValue);
    Run(0, 99);
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(FirstRun, 1);
    EXPECT_EQ(LastRun, 4);
    EXPECT_NEAR(Cell(4, 1), 8, 1E-12L);
}

TEST_F(SolveTableTest, ADifferentSetOfEnteredCellsInALaterRunIsSolvedByItsOwnStructure) {
    // Run 1 fixes y and w; run 2 fixes x and w, so y and z form the block.
    Open("x + z = 3*y + w\r\nx - z = y - w", {"x", "y", "z", "w"}, 2);
    Enter(1, 2, 1);
    Enter(1, 4, 1);
    Enter(2, 1, 4);
    Enter(2, 4, 0);
    Run(1, 2);
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_NEAR(Cell(1, 1), 2, 1E-9L);
    EXPECT_NEAR(Cell(1, 3), 2, 1E-9L);
    EXPECT_NEAR(Cell(2, 2), 2, 1E-9L);
    EXPECT_NEAR(Cell(2, 3), 2, 1E-9L);
}

TEST_F(SolveTableTest, BadRunsStopTheTableWithTheirMessageAndEarlierRunsKeepTheirValues) {
    struct Case {
        const char* text;
        int32_t badRun;
        Extended badValue;
        const char* message;
    };
    const Extended inf = std::numeric_limits<Extended>::infinity();
    const Case cases[] = {
        {"x = 2*y", 2, inf, "Illegal table entry in run 2 column 2."},
        {"x = 2*y\r\ny = 4", 1, 1,
         "Run 1: y is set to a value in the worksheet and cannot be reassigned in the parametric table."},
    };
    for (const Case& c : cases) {
        platform_.shownBoxes.clear();
        Open(c.text, {"x", "y"}, 3);
        for (int32_t r = 1; r <= 3; ++r) Enter(r, 2, r == c.badRun ? c.badValue : r);
        Run(1, 3);
        EXPECT_GT(ErrorCode, 0) << c.text;
        ASSERT_EQ(Boxes().size(), 1u) << c.text;
        EXPECT_NE(Boxes()[0].find(c.message), std::string::npos) << Boxes()[0];
        for (int32_t r = 1; r < c.badRun; ++r) EXPECT_NEAR(Cell(r, 1), 2.0L * r, 1E-12L) << c.text;
        for (int32_t r = c.badRun; r <= 3; ++r) EXPECT_EQ(Cell(r, 1), BlankValue) << c.text << " run " << r;
    }
}

TEST_F(SolveTableTest, ARunWithTooFewInputsReportsTheCountsAndOffersTheDebugWindow) {
    Open("x = 2*y", {"x", "y"}, 2);
    platform_.answers = {platform::mrNo};
    Run(1, 2);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].rfind("Error in Run 1: There is one equation and 2 variables.", 0), 0u) << Boxes()[0];
    const std::string question = LoadMessageText(MsgShowDebugQuestion);
    EXPECT_EQ(Boxes()[0].substr(Boxes()[0].size() - question.size()), question);
    EXPECT_EQ(Cell(1, 1), BlankValue);
}

// Residuals as the interpreter gives them, with a warning raised while the runs
// listed are solved (as a property function out of its range would).
std::vector<int32_t> warningRuns;
Extended WarningResidual(TEquationRecord* equation, int32_t routine) {
    const Extended r = EvaluateEquation(equation, routine);
    for (int32_t run : warningRuns)
        if (run == CurrentRun && ErrorCode == 0) {
            MessageText = "Out of range in run " + std::to_string(run);
            ErrorCode = WarnComposed;
        }
    return r;
}

TEST_F(SolveTableTest, RunsWithWarningsAreListedAtTheEndOrStopTheTable) {
    struct Case {
        uint8_t showWarnings, stopOnWarning;
        const char* message;  // "" for none
        int32_t lastWritten;
    };
    const Case cases[] = {
        {1, 0, "Calculation warnings occurred in runs 2 3 .", 4},
        {1, 1, "Out of range in run 2", 2},  // the warning's run keeps its values
        {0, 0, "", 4},
    };
    const TResidualFunction saved = ResidualFunction;
    ResidualFunction = WarningResidual;
    warningRuns = {2, 3};
    for (const Case& c : cases) {
        platform_.shownBoxes.clear();
        Preferences.ShowWarnings = c.showWarnings;
        SolveTableOptions.StopOnWarning = c.stopOnWarning;
        Open("x + z = 3*y\r\nx - z = y", {"x", "y", "z"}, 4);
        for (int32_t r = 1; r <= 4; ++r) Enter(r, 2, r);
        Run(1, 4);
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
        } else {
            ASSERT_EQ(Boxes().size(), 1u) << c.message;
            EXPECT_EQ(Boxes()[0], c.message);
        }
        for (int32_t r = 1; r <= 4; ++r) {
            if (r <= c.lastWritten) EXPECT_NEAR(Cell(r, 1), 2.0L * r, 1E-9L) << c.message << " run " << r;
            else EXPECT_EQ(Cell(r, 1), BlankValue) << c.message << " run " << r;
        }
    }
    ResidualFunction = saved;
    warningRuns.clear();
    Preferences.ShowWarnings = 1;
}

// x = 2y cannot pass its upper bound of 3: runs 2 and 3 stop there, keep the values
// they reached and are named together at the end; the table is not an error.
TEST_F(SolveTableTest, RunsLeftOutsideTheToleranceAreListedAtTheEnd) {
    Open("x + z = 3*y\r\nx - z = y", {"x", "y", "z"}, 3);
    for (int32_t r = 1; r <= 3; ++r) Enter(r, 2, r);
    Var("x")->Upper = 3;
    Run(1, 3);
    EXPECT_EQ(ErrorCode, 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "One or more equations in runs 2 3  and were constrained and thereby not solved to within the "
                          "specified tolerance.");
    EXPECT_NEAR(Cell(1, 1), 2, 1E-9L);
    EXPECT_EQ(Cell(2, 1), 3);
    EXPECT_EQ(Cell(3, 1), 3);
}

std::string FileText(const std::string& path) {
    std::vector<uint8_t> bytes;
    return ReadWholeFile(path, bytes) ? std::string(bytes.begin(), bytes.end()) : std::string("(none)");
}

TEST_F(SolveTableTest, ExportFilesGetOneLinePerRunAndTheFirstRunOfTheRangeStartsThem) {
    const std::string folder = test::MakeTempFolder();
    Open("$Export " + folder + "/runs.csv y x\r\n$Export " + folder + "/runs.txt x\r\nx = 2*y", {"x", "y"}, 3);
    for (int32_t r = 1; r <= 3; ++r) Enter(r, 2, r);
    const std::string threeRuns = "1.00000000E+00,2.00000000E+00\r\n2.00000000E+00,4.00000000E+00\r\n"
                                  "3.00000000E+00,6.00000000E+00\r\n";
    // Solved twice: the second table starts the files again.
    for (int i = 0; i < 2; ++i) {
        Run(1, 3);
        ASSERT_EQ(ErrorCode, 0) << ErrorBoxText(ErrorCode);
        EXPECT_EQ(FileText(folder + "/runs.csv"), threeRuns);
        const std::string text = FileText(folder + "/runs.txt");
        EXPECT_EQ(text.substr(text.find("\r\n", 7) + 2), "2.00000000E+00\r\n4.00000000E+00\r\n6.00000000E+00\r\n") << text;
        EXPECT_EQ(text.rfind("-1 -1\r\n", 0), 0u) << text;
    }
    Run(2, 3);
    EXPECT_EQ(FileText(folder + "/runs.csv"), threeRuns.substr(threeRuns.find('\n') + 1));
}

TEST_F(SolveTableTest, AnExportThatFailsStopsTheTableAfterThatRunWithItsMessage) {
    const std::string folder = test::MakeTempFolder();
    Open("$Export " + folder + "/missing/runs.csv x\r\nx = 2*y", {"x", "y"}, 3);
    for (int32_t r = 1; r <= 3; ++r) Enter(r, 2, r);
    Run(1, 3);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].rfind("The folder " + folder + "/missing does not exist (I/O error 2).  " + folder + "/missing/runs.csv", 0),
              0u)
        << Boxes()[0];
    EXPECT_NEAR(Cell(1, 1), 2, 1E-12L);
    EXPECT_EQ(Cell(2, 1), BlankValue);
}

TEST_F(SolveTableTest, TheIntegralTableKeepsTheRowsOfEveryRun) {
    Open("$INTEGRALTABLE t:0.5 F\r\nF = INTEGRAL(a*t, t, 0, 1, 0.1)", {"a", "F"}, 3);
    for (int32_t r = 1; r <= 3; ++r) Enter(r, 1, r);
    Run(1, 3);
    ASSERT_EQ(ErrorCode, 0) << ErrorBoxText(ErrorCode);
    TTableForm* integral = TableFormOf(IntegralTableKind);
    ASSERT_TRUE(integral);
    ASSERT_EQ(TableRows[IntegralTableKind], 3);
    // F = a t^2 / 2 at t = 0, 0.5, 1; the last run is shown, any run can be shown again.
    for (int32_t run : {3, 1, 2}) {
        integral->ParametricRowChange(run);
        const std::vector<Extended>& f = integral->Columns[1].Values;
        EXPECT_NEAR(f[2], run * 0.125L, 1E-12L) << run;
        EXPECT_NEAR(f[3], run * 0.5L, 1E-12L) << run;
        EXPECT_NEAR(Cell(run, 2), run * 0.5L, 1E-12L) << run;
    }
}

// An integral over the runs adds one trapezoid per run, its width the change of the
// variable's entered cells from the run before: F = integral of 2 t dt over the
// runs t = 0, 1, 3 is 0, 1 and 1 + (2 + 6) / 2 * 2 = 9.
TEST_F(SolveTableTest, AnIntegralOverTheRunsReadsTheEnteredCellsOfItsVariable) {
    Open("F = INTEGRAL(2*t, t)", {"t", "F"}, 3);
    const Extended t[] = {0, 1, 3};
    for (int32_t r = 1; r <= 3; ++r) Enter(r, 1, t[r - 1]);
    Run(1, 3);
    ASSERT_EQ(ErrorCode, 0) << ErrorBoxText(ErrorCode);
    EXPECT_TRUE(Boxes().empty());
    const Extended expected[] = {0, 1, 9};
    for (int32_t r = 1; r <= 3; ++r) EXPECT_NEAR(Cell(r, 2), expected[r - 1], 1E-12L) << r;
}

TEST_F(SolveTableTest, AnIntegralOverTheRunsWhoseVariableHasNoColumnStopsTheTableBeforeItsRuns) {
    Open("F = INTEGRAL(2*t, t)\r\nt = 2*u", {"u", "F"}, 2);
    for (int32_t r = 1; r <= 2; ++r) Enter(r, 1, r);
    Run(1, 2);
    EXPECT_EQ(ErrorCode, ErrTableIntegralColumn);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("t: The second argument of the integral function must be a variable name with "
                              "pre-defined values in the Parametric Table."),
              std::string::npos)
        << Boxes()[0];
    EXPECT_EQ(Cell(1, 2), BlankValue);
}

// Uncertainty Propagation Table: the runs of Solve Table, each run's solve followed
// by the propagation about its solution. Y = a * b: dY/da = b, dY/db = a, so
// U = sqrt((b ua)^2 + (a ub)^2) with ua = 0.1, ub = 0.2.
class UncertaintyTableTest : public SolveTableTest {
protected:
    void TearDown() override {
        UncertaintyMode = UncertaintyTableMode = 0;
        ResetUncertaintySettings();
        SolveTableTest::TearDown();
    }
    // The table of a, b, Y and Z = Y + 1 with a and b entered, and the choice of the
    // dialog: Y calculated from a and b.
    void OpenProduct(const std::vector<std::pair<Extended, Extended>>& ab) {
        Open("Y = a * b\r\nZ = Y + 1", {"a", "b", "Y", "Z"}, static_cast<int32_t>(ab.size()));
        for (std::size_t r = 0; r < ab.size(); ++r) {
            Enter(static_cast<int32_t>(r) + 1, 1, ab[r].first);
            Enter(static_cast<int32_t>(r) + 1, 2, ab[r].second);
        }
        UncertaintyMode = UncertaintyTableMode = 1;
        FirstRun = 1;
        EXPECT_EQ(MeasuredCandidates(true), (std::vector<int32_t>{FindVariable("a"), FindVariable("b")}));
        EXPECT_EQ(CalculatedCandidates(true), (std::vector<int32_t>{FindVariable("Y"), FindVariable("Z")}));
        Var("a")->Uncertainty = 0.1L;
        Var("b")->Uncertainty = 0.2L;
        SetUncertaintyChoice(FindVariable("Y"), {FindVariable("a"), FindVariable("b")});
        PrepareRunUncertainties(FindVariable("Y"));
    }
    Extended RunUncertainty(int32_t run) const { return table_->RunUncertainties[static_cast<std::size_t>(run - 1)]; }
};

TEST_F(UncertaintyTableTest, EachRunGetsItsValuesAndItsOwnUncertainty) {
    OpenProduct({{2, 3}, {4, 5}, {0, 1}});
    Var("Y")->Guess = 7;
    Run(1, 3);
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_TRUE(Boxes().empty());
    const Extended expected[][3] = {{6, 3, 2}, {20, 5, 4}, {0, 1, 0}};  // Y, dY/da, dY/db
    for (int32_t run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        const auto& e = expected[run - 1];
        EXPECT_NEAR(Cell(run, 3), e[0], 1E-9L);
        EXPECT_NEAR(Cell(run, 4), e[0] + 1, 1E-9L);
        const double u = std::hypot(static_cast<double>(e[1]) * 0.1, static_cast<double>(e[2]) * 0.2);
        EXPECT_NEAR(static_cast<double>(RunUncertainty(run)), u, 1E-8);
    }
    // The last run's partials stay in the settings; the guesses are the ones from before.
    EXPECT_NEAR(static_cast<double>(UncertaintySettings.Partials[1]), 1, 1E-9);
    EXPECT_NEAR(static_cast<double>(UncertaintySettings.Partials[2]), 0, 1E-9);
    EXPECT_EQ(Var("Y")->Guess, 7);
    // The runs are over: a Solve afterwards is no run of the table.
    Solve("r = TableRun#");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(ValueOf("r"), 0);
}

TEST_F(UncertaintyTableTest, ABadCellStopsTheTableWithItsRunAndColumnAndEarlierRunsKeepTheirUncertainty) {
    const Extended inf = std::numeric_limits<Extended>::infinity();
    OpenProduct({{2, 3}, {inf, 5}, {1, 1}});
    Run(1, 3);
    EXPECT_EQ(ErrorCode, ErrIllegalTableEntry);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("Illegal table entry in run 2 column 1."), std::string::npos) << Boxes()[0];
    EXPECT_NEAR(static_cast<double>(RunUncertainty(1)), std::hypot(0.3, 0.4), 1E-8);
    EXPECT_NEAR(Cell(1, 3), 6, 1E-9L);
    for (int32_t run : {2, 3}) {
        EXPECT_EQ(RunUncertainty(run), BlankValue) << run;
        EXPECT_EQ(Cell(run, 3), BlankValue) << run;
    }
}

// A warning raised while a and b hold run 2's cells (4 and 5): in the run's own solve,
// not in the perturbed solves of the propagation that follows it.
Extended WarningAtRun2Inputs(TEquationRecord* equation, int32_t routine) {
    const Extended r = EvaluateEquation(equation, routine);
    const TVariableRecord* a = VariableAt(MainModule, FindVariable("a"));
    const TVariableRecord* b = VariableAt(MainModule, FindVariable("b"));
    if (a && b && a->Value == 4 && b->Value == 5 && ErrorCode == 0) {
        MessageText = "Out of range in run 2";
        ErrorCode = WarnComposed;
    }
    return r;
}

// A warning of a run's solve is not lost in the propagation that follows it: the run
// keeps its uncertainty and is listed at the end, as in Solve Table.
TEST_F(UncertaintyTableTest, RunsWithWarningsKeepTheirUncertaintyAndAreListed) {
    const TResidualFunction saved = ResidualFunction;
    ResidualFunction = WarningAtRun2Inputs;
    SolveTableOptions.StopOnWarning = 0;
    OpenProduct({{2, 3}, {4, 5}});
    Run(1, 2);
    ResidualFunction = saved;
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "Calculation warnings occurred in runs 2 .");
    EXPECT_NEAR(static_cast<double>(RunUncertainty(2)), std::hypot(0.5, 0.8), 1E-8);
    EXPECT_NEAR(Cell(2, 3), 20, 1E-9L);
}

TEST_F(SolveTableTest, TheIntegralTablesRunSelectorSpansTheRunsSolved) {
    // Run 4 fails (the square root of a negative number): the table stops there.
    Open("$INTEGRALTABLE t:0.5 F\r\nF = INTEGRAL(sqrt(a)*t, t, 0, 1, 0.1)", {"a", "F"}, 5);
    for (int32_t r = 1; r <= 5; ++r) Enter(r, 1, r == 4 ? -1 : r * r);
    struct Case {
        int32_t first, last;
        int32_t maximum;  // the last run the table reached
    };
    for (const Case c : {Case{2, 3, 3}, Case{3, 5, 4}}) {
        Run(c.first, c.last);
        TTableForm* integral = TableFormOf(IntegralTableKind);
        ASSERT_TRUE(integral);
        EXPECT_TRUE(integral->RunSelector.Visible);
        EXPECT_EQ(integral->RunSelector.Minimum, c.first);
        EXPECT_EQ(integral->RunSelector.Maximum, c.maximum);
        EXPECT_EQ(integral->RunSelector.Value, c.maximum);
        // F = sqrt(a) t^2 / 2 = run t^2 / 2: a run outside the limits shows the nearest one.
        integral->SelectRun(1);
        EXPECT_EQ(integral->RunSelector.Value, c.first);
        EXPECT_NEAR(integral->Columns[1].Values[3], c.first * 0.5L, 1E-12L) << c.first;
    }
}

}  // namespace
}  // namespace qel
