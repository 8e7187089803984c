// The Arrays table that Solve builds from the main program's array variables, and
// its freeing by $ARRAY OFF.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "support/SolvedTextTest.h"
#include "tables/ArraysTable.h"
#include "tables/TableForm.h"

namespace qel {
namespace {

class ArraysTableTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        AutomationRun = 1;  // errors stay in ErrorCode, no boxes
    }
    TTableForm* Table() { return TableFormOf(ArraysTableKind); }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const TTableColumn& c : Table()->Columns) titles.push_back(c.Name);
        return titles;
    }
    Extended Cell(int32_t row, int32_t column) { return Table()->GetMyCell(row, column, CellWantsNumber); }
};

TEST_F(ArraysTableTest, ColumnNamesStandForTheirElements) {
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
    EXPECT_EQ(Table()->ArraysFirstRow, 0);
    // The columns follow the variables' order, which is by name.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"P[i]", "T[i]"}));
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
    EXPECT_EQ(Titles(), (std::vector<std::string>{"B[i]", "A[i]", "C[i]", "D[i]"}));
    EXPECT_EQ(Table()->Columns[0].Format, (TNumberFormat{FormatFixed, 3}));
    EXPECT_EQ(Table()->Columns[0].ColorIndex, 5);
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
    CompileEquations(editor_.Text(), TCompileOptions{.Intent = TCompileIntent::CompileOnly});
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(Preferences.UseArraysWindow, 0);
    EXPECT_EQ(Table(), nullptr);
}

}  // namespace
}  // namespace qel
