#include <gtest/gtest.h>
#include <string>
#include "core/compiler/CharacterSets.h"
#include "core/errors/MessageIds.h"
#include "support/SolvedTextTest.h"
#include "windows/InsertArray.h"

namespace qel {
namespace {

class InsertArrayTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        BuildCharacterSets('.');
        LastArrayName.clear();
        CurrentModule = MainModule;
    }
    void TearDown() override {
        LastArrayName.clear();
        SolvedTextTest::TearDown();
    }
    // X of 2 rows and 1 column holding 5 and 7.
    static InsertArray FiveAndSeven() {
        InsertArray grid;
        grid.SetRows(2);
        grid.SetCell(1, 1, "5");
        grid.SetCell(2, 1, "7");
        return grid;
    }
};

TEST_F(InsertArrayTest, WritesTheBlockAtTheEndAndReplacesItInPlace) {
    InsertArray grid = FiveAndSeven();
    ASSERT_EQ(CharacterSets().RangeSeparator, ';');
    const std::string written = grid.ReplaceBlock("y = 1", "X", 80);
    EXPECT_EQ(written, "y = 1\r\n{Array X}\r\nX[1]=5;  X[2]=7\r\n{Array X end}\r\n");

    // OK again: the old block goes and the new one stands where it stood.
    grid.SetCell(2, 1, "8");
    const std::string replaced = grid.ReplaceBlock(written + "z = 2\r\n", "X", 80);
    EXPECT_EQ(replaced, "y = 1\r\n{Array X}\r\nX[1]=5;  X[2]=8\r\n{Array X end}\r\nz = 2\r\n");

    // Every cell blank: only the old block is removed.
    grid.SetCell(1, 1, " ");
    grid.SetCell(2, 1, "");
    EXPECT_EQ(grid.ReplaceBlock(replaced, "X", 80), "y = 1\r\nz = 2\r\n");
    // Nothing to remove and nothing to write: the text stays as it was.
    EXPECT_EQ(grid.ReplaceBlock("y = 1", "X", 80), "y = 1");
}

TEST_F(InsertArrayTest, TwoColumnsAreIndexedByRowAndColumnAndLongLinesWrap) {
    InsertArray grid;
    grid.SetRows(2);
    grid.SetColumns(2);
    grid.SetCell(1, 1, "1");
    grid.SetCell(1, 2, "2");
    grid.SetCell(2, 2, "4");  // a blank cell is left out
    EXPECT_EQ(grid.ReplaceBlock("", "A", 80), "{Array A}\r\nA[1,1]=1;  A[1,2]=2;  A[2,2]=4\r\n{Array A end}\r\n");
    EXPECT_EQ(grid.ColumnHeading("A", 2), "A[i,2]");
    EXPECT_EQ(grid.ColumnHeading(EnterArrayNameEntry, 2), "Column 2");
    EXPECT_EQ(InsertArray::RowHeading(3), "  Row 3");

    // A line that has grown past the window's width is written out before the next cell.
    EXPECT_EQ(grid.ReplaceBlock("", "A", 15),
              "{Array A}\r\nA[1,1]=1;  A[1,2]=2\r\nA[2,2]=4\r\n{Array A end}\r\n");
}

TEST_F(InsertArrayTest, ABlockWithoutItsEndMarkerIsLeftAlone) {
    InsertArray grid = FiveAndSeven();
    EXPECT_EQ(grid.ReplaceBlock("{Array X}\r\nq = 1", "X", 80),
              "{Array X}\r\nq = 1\r\n{Array X}\r\nX[1]=5;  X[2]=7\r\n{Array X end}\r\n");
}

TEST_F(InsertArrayTest, ChecksTheName) {
    const struct {
        const char* name;
        int32_t message;
    } cases[] = {
        {EnterArrayNameEntry, MsgEnterArrayName},
        {"X[1]", ErrArrayNameInvalid},
        {"2X", ErrArrayNameInvalid},
        {"a b", ErrArrayNameInvalid},
        {"", ErrArrayNameInvalid},
        {"Temp", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(InsertArray::CheckName(c.name), c.message) << c.name;
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(InsertArrayTest, PasteStopsAtAWordAndSkipsWhatPassesTheGrid) {
    InsertArray grid;
    grid.SetRows(3);
    grid.SetColumns(2);
    // The third cell of a row passes the last column and is skipped.
    EXPECT_TRUE(grid.Paste("1\t2\t3\r\n4\t5\r\n", 1, 1));
    EXPECT_EQ(grid.CopyText(1, 1, 2, 2), "1\t2\r\n4\t5");
    EXPECT_EQ(grid.Cell(3, 1), "");

    // A word stops the paste; the cells before it stay.
    EXPECT_FALSE(grid.Paste("7\r\n8\r\nabc\r\n9", 1, 2));
    EXPECT_EQ(grid.Cell(1, 2), "7");
    EXPECT_EQ(grid.Cell(2, 2), "8");
    EXPECT_EQ(grid.Cell(3, 2), "");
    // Nothing goes below the last row.
    EXPECT_TRUE(grid.Paste("1\n2\n3\n4\n5", 2, 1));
    EXPECT_EQ(grid.Cell(3, 1), "2");
}

TEST_F(InsertArrayTest, ReopenedAfterASolveShowsTheValuesOfTheArray) {
    InsertArray first = FiveAndSeven();
    Solve(first.ReplaceBlock("y = X[1] + X[2]\r\nb[1,2] = 3\r\n", "X", 80));
    ASSERT_EQ(ErrorCode, 0);
    ASSERT_EQ(ValueOf("y"), 12);
    CurrentModule = MainModule;

    InsertArray grid;
    ASSERT_EQ(grid.Names().size(), 3u);
    EXPECT_EQ(grid.Names()[0], "b");
    EXPECT_EQ(grid.Names()[1], "X");
    EXPECT_EQ(grid.Names()[2], EnterArrayNameEntry);
    grid.LoadArray("x");  // any case
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Columns(), 1);
    EXPECT_EQ(grid.Cell(1, 1), "5");
    EXPECT_EQ(grid.Cell(2, 1), "7");
    grid.LoadArray("B");
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.Columns(), 2);
    EXPECT_EQ(grid.Cell(1, 2), "3");

    // OK remembers the name, which the next opening selects.
    grid.LoadArray("X");
    grid.WriteToEquations(editor_, "X", 80);
    EXPECT_EQ(InsertArray().InitialNameIndex(), 1);
    EXPECT_EQ(editor_.Text(), first.ReplaceBlock("y = X[1] + X[2]\r\nb[1,2] = 3\r\n", "X", 80));
}

}  // namespace
}  // namespace qel
