// The table functions in equations, compiled from their text and solved against the
// Lookup and Parametric tables and lookup files.
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "core/lookup/LookupFileList.h"
#include "core/model/TableWindows.h"
#include "core/settings/Settings.h"
#include "core/text/StringPool.h"
#include "platform/FileNames.h"
#include "solver/builtins/TextFunctions.h"
#include "solver/eval/Interpreter.h"
#include "solver/integrals/Integrals.h"
#include "support/TableFunctionsFixture.h"
#include "tables/TableForm.h"

namespace qel {
namespace {

class TableFunctionsTest : public test::TableFunctionsFixture {
protected:
    Extended Solved(const std::string& equation, const std::string& name = "v") {
        Solve(equation + "\r\n");
        EXPECT_EQ(ErrorCode, 0) << equation << ": " << MessageText;
        return ValueOf(name);
    }
    int32_t ErrorOf(const std::string& equation) {
        Solve(equation + "\r\n");
        return ErrorCode;
    }
};

TEST_F(TableFunctionsTest, WorkedValuesOfTheLookupTable) {
    struct Case {
        const char* equation;
        long double value;
    } cases[] = {
        {"v = LOOKUP(2.5, 2)", (1 + 4) / 2.0L},          // the mean of rows 2 and 3
        {"v = LOOKUP(0, 3)", 10},                         // row 0, warnings off: row 1
        {"v = LOOKUP(3, 'y')", 4},
        {"v = LOOKUP('Lookup', 3, #z)", 30},
        {"v = LOOKUP(2, 1.5)", 1 + 0.5L * (1 - 1)},       // between columns x and y of row 2
        {"v = LOOKUPROW(3, 25)", 2.5},                    // z = 10, 20, ...: 25 lies half way after row 2
        {"v = LOOKUPROW('z', 5)", 1},                     // below every value: the nearer end
        {"v = LOOKUPROW(3, 75)", 6},
        {"v = LOOKUPCOL('steam.txt', 1, 5.6)", 1.5},      // row 1 holds 10, 1.2
        {"v = INTERPOLATE('y', 'x', x=2.5)", 6.25},       // cubic through x^2
        {"v = INTERPOLATE1('y', 'x', x=2.5)", 6.5},
        {"v = INTERPOLATE2('Lookup', 'y', 'x', x=2.5)", 6.25},
        {"v = INTERPOLATE('x', 'z', z=35)", 2.5},
        {"v = INTERPOLATE('x', 'z', x=2.5)", 35},        // the columns swapped
        {"v = DIFFERENTIATE('y', 'x', x=2)", 4},
        {"v = DIFFERENTIATE('z', 'x', z=30)", 10},       // dz/dx as the reciprocal of dx/dz
        {"v = NTABLEROWS('Lookup')", 6},
        {"v = NTABLEROWS('NoSuchFile')", 0},
        {"v = NTABLEROWS('steam.txt')", 5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(static_cast<double>(Solved(c.equation)), static_cast<double>(c.value), 1E-12) << c.equation;
    }
}

TEST_F(TableFunctionsTest, StringCellsAndStringSearch) {
    Solve("f$ = LOOKUP$(2, 'Fluid')\r\nr = LOOKUP$ROW('Fluid', 'steam')\r\n");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(TextOfStringValue(ValueOf("f$")), "Air");
    EXPECT_EQ(ValueOf("r"), 4);
    EXPECT_EQ(ErrorOf("r = LOOKUP$ROW('Fluid', 'Helium')"), ErrStringNotInColumn);
    EXPECT_EQ(MessageParams[1], "Helium");
    EXPECT_EQ(ErrorOf("v = LOOKUP(2, 'Fluid')"), ErrCellKindMismatch);
    EXPECT_EQ(ErrorOf("f$ = LOOKUP$(2, 'y')"), ErrCellKindMismatch);
}

// A string read from a cell keeps the cell's spelling though the model writes the same
// text in other letter cases; comparing and searching strings still ignore the case.
TEST_F(TableFunctionsTest, AStringCellKeepsItsSpellingAndStillMatchesInAnyCase) {
    Solve(Text({"FUNCTION Same(a$, b$)", "  IF (a$ = b$) THEN Same := 1 ELSE Same := 0", "END",
                "FUNCTION NotWater(a$)", "  NotWater := 0", "  IF (a$ <> 'wAtEr') THEN NotWater := 1", "END",
                "FUNCTION RowOf(a$)", "  i := 0", "  REPEAT", "    i := i + 1",
                "  UNTIL (LOOKUP$('Lookup', i, 'Fluid') = a$) OR (i >= 6)", "  RowOf := i", "END",
                "w$ = 'WATER'", "g$ = 'argon'", "f$ = LOOKUP$(1, 'Fluid')", "a$ = LOOKUP$(6, 'Fluid')",
                "r = LOOKUP$ROW('Fluid', 'water')", "same = Same(f$, w$)", "other = Same(f$, 'Air')",
                "notWater = NotWater(f$)", "notWater2 = NotWater('Air')", "row = RowOf('STEAM')",
                // The IF function: Y for the same text in any case, X for another text.
                "ifSame = IF(f$, w$, 1, 2, 3)", "ifOther = IF(g$, 'water', 1, 2, 3)",
                "ifCell = IF('AIR', LOOKUP$(2, 'Fluid'), 1, 2, 3)", "ifNumbers = IF(4, 3, 1, 2, 3)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    const std::pair<const char*, const char*> texts[] = {
        {"f$", "Water"}, {"a$", "Argon"}, {"w$", "WATER"}, {"g$", "argon"}};
    for (const auto& [name, text] : texts) EXPECT_EQ(TextOfStringValue(ValueOf(name)), text) << name;
    const std::pair<const char*, Extended> numbers[] = {
        {"r", 1}, {"same", 1}, {"other", 0}, {"notWater", 0}, {"notWater2", 1}, {"row", 4},
        {"ifSame", 2}, {"ifOther", 1}, {"ifCell", 2}, {"ifNumbers", 3}};
    for (const auto& [name, value] : numbers) EXPECT_EQ(ValueOf(name), value) << name;
}

// The same for a lookup file's string column: its cell keeps the file's spelling.
TEST_F(TableFunctionsTest, ALookupFileStringKeepsTheFilesSpelling) {
    std::ofstream(platform::JoinPath(folder_, "metals.txt"), std::ios::binary)
        << "-2 -2\r\nA3 Material\r\nF0 Density [kg/m^3]\r\n'Copper' 8960\r\n'Brass' 8500\r\n";
    Solve(Text({"c$ = 'copper'", "m$ = LOOKUP$('metals.txt', 1, 'Material')",
                "r = LOOKUP$ROW('metals.txt', 'Material', 'BRASS')", "rho = LOOKUP('metals.txt', 1, 'Density')"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(TextOfStringValue(ValueOf("m$")), "Copper");
    EXPECT_EQ(TextOfStringValue(ValueOf("c$")), "copper");
    EXPECT_EQ(ValueOf("r"), 2);
    EXPECT_EQ(ValueOf("rho"), 8960);
    EXPECT_EQ(Var("rho")->Units, "kg/m^3");
}

TEST_F(TableFunctionsTest, LookupFilesByNameAndByStringVariable) {
    EXPECT_NEAR(static_cast<double>(Solved("v = LOOKUP('steam.txt', 3, 'Pressure')")), 4.2, 1E-15);
    EXPECT_NEAR(static_cast<double>(Solved("v = INTERPOLATE1('STEAM.TXT', 'Pressure', 'Temperature', Temperature=45)")),
                (7.4 + 12.3) / 2, 1E-12);
    Solve("F$ = 'steam.txt'\r\nv = LOOKUP(F$, 2, 'Temperature')\r\n");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(ValueOf("v"), 20);
    EXPECT_EQ(ErrorOf("v = LOOKUP('nothere', 1, 1)"), ErrLookupFileNotFound);
    EXPECT_EQ(ErrorOf("v = LOOKUP('steam.txt', 1, 'Density')"), ErrColumnNameNotFound);
}

// A variable read from a lookup file's column takes the units the file gives that
// column, whether the file is named in the call or by a string variable.
TEST_F(TableFunctionsTest, AVariableReadFromALookupFileTakesItsColumnsUnits) {
    struct Case {
        const char* text;
        const char* units;
    };
    const Case cases[] = {
        {"v = LOOKUP('steam.txt', 3, 'Temperature')", "C"},
        {"F$ = 'steam.txt'\r\nv = LOOKUP(F$, 2, 'Temperature')", "C"},
        {"v = INTERPOLATE('steam.txt', 'Temperature', 'Pressure', Pressure=3)", "C"},
        {"v = LOOKUP('steam.txt', 3, 'Pressure')", ""},  // the file gives it none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Solve(std::string(c.text) + "\r\n");
        ASSERT_EQ(ErrorCode, 0) << MessageText;
        ASSERT_NE(Var("v"), nullptr);
        EXPECT_EQ(Var("v")->Units, c.units);
    }
}

TEST_F(TableFunctionsTest, CommaSeparatedLookupFiles) {
    // Each value followed by a separator, a blank last line; and without the last
    // separators.
    std::ofstream(platform::JoinPath(folder_, "flow.csv"), std::ios::binary) << "1,10,\r\n2,20,\r\n3,40,\r\n\r\n";
    std::ofstream(platform::JoinPath(folder_, "bare.CSV"), std::ios::binary) << "1, 'He'\r\n3, 'Ne'\r\n";
    std::ofstream(platform::JoinPath(folder_, "ragged.csv"), std::ios::binary) << "1,2,\r\n3,\r\n";
    std::ofstream(platform::JoinPath(folder_, "words.csv"), std::ios::binary) << "1,2,\r\nx,4,\r\n";
    EXPECT_NEAR(static_cast<double>(Solved("v = LOOKUP('flow.csv', 3, 2)")), 40, 1E-15);
    EXPECT_NEAR(static_cast<double>(Solved("v = NTABLEROWS('flow.csv')")), 3, 1E-15);
    EXPECT_NEAR(static_cast<double>(Solved("v = INTERPOLATE1('flow.csv', 'Column2', 'Column1', Column1=2.5)")), 30,
                1E-12);
    EXPECT_NEAR(static_cast<double>(Solved("v = LOOKUP('bare.csv', 2, 1)")), 3, 1E-15);
    Solve("f$ = LOOKUP$('bare.csv', 2, 2)\r\n");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(TextOfStringValue(ValueOf("f$")), "Ne");
    EXPECT_EQ(ErrorOf("v = LOOKUP('ragged.csv', 1, 1)"), ErrLookupFileEndsEarly);
    EXPECT_EQ(ErrorOf("v = LOOKUP('words.csv', 1, 1)"), ErrLookupCellNotNumber);
}

// A column that rises and falls holds a value inside though both its ends lie on one
// side of it: LOOKUPROW gives the first place where the column, read as straight lines
// between its rows, takes the value (found here by walking the segments in turn), and
// the nearer end only for a value no segment reaches.
TEST_F(TableFunctionsTest, LookupRowFindsAValueInsideAColumnThatRisesAndFalls) {
    const std::vector<long double> y = {1, 3, 2, 7, 5, 0};
    std::string file = "6 2\r\n";
    for (std::size_t r = 0; r < y.size(); ++r) file += std::to_string(r) + " " + std::to_string(static_cast<int>(y[r])) + "\r\n";
    std::ofstream(platform::JoinPath(folder_, "wave.txt"), std::ios::binary) << file;
    const auto firstPlace = [&](long double x) {
        for (std::size_t i = 0; i + 1 < y.size(); ++i) {
            if (y[i] == x) return static_cast<long double>(i + 1);
            if ((y[i] < x && x <= y[i + 1]) || (y[i] > x && x >= y[i + 1]))
                return static_cast<long double>(i + 1) + (x - y[i]) / (y[i + 1] - y[i]);
        }
        return static_cast<long double>(y.size());
    };
    for (const long double x : {7.0L, 3.0L, 5.0L, 6.0L, 2.5L, 1.0L, 0.0L, 6.9L, 0.5L}) {
        const std::string equation = "v = LOOKUPROW('wave.txt', 2, " + std::to_string(static_cast<double>(x)) + ")";
        EXPECT_NEAR(static_cast<double>(Solved(equation)), static_cast<double>(firstPlace(x)), 1E-12) << equation;
    }
    // Beyond every value: the end whose value is nearer (row 1 holds 1, row 6 holds 0).
    EXPECT_NEAR(static_cast<double>(Solved("v = LOOKUPROW('wave.txt', 2, 10)")), 1, 1E-12);
    EXPECT_NEAR(static_cast<double>(Solved("v = LOOKUPROW('wave.txt', 2, -3)")), 6, 1E-12);
}

// A solve looks at a file's date once; the next solve reads a file saved since.
TEST_F(TableFunctionsTest, AFileSavedAfterASolveIsReadByTheNext) {
    const std::string path = platform::JoinPath(folder_, "coef.csv");
    std::ofstream(path, std::ios::binary) << "1,2,\r\n3,4,\r\n";
    const std::string model = "F$ = 'coef.csv'\r\nLOOKUP(F$, 2, 2)*x + x^3 = LOOKUP('coef.csv', 1, 2)*8\r\n";
    Solve(model);
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_NEAR(static_cast<double>(ValueOf("x")), 2, 1E-6);  // 4x + x^3 = 16
    const auto stamp = std::filesystem::last_write_time(path);
    std::ofstream(path, std::ios::binary) << "1,4.5,\r\n3,3,\r\n";
    std::filesystem::last_write_time(path, stamp + std::chrono::seconds(10));
    Solve(model);
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_NEAR(static_cast<double>(ValueOf("x")), 3, 1E-6);  // 3x + x^3 = 36
}

TEST_F(TableFunctionsTest, RoutineStatementsAssignLookupCells) {
    lookup_->SetmyCell(LookupTableKind, 6, 3, BlankValue, 0);
    Solve("PROCEDURE Fill(n : done)\r\n"
          "  i := 1\r\n"
          "10: Lookup(i, 'z') := 100*i\r\n"
          "  i := i + 1\r\n"
          "  IF i <= n THEN GOTO 10\r\n"
          "  Lookup(6, 3) := 1.25E-7\r\n"
          "  done := n\r\n"
          "END\r\n"
          "FUNCTION Put(r, v)\r\n"
          "  c := 2\r\n"
          "  LOOKUP(r, c) := v\r\n"
          "  Put := v\r\n"
          "END\r\n"
          "CALL Fill(3 : d)\r\n"
          "y = Put(5, 0.5)\r\n");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(lookup_->GetMyCell(1, 3, CellWantsNumber), 100);
    EXPECT_EQ(lookup_->GetMyCell(3, 3, CellWantsNumber), 300);
    EXPECT_EQ(lookup_->GetMyCell(4, 3, CellWantsNumber), 40);  // left as it was
    EXPECT_EQ(lookup_->GetMyCell(6, 3, CellWantsNumber), 1.25E-7L);  // was blank
    EXPECT_EQ(lookup_->GetMyCell(5, 2, CellWantsNumber), 0.5);
    struct Case {
        const char* statement;
        int32_t error;
    } cases[] = {
        {"  Lookup(r+1, 2) := v", ErrLookupAssignExpression},
        {"  Lookup('steam.txt', r, 2) := v", ErrRoutineEquationSyntax},
        {"  Lookup(r, 2) + 1 := v", ErrRoutineEquationSyntax},
        {"  Lookup(9, 2) := v", ErrTableRowRange},
        {"  Lookup(r, 5) := v", ErrTableColumnRange},
    };
    for (const Case& c : cases) {
        Solve(std::string("FUNCTION Put(r, v)\r\n") + c.statement + "\r\n  Put := v\r\nEND\r\ny = Put(2, 1)\r\n");
        EXPECT_EQ(ErrorCode, c.error) << c.statement << ": " << MessageText;
        EXPECT_EQ(lookup_->GetMyCell(2, 2, CellWantsNumber), 1) << c.statement;
    }
}

TEST_F(TableFunctionsTest, TheInterpolationWindowStaysInsideShortTables) {
    // At the last row the three- and four-point windows would reach past the end.
    EXPECT_NEAR(static_cast<double>(Solved("v = INTERPOLATE2('short.txt', 'Column2', 'Column1', Column1=3)")), 40, 1E-12);
    EXPECT_NEAR(static_cast<double>(Solved("v = INTERPOLATE('four.txt', 'Column2', 'Column1', Column1=4)")), 64, 1E-12);
    EXPECT_NEAR(static_cast<double>(Solved("v = INTERPOLATE3('four.txt', 'Column2', 'Column1', Column1=3.5)")),
                3.5L * 3.5L * 3.5L, 1E-12);
    EXPECT_NEAR(static_cast<double>(Solved("v = INTERPOLATE1('short.txt', 'Column2', 'Column1', Column1=2.5)")), 30, 1E-12);
    EXPECT_EQ(ErrorOf("v = INTERPOLATE('short.txt', 'Column2', 'Column1', Column1=2)"), ErrCubicNeedsFourRows);
}

TEST_F(TableFunctionsTest, OutOfRangeRowsAndColumnsWithWarningsOn) {
    Preferences.ShowWarnings = 1;
    EXPECT_EQ(ErrorOf("v = LOOKUP(0, 1)"), ErrLookupRowRange);
    EXPECT_EQ(ErrorOf("v = LOOKUP(9, 1)"), ErrLookupRowRange);
    // Past the last column is an error as below the first, not a value of 999.
    EXPECT_EQ(ErrorOf("v = LOOKUP(2, 7)"), ErrLookupColumnRange);
    EXPECT_EQ(ErrorOf("v = LOOKUP(2, 0)"), ErrLookupColumnRange);
    EXPECT_EQ(ErrorOf("v = LOOKUPROW(9, 1)"), ErrLookupRowColumnRange);
    EXPECT_EQ(ErrorOf("v = LOOKUPCOL(0, 1)"), ErrLookupRowColumnRange);
}

TEST_F(TableFunctionsTest, FaultsOfTheCallsAtCompileTime) {
    EXPECT_EQ(ErrorOf("v = INTERPOLATE('y', 'x', w=2)"), ErrIndependentVariable);
    EXPECT_EQ(MessageParams[1], "x");
    EXPECT_EQ(ErrorOf("v = INTERPOLATE('y', 'x', 2)"), ErrFunctionFormat);
    EXPECT_EQ(ErrorOf("v = INTERPOLATE('y', 3, x=2)"), ErrLookupColumnText);
    EXPECT_EQ(ErrorOf("v = LOOKUP(2, 'w')"), ErrColumnNameNotFound);
    EXPECT_EQ(ErrorOf("v = INTEGRALVALUE(t)"), ErrFunctionFormat);
    EXPECT_EQ(MessageParams[1], "IntegralValue");
    EXPECT_EQ(ErrorOf("v = INTEGRALVALUE(1, t)"), ErrNoIntegralTable);
    lookup_.reset();
    EXPECT_EQ(ErrorOf("v = LOOKUP(2, 'y')"), ErrNoLookupTableWindow);
    EXPECT_EQ(ErrorOf("v = LOOKUP(2, 1)"), ErrNoLookupTable);
}

TEST_F(TableFunctionsTest, TableValueReadsTheParametricTable) {
    MakeParametric();
    EXPECT_EQ(Solved("v = TABLEVALUE(2, 'X')"), 4);
    EXPECT_EQ(Solved("v = TABLEVALUE(1, 2)"), 30);
    EXPECT_EQ(ErrorOf("v = TABLEVALUE(2, 2)"), ErrTableValueBlank);
    EXPECT_EQ(ErrorOf("v = TABLEVALUE(1, 0)"), ErrTableValueColumn);
    EXPECT_EQ(ErrorOf("v = TABLEVALUE(3, 1)"), ErrTableValueRow);
    EXPECT_EQ(ErrorOf("v = TABLEVALUE(1, #Q)"), ErrTableValueColumn);
    EXPECT_EQ(MessageParams[1], "Q");
    EXPECT_EQ(Solved("v = NTABLEROWS('Parametric')"), 2);
    EXPECT_EQ(Solved("v = LOOKUP('Parametric', 1, 'Y')"), 30);
    parametric_.reset();
    EXPECT_EQ(ErrorOf("v = TABLEVALUE(1, 1)"), ErrTableValueNoTable);
}

TEST_F(TableFunctionsTest, IntegralValueInterpolatesTheIntegralTable) {
    Solve("t = 0\r\ny = 1\r\nv = INTEGRALVALUE(0.25, y)\r\n");
    const int32_t t = FindVariable("t"), y = FindVariable("y");
    // t = 0, 0.5, 1 with y = 0, 1, 4 written; the integration stands at t = 1.2.
    IntegralTable.Exists = true;
    IntegralTable.Entry = 1;
    IntegralTable.Rows = 3;
    IntegralTable.Columns = {{t, {0, 0, 0.5L, 1}, {}, BlankValue}, {y, {0, 0, 1, 4}, {}, BlankValue}};
    MainModule->NumIntegrals = 1;
    TIntegralEntry& e = MainModule->Integrals[0];
    e.Variable = t;
    e.Lower = 0;
    e.Upper = 2;
    e.Current = 1.2L;
    e.OutputStep = 0.5L;
    e.OutputRow = 3;
    Var("y")->Value = 5;
    // The equation evaluated as the integration loops do, the table as it stands.
    TEquationRecord* equation = MainModule->FirstEquation;
    while (equation && equation->Next) equation = equation->Next;
    ASSERT_NE(equation, nullptr);
    // Its constants: the sub-code, the value of t, the number of y.
    ASSERT_EQ(equation->Constants.size(), 3u);
    ASSERT_EQ(equation->Constants[1], 0.25L);
    auto integralValueAt = [&](Extended at) {
        equation->Constants[1] = at;
        Var("v")->Value = 0;
        ClearErrorState();
        return -EvaluateEquation(equation, 0);
    };
    EXPECT_NEAR(static_cast<double>(integralValueAt(0.25L)), 0.5, 1E-15);
    EXPECT_NEAR(static_cast<double>(integralValueAt(1.1L)), 4.5, 1E-12);  // towards y at t = 1.2
    integralValueAt(1.5L);
    EXPECT_EQ(ErrorCode, ErrIntegralValueRange);
    EXPECT_EQ(MessageParams[2], "t");
    IntegralTable = TIntegralTableData{};
}

}  // namespace
}  // namespace qel
