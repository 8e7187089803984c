#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "support/ModelEventRecorder.h"
#include "support/SolvedTextTest.h"
#include "windows/DisplayCode.h"
#include "windows/VariableInfo.h"

namespace qel {
namespace {

class VariableInfoTest : public test::SolvedTextTest {
protected:
    // A solved model whose main program uses a, b, c and the string s$; a and b are
    // fixed by their equations, c is found from a two-equation block with d.
    void SetUp() override {
        SolvedTextTest::SetUp();
        Solve(Text({"a = 3", "b = 2*a", "c + d = 10", "c - d = 2", "s$ = 'text'"}));
        ASSERT_EQ(ErrorCode, 0);
        CurrentModule = MainModule;
        DocumentSaved = 1;
    }
    static int32_t Row(const VariableInfo& info, const std::string& name) {
        const int32_t row = info.FindRow(name);
        EXPECT_GE(row, 0) << name;
        return row;
    }
};

TEST_F(VariableInfoTest, ListsTheUsedVariablesWithTheirCells) {
    VariableInfo info;
    ASSERT_EQ(info.RowCount(), 5);
    for (int32_t r = 0; r < info.RowCount(); ++r) EXPECT_NE(info.CellText(r, vcName)[0], '@');
    const int32_t a = Row(info, "A");  // any case
    // A variable the equations fix shows its value, its bounds in italic.
    EXPECT_EQ(info.CellText(a, vcGuess), "3");
    EXPECT_TRUE(info.CellItalic(a, vcLower));
    EXPECT_EQ(info.CellText(a, vcLower), "-infinity");
    EXPECT_EQ(info.CellText(a, vcUpper), "infinity");
    EXPECT_EQ(info.CellText(a, vcKind), "A");
    EXPECT_TRUE(info.CellGreyed(a, vcDigits));
    EXPECT_EQ(info.CellText(a, vcStyle), "N");
    const int32_t c = Row(info, "c");
    EXPECT_FALSE(info.CellItalic(c, vcLower));
    EXPECT_EQ(info.CellText(c, vcGuess), "1");  // the guess, not the value 6
    // A string variable has no bounds and no guess to type.
    const int32_t s = Row(info, "s$");
    EXPECT_EQ(info.CellText(s, vcLower), "");
    EXPECT_FALSE(info.CellEditable(s, vcGuess));
    EXPECT_FALSE(info.CellEditable(s, vcUpper));
    EXPECT_TRUE(info.CellEditable(s, vcUnits));
    EXPECT_TRUE(info.CellEditable(c, vcName));
}

TEST_F(VariableInfoTest, TypedValuesNamesAndInfinities) {
    struct Case {
        const char* text;
        int32_t column;
        Extended value;      // in the column's field afterwards
        const char* source;  // variable named as the source, "" none
        const char* shown;
        bool pending;
    };
    const Extended unchanged = -InfiniteValue;  // c's lower bound at first
    const Case cases[] = {
        {"0.5", vcLower, 0.5L, "", "5.0000E-01", false},
        {" 1 2 ", vcLower, 12, "", "1.2000E+01", false},
        {"inf", vcLower, InfiniteValue, "", "infinity", false},
        {"-INF", vcLower, -InfiniteValue, "", "-infinity", false},
        {"b", vcLower, 6, "b", "b", false},  // b's current value
        {"1..2", vcLower, unchanged, "", "-infinity", false},
        {"", vcLower, unchanged, "", "-infinity", false},
        {"nosuch", vcLower, unchanged, "", "-infinity", true},
        {"7", vcGuess, 7, "", "7", false},
        {"d", vcUpper, 4, "d", "d", false},
    };
    for (const Case& k : cases) {
        VariableInfo info;
        const int32_t c = Row(info, "c");
        info.SetValueText(c, k.column, k.text);
        const TVariableRecord& v = info.Row(c);
        const Extended field = k.column == vcGuess ? v.Guess : k.column == vcLower ? v.Lower : v.Upper;
        const int16_t source = k.column == vcGuess ? v.GuessVar : k.column == vcLower ? v.LowerVar : v.UpperVar;
        EXPECT_EQ(field, k.value) << k.text;
        EXPECT_EQ(source, *k.source ? FindVariable(k.source) : 0) << k.text;
        EXPECT_EQ(info.CellText(c, k.column), k.shown) << k.text;
        EXPECT_EQ(info.BadCellPending(), k.pending) << k.text;
        if (k.pending) {
            EXPECT_EQ(info.BadRow(), c);
            EXPECT_EQ(info.BadColumn(), k.column);
            EXPECT_FALSE(info.Accept()) << "OK waits for the bad cell";
        }
        // Nothing reaches the record before OK.
        EXPECT_EQ(Var("c")->Lower, -InfiniteValue);
        EXPECT_EQ(Var("c")->Guess, 1);
    }
}

TEST_F(VariableInfoTest, OkWritesTheEditsBackAndRefusesAnEmptyRange) {
    Var("c")->UnitsPending = 1;  // units a property call set
    VariableInfo info;
    const int32_t c = Row(info, "c");
    info.SetValueText(c, vcLower, "5");
    info.SetValueText(c, vcUpper, "2");
    info.SetValueText(c, vcGuess, "3");
    info.SetUnits(c, "kPa");
    test::ModelEventRecorder heard;
    EXPECT_FALSE(info.Accept());
    EXPECT_EQ(heard.Count(ModelEvent::VariableInfoChanged), 0u);
    EXPECT_EQ(info.BadRow(), c);
    EXPECT_EQ(info.BadColumn(), vcLower);
    EXPECT_EQ(Var("c")->Lower, -InfiniteValue);
    EXPECT_EQ(DocumentSaved, 1);

    info.SetValueText(c, vcUpper, "8");
    ASSERT_TRUE(info.Accept());
    EXPECT_EQ(Var("c")->Lower, 5);
    EXPECT_EQ(Var("c")->Upper, 8);
    EXPECT_EQ(Var("c")->Guess, 3);
    EXPECT_EQ(Var("c")->Units, "kPa");
    EXPECT_EQ(Var("c")->UnitsPending, 0);  // the typed units stay
    EXPECT_EQ(DocumentSaved, 0);
    // Windows that show the main program's units hear of it.
    const std::vector<TModelEventArgs> written = heard.Heard(ModelEvent::VariableInfoChanged);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].Module, MainModule);
    // The other rows are as they were.
    EXPECT_EQ(Var("d")->Lower, -InfiniteValue);
    EXPECT_EQ(Var("d")->Guess, 1);
}

