// The Arrays table that Solve, Solve Table and Variable Information build from the
// main program's array variables, its freeing by $ARRAY OFF, and the Solution
// window's copy and file, which leave the arrays to it only while it holds them.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/base/WholeFiles.h"
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "shell/CalculateCommands.h"
#include "shell/OptionsCommands.h"
#include "solver/minmax/MinMaxSetup.h"
#include "support/ParametricTableFixture.h"
#include "support/RecordingTableViews.h"
#include "support/SolvedTextTest.h"
#include "tables/ArraysTable.h"
#include "tables/OpenTables.h"
#include "tables/SolveTable.h"
#include "tables/TableForm.h"
#include "windows/SolutionContent.h"

namespace qel {
namespace {

class ArraysTableTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        AutomationRun = 1;  // errors stay in ErrorCode, no boxes
        views_.Install();
    }
    void TearDown() override {
        FreeTableForms();
        SolvedTextTest::TearDown();
    }
    // Looked up afresh each time, because a solve can make or free the table. It is null while
    // there is none, so Titles and Cell, which use it unchecked, need the table to exist.
    TTableForm* Table() { return TableFormOf(ArraysTableKind); }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const TTableColumn& c : Table()->Columns) titles.push_back(c.Name);
        return titles;
    }
    Extended Cell(int32_t row, int32_t column) { return Table()->GetMyCell(row, column, CellWantsNumber); }
    static std::string FileText(const std::string& path) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
        return {bytes.begin(), bytes.end()};
    }

    test::RecordingTableViews views_;
};

TEST_F(ArraysTableTest, ColumnNamesStandForTheirElements) {
    // The first index becomes i and a second one stays, so X[2,5] belongs to X[i,5]. A name
    // without an index, or with a bracket left open, has no column and gives an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"T[3]", "T[i]"}, {"X[2,5]", "X[i,5]"}, {"Name$[1]", "Name$[i]"}, {"x", ""}, {"T[", ""},
    };
    for (const auto& [name, column] : cases) EXPECT_EQ(ArraysColumnName(name), column) << name;
}

