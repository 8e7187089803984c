// Table and lookup arguments as the compiler rewrites them.
#include <gtest/gtest.h>
#include <string>
#include "CallCompilerFixture.h"
#include "core/compiler/TableArguments.h"
#include "core/model/TableWindows.h"

namespace qel {
namespace {

// A Lookup table window with named columns.
class NamedColumns : public TTableWindow {
public:
    int32_t Kind() const override { return kind; }
    Extended GetMyCell(int32_t, int32_t, int32_t, std::string*, uint8_t*) override { return BlankValue; }
    void SetmyCell(int32_t, int32_t, int32_t, Extended, uint8_t) override {}
    // Columns count from 1, and a number outside 1 to 3 gets an empty name.
    std::string ColumnName(int32_t column) const override {
        const char* names[] = {"Date", "Flow", "Time"};
        return column >= 1 && column <= 3 ? names[column - 1] : "";
    }
    bool IsStringColumn(int32_t) override { return false; }
    // Kept as a field so that a test can pass the same window off as another kind of table.
    int32_t kind = LookupTableKind;
};

class TableArgumentsTest : public test::CallCompilerTest {
protected:
    void SetUp() override {
        CallCompilerTest::SetUp();
    }
    void TearDown() override {
        // The table entries hold pointers to windows that are locals of a test, so they are
        // cleared before a later test could follow them.
        TableForms = {};
        TableCols = {};
        ParametricColumnVars.clear();
        CallCompilerTest::TearDown();
    }
};

TEST_F(TableArgumentsTest, ColumnsBecomeNumbersOrStayExpressions) {
    NamedColumns lookup;
    TableForms[LookupTableKind] = &lookup;
    TableCols[LookupTableKind] = 3;
    // Naming the table and the column gives the same code as LOOKUP(2, 3), since 'Time' is column
    // 3. In INTERPOLATE, Flow is column 2 and Date column 1; setting Flow instead of Date swaps
    // the two columns in the code and changes the flag behind them.
    struct Case {
        const char* statement;
        const char* code;
    } cases[] = {
        // The Lookup table inserted, the column as text "#3" with the name flag 1.
        {"y = LOOKUP(2, 3)", "y 1 0 4 2 4 '#3' 4 1 4 244 7"},
        // A numeric column expression keeps flag 0.
        {"y = LOOKUP(2, C)", "y 1 0 4 2 4 C 4 0 4 244 7"},
        {"y = LOOKUP('Lookup', 2, 'Time')", "y 1 0 4 2 4 '#3' 4 1 4 244 7"},
        {"y = LOOKUPROW(#Flow, 5)", "y 1 0 4 '#2' 4 1 4 5 4 246 7"},
        {"y = INTERPOLATE('Flow', 'Date', Date=2)", "y 3 0 4 '#2' 4 '#1' 4 1 4 2 4 241 7"},
        {"y = INTERPOLATE('Flow', 'Date', Flow=2)", "y 3 0 4 '#1' 4 '#2' 4 0 1 6 4 2 4 241 7"},
    };
    for (const Case& c : cases) EXPECT_EQ(Code(c.statement), c.code) << c.statement;
}

TEST_F(TableArgumentsTest, AStringVariableTableIsLeftForRunTime) {
    // F$ gives the table's name only at run time, so the column can't be numbered yet and stays
    // 'Time' instead of '#3'.
    const std::string code = Code("y = LOOKUP(F$, 2, 'Time')");
    EXPECT_NE(code.find("'Time' 4 1 4 244"), std::string::npos) << code;
    EXPECT_NE(code.find("1000"), std::string::npos) << code;  // 10000 + the index of F$
}

TEST_F(TableArgumentsTest, TableValueNamesAParametricColumn) {
    NamedColumns parametric;
    parametric.kind = ParametricTableKind;
    TableForms[ParametricTableKind] = &parametric;
    // S and T have to be compiled first so that FindVariable can return their indexes for the
    // column list.
    Compile("S = 1");
    Compile("T = 2");
    ParametricColumnVars = {static_cast<int16_t>(FindVariable("S")), static_cast<int16_t>(FindVariable("T"))};
    EXPECT_EQ(Code("y = TABLEVALUE(3, 'T')"), "y 3 9002 4 252 7");
    Compile("y = TABLEVALUE(3, #Q)");
    EXPECT_EQ(ErrorCode, ErrTableValueColumn);
    // The name that matches no column is passed on without its "#", as the message's first
    // parameter.
    EXPECT_EQ(MessageParams[1], "Q");
}

// No table window is registered in this test, so the first two cases fail on the missing window
// itself. In the third the table is known only at run time, yet C is still refused because it is
// neither of the two columns named.
TEST_F(TableArgumentsTest, FaultsOfTheArguments) {
    struct Case {
        const char* statement;
        int32_t error;
    } cases[] = {
        {"y = LOOKUP(2, 'Time')", ErrNoLookupTableWindow},
        {"y = LOOKUP('Parametric', 2, 'Time')", ErrNoParametricTable},
        {"y = INTERPOLATE(F$, 'A', 'B', C=2)", ErrIndependentVariable},
        {"y = INTERPOLATE('A', 'B')", ErrFunctionFormat},
        {"y = INTEGRALVALUE(t)", ErrFunctionFormat},
    };
    for (const Case& c : cases) {
        Compile(c.statement);
        EXPECT_EQ(ErrorCode, c.error) << c.statement;
    }
}

}  // namespace
}  // namespace qel