TEST_F(VariableInfoTest, UnchangedOkLeavesTheDocumentSaved) {
    VariableInfo info;
    test::ModelEventRecorder heard;
    ASSERT_TRUE(info.Accept());
    EXPECT_EQ(DocumentSaved, 1);
    EXPECT_TRUE(heard.heard.empty());
}

TEST_F(VariableInfoTest, UnitsAreCutToThirtyCharacters) {
    VariableInfo info;
    const int32_t c = Row(info, "c");
    info.SetUnits(c, std::string(40, 'm'));
    EXPECT_EQ(info.CellText(c, vcUnits), std::string(30, 'm'));
}

TEST_F(VariableInfoTest, NumbersCanGoToEveryRowBelow) {
    VariableInfo info;
    info.SetValueText(0, vcUpper, "100", true);
    for (int32_t r = 0; r < info.RowCount(); ++r) {
        if (info.Row(r).IsString) EXPECT_EQ(info.Row(r).Upper, InfiniteValue);
        else EXPECT_EQ(info.Row(r).Upper, 100) << info.CellText(r, vcName);
    }
}

TEST_F(VariableInfoTest, FormatChoicesKeepTheOtherDisplayDigits) {
    Var("c")->Listed = PackDisplayCode(3, 2, dsHidden, 1);  // 1320: hidden
    Var("d")->Listed = static_cast<int16_t>(-PackDisplayCode(0, 5, dsBold, 0));  // selected
    VariableInfo info;
    const int32_t c = Row(info, "c");
    const int32_t d = Row(info, "d");
    EXPECT_EQ(info.CellText(c, vcStyle), "");
    EXPECT_TRUE(info.CellGreyed(c, vcDigits));
    // A kind chosen for a hidden variable shows it again.
    info.SetKind(c, FormatFixed);
    EXPECT_EQ(info.CellText(c, vcKind), "F");
    EXPECT_EQ(info.CellText(c, vcStyle), "N");
    info.SetDigits(c, 2);
    EXPECT_EQ(info.CellText(c, vcDigits), "2");
    info.SetDigits(c, 10);  // no such choice
    EXPECT_EQ(info.CellText(c, vcDigits), "2");
    info.SetStyle(d, dsBoxed);
    EXPECT_EQ(info.CellText(d, vcStyle), "X");
    ASSERT_TRUE(info.Accept());
    EXPECT_EQ(Var("c")->Format, (TNumberFormat{FormatFixed, 2}));
    EXPECT_EQ(Var("c")->Listed, PackDisplayCode(3, 2, dsNormal, 1));
    EXPECT_EQ(Var("d")->Listed, -PackDisplayCode(0, 5, dsBoxed, 0));
}