TEST_F(ArraysTableTest, SolveBuildsOneColumnPerArrayAndOneRowPerIndex) {
    // T[1..3] and P[0..5]: rows for the indices 0 to 5; T has no values at 0, 4 and 5.
    Solve(Text({"T[1] = 1", "T[2] = 4", "T[3] = 9", "DUPLICATE i=0,5", "  P[i] = 10*i", "END", "x = T[2] + P[5]"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    ASSERT_NE(Table(), nullptr);
    EXPECT_EQ(TableRows[ArraysTableKind], 6);
    // Row 1 stands for this index: row r holds index r - 1, so row 3 shows P[2] = 20 and T[2] = 4.
    EXPECT_EQ(Table()->ArraysFirstRow, 0);
    // The columns follow the variables' order, which is by name.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"P[i]", "T[i]"}));
    // T's missing elements have to read as blank, not as 0, which would look like a solved value.
    const Extended t[] = {BlankValue, 1, 4, 9, BlankValue, BlankValue};
    for (int32_t row = 1; row <= 6; ++row) {
        EXPECT_EQ(Cell(row, 1), 10 * (row - 1)) << "row " << row;
        EXPECT_EQ(Cell(row, 2), t[row - 1]) << "row " << row;
    }
}

TEST_F(ArraysTableTest, TwoDimensionalArraysGetAColumnPerSecondIndexAndCaseDoesNotMatter) {
    Solve(Text({"X[1,1] = 1", "X[2,1] = 2", "X[1,2] = 3", "x[2,2] = 4"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    ASSERT_NE(Table(), nullptr);
    // The element x[2,2] joins the column X[i,2] despite its small letter; otherwise a third
    // column would appear.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"X[i,1]", "X[i,2]"}));
    EXPECT_EQ(Cell(1, 1), 1);
    EXPECT_EQ(Cell(2, 1), 2);
    EXPECT_EQ(Cell(1, 2), 3);
    EXPECT_EQ(Cell(2, 2), 4);
}

TEST_F(ArraysTableTest, ASolveKeepsTheUsersOrderAndFormatsAndPutsNewArraysAfterThem) {
    Solve(Text({"A[1] = 1", "B[1] = 2"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    ASSERT_EQ(Titles(), (std::vector<std::string>{"A[i]", "B[i]"}));
    // The user moved B[i] to the front and gave it a format and a colour.
    std::swap(Table()->Columns[0], Table()->Columns[1]);
    Table()->Columns[0].Format = TNumberFormat{FormatFixed, 3};
    Table()->Columns[0].ColorIndex = 5;
    Solve(Text({"A[1] = 1", "B[1] = 2", "D[1] = 4", "C[1] = 3"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    // Columns already in the table keep their places; the new ones follow by name, C before D,
    // although the text has D first.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"B[i]", "A[i]", "C[i]", "D[i]"}));
    EXPECT_EQ(Table()->Columns[0].Format, (TNumberFormat{FormatFixed, 3}));
    EXPECT_EQ(Table()->Columns[0].ColorIndex, 5);
    // The values follow the moved column: column 1 is now B[i], so its first row shows B[1] = 2
    // and not A[1].
    EXPECT_EQ(Cell(1, 1), 2);

    // Without arrays the table goes.
    Solve(Text({"y = 2"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(Table(), nullptr);
}

TEST_F(ArraysTableTest, ArrayOffFreesTheArraysTable) {
    Solve(Text({"X[1] = 1", "X[2] = 2"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    ASSERT_NE(Table(), nullptr);
    editor_.SetText(Text({"$ARRAY OFF", "X[1] = 1", "X[2] = 2"}));
    ClearErrorState();
    // Compiling alone is enough: the directive switches the preference off and the table made by
    // the earlier solve is freed, with no new solve.
    CompileEquations(editor_.Text(), TCompileOptions{.Intent = TCompileIntent::CompileOnly});
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(Preferences.UseArraysWindow, 0);
    EXPECT_EQ(Table(), nullptr);
}

TEST_F(ArraysTableTest, ASolveShowsTheTableByItselfOnlyWithThePreference) {
    // The preference decides only whether the table is shown, so both settings solve the same
    // model, each with the record of shown windows emptied first.
    for (const uint8_t preference : {1, 0}) {
        Preferences.UseArraysWindow = preference;
        views_.shown.clear();
        Solve(Text({"X[1] = 1", "X[2] = 2"}));
        ASSERT_EQ(ErrorCode, 0) << MessageText;
        ASSERT_NE(Table(), nullptr) << "made in either case: the Windows menu shows it";
        EXPECT_EQ(views_.shown, preference ? std::vector<int32_t>{ArraysTableKind} : std::vector<int32_t>{})
            << int{preference};
    }
}

TEST_F(ArraysTableTest, SolveTableLeavesTheLastRunsArraysInTheTableWithoutShowingIt) {
    // The text gives k no value, which is why it is only compiled here; the Parametric table's
    // column k supplies it run by run.
    editor_.SetText(Text({"DUPLICATE i=1,3", "  T[i] = i*k", "END"}));
    CompileEquations(editor_.Text(), TCompileOptions{.Intent = TCompileIntent::CompileOnly});
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    // Any table already there is freed, so the one found below must come from RunSolveTable.
    FreeTableForm(ArraysTableKind);
    std::unique_ptr<TTableForm> runs = test::MakeParametricTable({"k"}, 2);
    runs->SetmyCell(ParametricTableKind, 1, 1, 2, 1);
    runs->SetmyCell(ParametricTableKind, 2, 1, 5, 1);
    FirstRun = 1;
    LastRun = 2;
    views_.shown.clear();
    RunSolveTable(editor_.Text());
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    ASSERT_NE(Table(), nullptr);
    // Run 2 has k = 5, so row 3 shows 3 x 5 = 15; values left from run 1 would give 6.
    for (int32_t row = 1; row <= 3; ++row) EXPECT_EQ(Cell(row, 1), 5 * row) << "row " << row;
    EXPECT_TRUE(views_.shown.empty());
}

TEST_F(ArraysTableTest, VariableInformationRebuildsTheTableOfASolvedModelOnly) {
    Solve(Text({"X[1] = 1", "X[2] = 2"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    // The dialog gives the array units; Cancel changes nothing.
    for (const bool ok : {false, true}) {
        VariableInfoDialog = [ok] {
            for (const char* name : {"X[1]", "X[2]"}) VariableAt(MainModule, FindVariable(name))->Units = "m";
            return ok;
        };
        CalculateWindows windows;
        views_.shown.clear();
        ASSERT_TRUE(VariableInfoCommand(windows, editor_));
        ASSERT_NE(Table(), nullptr);
        EXPECT_EQ(Titles(), (std::vector<std::string>{ok ? "X[i]\r[m]" : "X[i]"})) << ok;
        // Rebuilding the table for new units must not lose the solved values.
        EXPECT_EQ(Cell(2, 1), 2);
        EXPECT_TRUE(views_.shown.empty());
    }
    // A model not solved shows no guesses as results.
    FreeTableForm(ArraysTableKind);
    editor_.SetText(Text({"Y[1] = 1", "Y[2] = 2"}));
    SolutionAvailable = 0;
    CalculateWindows windows;
    ASSERT_TRUE(VariableInfoCommand(windows, editor_));
    EXPECT_EQ(Table(), nullptr);
}

// The units of an array's column are those its elements have, whichever element
// carries them.
TEST_F(ArraysTableTest, UnitsWrittenOnAnElementsLineHeadItsColumn) {
    // Units can be written in a quoted or a braced comment. T[2] has none of its own, yet its
    // column takes C from T[1]. The title puts the units after a carriage return.
    Solve(Text({"T[1] = 32 \"[C]\"", "T[2] = 40", "P[1] = 100 {[kPa]}", "x = T[2] + P[1]"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    ASSERT_NE(Table(), nullptr);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"P[i]\r[kPa]", "T[i]\r[C]"}));
}

TEST_F(ArraysTableTest, AColumnShowsTheUnitsOfAnyOfItsElements) {
    // The first and the last element are tried, so a build that looks only at the first one fails.
    for (const char* withUnits : {"X[1]", "X[3]"}) {
        SCOPED_TRACE(withUnits);
        Solve(Text({"X[1] = 1", "X[2] = 2", "X[3] = 3"}));
        ASSERT_EQ(ErrorCode, 0) << MessageText;
        // The units are cleared on all three elements before one gets them, so nothing kept from
        // the pass before can supply the title.
        for (const char* name : {"X[1]", "X[2]", "X[3]"}) VariableAt(MainModule, FindVariable(name))->Units.clear();
        VariableAt(MainModule, FindVariable(withUnits))->Units = "kPa";
        MakeArraysTable(0);
        ASSERT_NE(Table(), nullptr);
        EXPECT_EQ(Titles(), (std::vector<std::string>{"X[i]\r[kPa]"}));
    }
}

TEST_F(ArraysTableTest, CopyAndSaveSolutionLeaveTheArraysToTheTableOnlyWhileItHoldsThem) {
    Preferences.UseArraysWindow = 1;
    Solve(Text({"a = 1", "X[1] = 3", "X[2] = 4"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    ASSERT_NE(Table(), nullptr);
    const std::string path = test::MakeTempFolder() + "/solution.txt";
    // Copied lines end right after the value, while the file puts a space before the line end and
    // closes with an empty line.
    EXPECT_EQ(SolutionCopyText(), "a=1\r\n");
    ASSERT_TRUE(SaveSolution(path, false));
    EXPECT_EQ(FileText(path), "a=1 \r\n\r\n");
    EXPECT_EQ(LayoutSolution(80, true, 0).Texts.back().Text, "Array variables are in the Arrays window");

    // Without the table (closed with Ctrl, or never made) the arrays are nowhere else.
    FreeTableForm(ArraysTableKind);
    // The preference is still 1 here, so it is the table's presence that decides where the arrays
    // are written.
    EXPECT_EQ(SolutionCopyText(), "a=1\r\nX[1]=3\r\nX[2]=4\r\n");
    ASSERT_TRUE(SaveSolution(path, false));
    EXPECT_EQ(FileText(path), "a=1 \r\nX[1]=3 \r\nX[2]=4 \r\n\r\n");
    const TSolutionLayout layout = LayoutSolution(80, true, 0);
    EXPECT_EQ(layout.Items.size(), 3u);
    EXPECT_NE(layout.Texts.back().Text, "Array variables are in the Arrays window");
}

}  // namespace
}  // namespace qel
