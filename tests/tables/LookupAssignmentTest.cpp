// A routine statement assigning a Lookup cell: the cell takes the value assigned.
#include <gtest/gtest.h>
#include <memory>
#include "core/errors/ErrorState.h"
#include "core/text/StringPool.h"
#include "solver/tables/LookupAssignment.h"
#include "support/QelTest.h"
#include "tables/TableForm.h"

namespace qel {
namespace {

// Checks AssignLookupCell against a Lookup table of three rows and two columns that starts each
// test with 10 in row 2, column 1. The row and column go in as operands of several kinds, and the
// result is read back through the table form. A refused target has to show its own error in
// ErrorCode and leave the 10 untouched.
class LookupAssignmentTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        // Create takes just the kind, so the counts have to stand in TableRows and TableCols
        // before it is called.
        TableRows[LookupTableKind] = 3;
        TableCols[LookupTableKind] = 2;
        table_ = TTableForm::Create(LookupTableKind);
        table_->SetmyCell(LookupTableKind, 2, 1, 10, 1);
    }
    void TearDown() override {
        table_.reset();
        QelTest::TearDown();
    }
    static TLookupOperand Constant(Extended v) { return {LookupOperandKind::Constant, v, {}}; }
    std::unique_ptr<TTableForm> table_;
};

TEST_F(LookupAssignmentTest, TheCellTakesTheAssignedValue) {
    // Lookup(2, 1) := 1.25E-7 over the cell's 10, every digit kept.
    AssignLookupCell(Constant(2), Constant(1), 1.25E-7L);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(table_->GetMyCell(2, 1, CellWantsNumber), 1.25E-7L);
    // A blank cell, its row a variable and its column "#2".
    AssignLookupCell({LookupOperandKind::Variable, 3, "R"}, {LookupOperandKind::ColumnText, static_cast<Extended>(PoolString("#2")), {}},
                     7);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(table_->GetMyCell(3, 2, CellWantsNumber), 7);
}

TEST_F(LookupAssignmentTest, BadTargetsAreRefusedAndNothingIsWritten) {
    struct Case {
        TLookupOperand row, column;
        int32_t error;
    } cases[] = {
        {{LookupOperandKind::Expression, 0, {}}, Constant(1), ErrLookupAssignExpression},
        {{LookupOperandKind::Variable, UnsetValue, "R"}, Constant(1), ErrNotDefined},
        {Constant(4), Constant(1), ErrTableRowRange},
        {Constant(2), Constant(3), ErrTableColumnRange},
        {Constant(2), {LookupOperandKind::ColumnText, static_cast<Extended>(PoolString("Flow")), {}}, ErrLookupAssignExpression},
    };
    // The error is cleared first so that no case passes on the code left by the one before. Row 4
    // and column 3 are each one past the table's end.
    for (const Case& c : cases) {
        ClearErrorState();
        AssignLookupCell(c.row, c.column, -5);
        EXPECT_EQ(ErrorCode, c.error);
        EXPECT_EQ(table_->GetMyCell(2, 1, CellWantsNumber), 10);
    }
    ClearErrorState();
    // With the form gone, even row 1 and column 1 with a plain value must be refused.
    table_.reset();
    AssignLookupCell(Constant(1), Constant(1), 0);
    EXPECT_EQ(ErrorCode, ErrNoLookupTable);
}

}  // namespace
}  // namespace qel