// Update takes the solution's values as guesses into the dialog only: Cancel keeps
// the old guesses, OK writes the new ones.
TEST_F(VariableInfoTest, UpdateTakesTheSolutionAsGuessesUntilOk) {
    SolutionAvailable = 1;
    {
        VariableInfo info;
        ASSERT_TRUE(info.UpdateAvailable());
        info.Update();
        EXPECT_EQ(info.Row(Row(info, "c")).Guess, 6);
        EXPECT_EQ(info.CellText(Row(info, "d"), vcGuess), "4");
        EXPECT_EQ(Var("c")->Guess, 1);  // not before OK
    }
    EXPECT_EQ(Var("c")->Guess, 1);
    VariableInfo info;
    info.Update();
    ASSERT_TRUE(info.Accept());
    EXPECT_EQ(Var("c")->Guess, 6);
    EXPECT_EQ(Var("d")->Guess, 4);
    SolutionAvailable = 0;
    EXPECT_FALSE(VariableInfo().UpdateAvailable());
}

// With the elements hidden an array is one row "X[]" whose changes go to every
// element; showing the elements again passes them on, units only to elements that
// have none.
TEST_F(VariableInfoTest, AnArrayRowSpeaksForItsElements) {
    Solve(Text({"X[1] = 1", "X[2] = 2", "X[3] = X[1] + X[2]", "y = X[3]"}));
    ASSERT_EQ(ErrorCode, 0);
    CurrentModule = MainModule;
    struct Case {
        bool showAgain;
        const char* unitsOfX2;
    } cases[] = {{false, "kg"}, {true, "m"}};
    for (const Case& c : cases) {
        for (const char* name : {"X[1]", "X[2]", "X[3]"}) Var(name)->Lower = -InfiniteValue, Var(name)->Units = "";
        Var("X[2]")->Units = "m";
        VariableInfo info;
        ASSERT_TRUE(info.HasArrays());
        EXPECT_EQ(info.RowCount(), 4);
        info.ShowArrayElements(false);
        ASSERT_EQ(info.RowCount(), 2);
        const int32_t x = info.CellText(0, vcName) == "X[]" ? 0 : 1;
        EXPECT_EQ(info.CellText(x, vcName), "X[]");
        EXPECT_TRUE(info.CellEditable(x, vcName));  // the array's name
        info.SetValueText(x, vcLower, "0");
        info.SetUnits(x, "kg");
        if (c.showAgain) {
            info.ShowArrayElements(true);
            EXPECT_EQ(info.RowCount(), 4);
            EXPECT_EQ(info.Row(info.FindRow("X[3]")).Lower, 0);
        }
        ASSERT_TRUE(info.Accept());
        for (const char* name : {"X[1]", "X[2]", "X[3]"}) EXPECT_EQ(Var(name)->Lower, 0) << name;
        EXPECT_EQ(Var("X[1]")->Units, "kg");
        EXPECT_EQ(Var("X[2]")->Units, c.unitsOfX2);
        EXPECT_EQ(Var("y")->Lower, -InfiniteValue);
    }
}

// The .VAR buttons work on the rows: Save writes the edits made so far, Open brings
// the file's entries into the rows, and only OK writes them to the records.
TEST_F(VariableInfoTest, VarFilesCarryTheRowsAndWaitForOk) {
    const std::string path = test::MakeTempFolder() + "/c.var";
    {
        VariableInfo info;
        info.SetValueText(Row(info, "c"), vcLower, "2");
        info.SetUnits(Row(info, "c"), "kPa");
        ASSERT_EQ(info.SaveVarFile(path, ""), 0);
    }
    EXPECT_EQ(Var("c")->Lower, -InfiniteValue);  // the save did not write the records
    EXPECT_EQ(Var("c")->Units, "");
    VariableInfo info;
    ASSERT_TRUE(info.OpenVarFile(path));
    EXPECT_EQ(info.Row(Row(info, "c")).Lower, 2);
    EXPECT_EQ(info.CellText(Row(info, "c"), vcUnits), "kPa");
    EXPECT_EQ(Var("c")->Lower, -InfiniteValue);
    ASSERT_TRUE(info.Accept());
    EXPECT_EQ(Var("c")->Lower, 2);
    EXPECT_EQ(Var("c")->Units, "kPa");
}

}  // namespace
}  // namespace qel
