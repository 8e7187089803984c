// Check Units on equations that read the table windows: TABLEVALUE and LOOKUP take
// the units of the column they read, from the Parametric table's column variables and
// from the Lookup table's column titles.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "core/units/UnitCheck.h"
#include "support/ParametricTableFixture.h"
#include "support/SolvedTextTest.h"
#include "tables/TableForm.h"
#include "windows/SolutionContent.h"

namespace qel {
namespace {

class TableUnitCheckTest : public test::SolvedTextTest {
protected:
    void TearDown() override {
        lookup_.reset();
        parametric_.reset();
        SolvedTextTest::TearDown();
    }
    // The Parametric table has columns X [m] and Y [s]; the Lookup table columns
    // Dist [m] and Time [s] (titles with their units after a carriage return).
    void OpenTables() {
        Compile("");
        parametric_ = test::MakeParametricTable({"X", "Y"}, 2);
        ASSERT_NE(parametric_, nullptr);
        parametric_->SetmyCell(ParametricTableKind, 1, 1, 3, 1);
        TableRows[LookupTableKind] = 2;
        TableCols[LookupTableKind] = 2;
        lookup_ = TTableForm::Create(LookupTableKind);
        ASSERT_NE(lookup_, nullptr);
        lookup_->Columns[0].Name = "Dist\r[m]";
        lookup_->Columns[1].Name = "Time\rs";
    }
    // Compiles the columns' variables and the equation as Check Units does.
    void Compile(const std::string& equation) {
        editor_.SetText("X = 1 \"[m]\"\r\nY = 2 \"[s]\"\r\n" + equation);
        ClearErrorState();
        CompileEquations(editor_.Text(), TCompileOptions{.Intent = TCompileIntent::QuietCheck});
        ASSERT_LE(ErrorCode, 0) << MessageText;
    }
    std::string Check(const std::string& equation) {
        Compile(equation);
        const std::vector<TUnitCheckProblem> problems = CheckMainProgramUnits();
        return problems.empty() ? std::string() : problems[0].Message;
    }

    std::unique_ptr<TTableForm> parametric_, lookup_;
};

TEST_F(TableUnitCheckTest, TableFunctionsTakeTheUnitsOfTheColumnTheyRead) {
    OpenTables();
    struct Case {
        const char* equation;
        const char* message;
    };
    const Case cases[] = {
        {"v = TABLEVALUE(1, 1) \"[m]\"", ""},
        {"v = TABLEVALUE(1, 2) \"[m]\"", "The dimensions of v [m] and TableValue( ) [s] are inconsistent."},
        {"v = TABLEVALUE(1, 'X') \"[ft]\"", "The units of v [ft] and TableValue( ) [m] differ by a factor of 0.3048."},
        {"v = LOOKUP('Lookup', 1, 'Dist') \"[m]\"", ""},
        {"v = LOOKUP('Lookup', 1, 'Time') \"[m]\"", "The dimensions of v [m] and Lookup() [s] are inconsistent."},
        {"v = LOOKUP(1, 2) \"[ft]\"", "The dimensions of v [ft] and Lookup() [s] are inconsistent."},
        {"v = LOOKUP('Parametric', 1, 'Y') \"[s]\"", ""},
        {"v = LOOKUP('Parametric', 1, 'X') \"[s]\"", "The dimensions of v [s] and Lookup() [m] are inconsistent."},
    };
    for (const Case& c : cases) EXPECT_EQ(Check(c.equation), c.message) << c.equation;
}

// A variable whose only equation reads a table takes the units of the column read,
// unless its own units were given: the Solution window shows them, and Check Units
// then finds the equation consistent.
TEST_F(TableUnitCheckTest, SolveGivesAVariableReadFromATableItsColumnsUnits) {
    OpenTables();
    for (int32_t row = 1; row <= 2; ++row) {
        lookup_->SetmyCell(LookupTableKind, row, 1, row, 1);
        lookup_->SetmyCell(LookupTableKind, row, 2, 10 * row, 1);
    }
    struct Case {
        const char* equation;
        const char* units;
        bool given;  // the units written with the equation, which Check Units compares
    };
    const Case cases[] = {
        {"v = LOOKUP('Lookup', 2, 'Time')", "s", false},
        {"v = LOOKUP(1, 1)", "m", false},
        {"v = INTERPOLATE1('Lookup', 'Time', 'Dist', Dist=1.5)", "s", false},
        {"v = INTERPOLATE1('Lookup', 'Dist', 'Time', Time=15)", "m", false},
        {"v = TABLEVALUE(1, 'X')", "m", false},
        {"v = LOOKUP('Lookup', 2, 'Time') \"[ms]\"", "ms", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equation);
        Solve("X = 1 \"[m]\"\r\nY = 2 \"[s]\"\r\n" + std::string(c.equation) + "\r\n");
        ASSERT_LE(ErrorCode, 0) << MessageText;
        TVariableRecord* v = Var("V");
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Units, c.units);
        std::string shown;
        for (const TSolutionItem& item : LayoutSolution(120, false, 0).Items)
            if (item.Name == "v") shown = item.Units;
        EXPECT_EQ(shown, "[" + std::string(c.units) + "]");
        EXPECT_EQ(CheckMainProgramUnits().empty(), !c.given);
    }
}

// Without the windows the same equations say which table is missing.
TEST_F(TableUnitCheckTest, ATableThatDoesNotExistIsNamed) {
    EXPECT_EQ(Check("v = TABLEVALUE(1, 1) \"[m]\""), LoadMessageText(ErrTableValueNoTable));
    EXPECT_EQ(Check("v = LOOKUP('Lookup', 1, 2) \"[m]\""), LoadMessageText(ErrNoLookupTable));
}

}  // namespace
}  // namespace qel
