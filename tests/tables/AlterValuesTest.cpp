// Alter Values on a column (the header's icon or the cell popup) and Alter Parametric
// Table Values (Tables menu) on real tables: the series by last value, increment
// and multiplier, the rows refused, the results blanked in the Parametric table, the
// macro line, the values proposed on opening, Clear Values, and Cancel after Apply.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/text/StringPool.h"
#include "support/MacroLineRecorder.h"
#include "support/ParametricTableFixture.h"
#include "support/QelTest.h"
#include "tables/ColumnAlterDialogModel.h"
#include "tables/OpenTables.h"
#include "tables/ParametricAlterDialogModel.h"

namespace qel {
namespace {

const Extended B = BlankValue;

class AlterValuesTest : public test::QelTest {
protected:
    // The module has to exist before variables are added to it. S$ is marked as a string by hand,
    // which gives the tests a column that cannot take a series.
    void SetUp() override {
        QelTest::SetUp();
        ASSERT_NE(CreateMainModule(), nullptr);
        for (const char* name : {"X", "T", "Y"}) AddVariable(name);
        VariableAt(MainModule, AddVariable("S$"))->IsString = 1;
    }
    void TearDown() override {
        FreeTableForms();
        DestroyModelStore();
        QelTest::TearDown();
    }
    // X entered 1..runs, T entered 5 each, Y a result 10 r.
    TTableForm& Parametric(int32_t runs, bool sumRow) {
        // The preference is set before the table is made. With a sum row, row runs + 1 of a column
        // holds its total, so data checks stop at row runs.
        Preferences.TableSumRow = sumRow ? 1 : 0;
        TTableForm& t = *KeepTableForm(test::MakeParametricTable({"X", "T", "Y", "S$"}, runs));
        for (int32_t r = 1; r <= runs; ++r) {
            t.SetmyCell(ParametricTableKind, r, 1, r, 1);
            t.SetmyCell(ParametricTableKind, r, 2, 5, 1);
            // Y is written as a calculated result, unlike the entered cells of X and T, so that an
            // Apply has something to blank.
            t.SetmyCell(-1, r, 3, 10.0L * r, 0);
        }
        FirstRun = 1;
        LastRun = runs;
        return t;
    }
    TTableForm& Lookup(int32_t rows) {
        TableRows[LookupTableKind] = rows;
        TableCols[LookupTableKind] = 2;
        TTableForm& t = *KeepTableForm(TTableForm::Create(LookupTableKind));
        for (int32_t r = 1; r <= rows; ++r) t.SetmyCell(LookupTableKind, r, 1, r, 1);
        return t;
    }
    // Values is indexed by row from 1, so element 0 is skipped and the result compares directly
    // with a list of the data rows.
    static std::vector<Extended> Column(TTableForm& t, int32_t c, int32_t rows) {
        std::vector<Extended> v;
        for (int32_t r = 1; r <= rows; ++r) v.push_back(t.FindColumn(c)->Values[static_cast<std::size_t>(r)]);
        return v;
    }
};

TEST_F(AlterValuesTest, AColumnTakesASeriesByLastValueIncrementOrMultiplier) {
    struct Case {
        const char* first;
        const char* last;
        TSeriesMode mode;
        const char* firstValue;
        const char* second;
        std::vector<Extended> column;  // rows 1..6 afterwards (the table starts 1..6)
    };
    // Last value spreads the difference over the steps: 0 to 100 in rows 1 to 5 is 100 / 4 = 25 a
    // row. A multiplier of 2 gives 1, 2, 4, 8. Over the single row 3 there is no step, so the
    // first value 7 wins over the last value 100. Rows outside the range keep their numbers.
    const Case cases[] = {
        {"1", "5", SeriesLastValue, "0", "100", {0, 25, 50, 75, 100, 6}},
        {"1", "4", SeriesMultiplier, "1", "2", {1, 2, 4, 8, 5, 6}},
        {"2", "4", SeriesIncrement, "20", "-5", {1, 20, 15, 10, 5, 6}},
        {"3", "3", SeriesLastValue, "7", "100", {1, 2, 7, 4, 5, 6}},
        {"6", "6", SeriesIncrement, "1E3", "1", {1, 2, 3, 4, 5, 1000}},
    };
    for (const Case& c : cases) {
        FreeTableForms();
        TTableForm& t = Lookup(6);
        // The last argument is true for the header icon and false for the cell popup; with true an
        // undo copy is made, on which the Clear Values test relies.
        TColumnAlterDialogModel s(t, 1, {1, 1, 1, 1}, true);
        s.FirstRowText = c.first;
        s.LastRowText = c.last;
        s.SetMode(c.mode);
        s.FirstValueText = c.firstValue;
        s.SecondText = c.second;
        EXPECT_EQ(s.Apply(), TAlterEntry::None) << c.first << ".." << c.last;
        EXPECT_EQ(Column(t, 1, 6), c.column) << c.first << ".." << c.last;
        EXPECT_EQ(t.FindColumn(1)->AlterMode, c.mode);
    }
}

TEST_F(AlterValuesTest, RowsBeyondTheDataOrValuesThatCannotBeReadChangeNothing) {
    TTableForm& t = Parametric(4, true);
    struct Case {
        const char* first;
        const char* last;
        const char* firstValue;
        const char* second;
        TAlterEntry refused;
    };
    // Each case spoils one entry, and Apply has to name the one at fault. With four runs row 5 is
    // the sum row, which is refused just like 9999. Rows 3 and 2 both exist, but the last row gets
    // the blame for the wrong order.
    const Case cases[] = {
        {"1", "9999", "0", "1", TAlterEntry::LastRow},
        {"1", "5", "0", "1", TAlterEntry::LastRow},  // the sum row
        {"0", "2", "0", "1", TAlterEntry::FirstRow},
        {"x", "2", "0", "1", TAlterEntry::FirstRow},
        {"1.5", "2", "0", "1", TAlterEntry::FirstRow},
        {"3", "2", "0", "1", TAlterEntry::LastRow},
        {"1", "2", "abc", "1", TAlterEntry::FirstValue},
        {"1", "2", "0", "", TAlterEntry::SecondValue},
    };
    for (const Case& c : cases) {
        TColumnAlterDialogModel s(t, 1, {1, 1, 1, 1}, true);
        s.FirstRowText = c.first;
        s.LastRowText = c.last;
        s.FirstValueText = c.firstValue;
        s.SecondText = c.second;
        EXPECT_EQ(s.Apply(), c.refused) << c.first << ".." << c.last << " " << c.firstValue << " " << c.second;
        EXPECT_EQ(Column(t, 1, 4), (std::vector<Extended>{1, 2, 3, 4}));
        // Y is checked too, because a refused Apply must stop before it blanks any results.
        EXPECT_EQ(Column(t, 3, 4), (std::vector<Extended>{10, 20, 30, 40}));
    }
}

TEST_F(AlterValuesTest, AParametricColumnBlanksTheResultsOfItsRunsAndRecordsTheLine) {
    TTableForm& t = Parametric(4, true);
    TTableForm& l = Lookup(3);
    test::MacroLineRecorder recorder;
    recorder.Start();
    TColumnAlterDialogModel s(t, 2, {2, 1, 2, 1}, false);
    EXPECT_EQ(s.Caption(), "T:  Column 2");
    s.FirstRowText = "2";
    s.LastRowText = "3";
    s.SetMode(SeriesIncrement);
    s.FirstValueText = "20";
    s.SecondText = "5";
    ASSERT_EQ(s.Apply(), TAlterEntry::None);
    // An increment of 5 from 20 gives 20 and 25 in runs 2 and 3 only. Y goes blank in just those
    // runs, as it no longer matches T, and the sum becomes 5 + 20 + 25 + 5 = 55.
    EXPECT_EQ(Column(t, 2, 4), (std::vector<Extended>{5, 20, 25, 5}));
    EXPECT_EQ(Column(t, 3, 4), (std::vector<Extended>{10, B, B, 40}));
    // The sum row holds the new sum.
    EXPECT_EQ(t.FindColumn(2)->Values[5], 55);
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"AlterValues  T  Rows=2..3  First=20 Inc=5"}));
    // The Lookup table records nothing.
    TColumnAlterDialogModel lookup(l, 1, {1, 1, 1, 1}, false);
    lookup.FirstValueText = "1";
    lookup.SecondText = "2";
    ASSERT_EQ(lookup.Apply(), TAlterEntry::None);
    EXPECT_EQ(recorder.lines.size(), 1u);
}

TEST_F(AlterValuesTest, OpeningProposesTheSelectedRowsAndTheSeriesTheyHold) {
    TTableForm& t = Parametric(6, true);
    for (int32_t r = 1; r <= 6; ++r) t.SetmyCell(ParametricTableKind, r, 1, 3.0L * r, 1);
    struct Case {
        TGridRect selection;
        TSeriesMode mode;
        const char *first, *last, *firstValue, *second;
    };
    // X holds 3r. A selection of one cell stands for the whole column, rows 1 to 6 with 3 and 18;
    // rows 2 to 4 give 6 and 12. The second value depends on the mode: the increment is 9 - 6 = 3,
    // and the multiplier is the ratio of the first two rows, 9 / 6 = 1.5.
    const Case cases[] = {
        {{1, 1, 1, 1}, SeriesLastValue, "1", "6", "3", "18"},
        {{1, 2, 1, 4}, SeriesLastValue, "2", "4", "6", "12"},
        {{1, 2, 1, 4}, SeriesIncrement, "2", "4", "6", "3"},
        {{1, 2, 1, 4}, SeriesMultiplier, "2", "4", "6", "1.5"},
        {{2, 3, 2, 5}, SeriesLastValue, "1", "6", "3", "18"},  // another column's selection
    };
    for (const Case& c : cases) {
        // The mode is stored on the column before the dialog opens, because opening takes it from
        // there and works out the second value to suit.
        t.FindColumn(1)->AlterMode = c.mode;
        TColumnAlterDialogModel s(t, 1, c.selection, true);
        EXPECT_EQ(s.FirstRowText, c.first);
        EXPECT_EQ(s.LastRowText, c.last);
        EXPECT_EQ(s.FirstValueText, c.firstValue);
        EXPECT_EQ(s.SecondText, c.second) << static_cast<int>(c.mode);
        EXPECT_EQ(s.Mode(), c.mode);
    }
}

TEST_F(AlterValuesTest, ClearValuesBlanksTheRowsAndTheirResults) {
    TTableForm& t = Parametric(4, false);
    TColumnAlterDialogModel s(t, 1, {1, 1, 1, 1}, true);
    s.ClearValues = true;
    s.FirstRowText = "3";
    s.LastRowText = "4";
    ASSERT_EQ(s.Apply(), TAlterEntry::None);
    EXPECT_EQ(Column(t, 1, 4), (std::vector<Extended>{1, 2, B, B}));
    EXPECT_EQ(Column(t, 3, 4), (std::vector<Extended>{10, 20, B, B}));
    EXPECT_EQ(t.FindColumn(1)->Entered[3], 0);
    // The header icon made the undo copy: Undo gives the rows back.
    t.Undo();
    EXPECT_EQ(Column(t, 1, 4), (std::vector<Extended>{1, 2, 3, 4}));
}

TEST_F(AlterValuesTest, TheTablesMenuDialogFillsRunsBySeries) {
    struct Case {
        TSeriesMode mode;
        const char* second;
        std::vector<Extended> column;
    };
    // Ten runs take nine steps: last value 10 gives (10 - 1) / 9 = 1 a run, the multiplier ends at
    // 2^9 = 512 and the increment at 1 + 9 x 0.5 = 5.5. These numbers are exact in binary, so
    // plain equality holds.
    const Case cases[] = {
        {SeriesLastValue, "10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {SeriesMultiplier, "2", {1, 2, 4, 8, 16, 32, 64, 128, 256, 512}},
        {SeriesIncrement, "0.5", {1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5}},
    };
    for (const Case& c : cases) {
        FreeTableForms();
        TTableForm& t = Parametric(10, true);
        TParametricAlterDialogModel s(t);
        // Choose counts columns from 0, while FindColumn and SetmyCell count from 1, so this picks
        // T, column 2.
        s.Choose(1);
        s.FirstRunText = "1";
        s.LastRunText = "10";
        s.FirstValueText = "1";
        s.SecondText = c.second;
        s.Mode = c.mode;
        ASSERT_EQ(s.Apply(), TAlterEntry::None);
        EXPECT_EQ(Column(t, 2, 10), c.column);
        for (int32_t r = 1; r <= 10; ++r) EXPECT_EQ(t.FindColumn(3)->Values[static_cast<std::size_t>(r)], B);
    }
}

TEST_F(AlterValuesTest, TheTablesMenuDialogTakesItsRunRangeAndRefusesWhatItCannotRead) {
    TTableForm& t = Parametric(5, false);
    TParametricAlterDialogModel s(t);
    // Without a Choose the dialog stands on the first column, X, and proposes an increment from 1.
    // The Apply calls below rely on that column.
    EXPECT_EQ(s.ColumnTitles, (std::vector<std::string>{"X", "T", "Y", "S$"}));
    EXPECT_EQ(s.FirstValueText, "1");
    EXPECT_EQ(s.Mode, SeriesIncrement);
    // "Last value" over one run sets it to the first value.
    s.FirstRunText = "3";
    s.LastRunText = "3";
    s.FirstValueText = "42";
    s.SecondText = "100";
    s.Mode = SeriesLastValue;
    ASSERT_EQ(s.Apply(), TAlterEntry::None);
    EXPECT_EQ(Column(t, 1, 5), (std::vector<Extended>{1, 2, 42, 4, 5}));
    // Apply writes the accepted range back to the global run range.
    EXPECT_EQ(FirstRun, 3);
    EXPECT_EQ(LastRun, 3);
    // A last run past the table is cut to it; one before the first run is raised to it.
    s.FirstRunText = "4";
    s.LastRunText = "99";
    s.Mode = SeriesIncrement;
    s.SecondText = "1";
    ASSERT_EQ(s.Apply(), TAlterEntry::None);
    EXPECT_EQ(LastRun, 5);
    // The first value text is still 42, so runs 4 and 5 become 42 and 43 while run 3 keeps its
    // earlier 42.
    EXPECT_EQ(Column(t, 1, 5), (std::vector<Extended>{1, 2, 42, 42, 43}));
    struct Case {
        const char *first, *last, *firstValue, *second;
        TAlterEntry refused;
    };
    // A first run past the table's five is refused, whereas a last run past the end is cut, so 6
    // to 9 fails on its first entry. An empty text or a number with a tail, such as 1x, is refused
    // as well.
    const Case refusals[] = {
        {"a", "2", "1", "1", TAlterEntry::FirstRow},
        {"6", "9", "1", "1", TAlterEntry::FirstRow},
        {"1", "", "1", "1", TAlterEntry::LastRow},
        {"1", "2", "?", "1", TAlterEntry::FirstValue},
        {"1", "2", "1", "1x", TAlterEntry::SecondValue},
    };
    for (const Case& c : refusals) {
        s.FirstRunText = c.first;
        s.LastRunText = c.last;
        s.FirstValueText = c.firstValue;
        s.SecondText = c.second;
        EXPECT_EQ(s.Apply(), c.refused) << c.first << " " << c.last << " " << c.firstValue << " " << c.second;
        EXPECT_EQ(Column(t, 1, 5), (std::vector<Extended>{1, 2, 42, 42, 43}));
    }
    // INF is a value.
    s.FirstRunText = "1";
    s.LastRunText = "1";
    s.FirstValueText = "-inf";
    s.SecondText = "1";
    ASSERT_EQ(s.Apply(), TAlterEntry::None);
    EXPECT_EQ(t.FindColumn(1)->Values[1], -InfiniteValue);
}

TEST_F(AlterValuesTest, ClearingInputsBlanksTheirRunsAndAStringColumnForcesClear) {
    TTableForm& t = Parametric(4, false);
    t.SetmyCell(-1, 4, 1, 99, 0);  // run 4's X is a result
    // The entered mark from the fixture is cleared by hand, so that run 4 no longer counts as
    // having X as an input.
    t.FindColumn(1)->Entered[4] = 0;
    t.SetmyCell(ParametricTableKind, 2, 4, PoolString("R134a"), 1);
    TParametricAlterDialogModel s(t);
    // A string column cannot take a series, so clearing is switched on and setting values is
    // locked. Choosing X again must undo both, or a visit to S$ would leave the dialog set to
    // clear.
    s.Choose(3);
    EXPECT_FALSE(s.SetValuesEnabled());
    EXPECT_TRUE(s.ClearValues);
    s.Choose(0);
    EXPECT_TRUE(s.SetValuesEnabled());
    EXPECT_FALSE(s.ClearValues);
    s.ClearValues = true;
    s.FirstRunText = "2";
    s.LastRunText = "4";
    ASSERT_EQ(s.Apply(), TAlterEntry::None);
    EXPECT_EQ(Column(t, 1, 4), (std::vector<Extended>{1, B, B, B}));
    // Runs 2 and 3 had inputs: their results go; run 4's X was a result: Y stays.
    EXPECT_EQ(Column(t, 3, 4), (std::vector<Extended>{10, B, B, 40}));
}

TEST_F(AlterValuesTest, CancelUndoesEveryApply) {
    TTableForm& t = Parametric(3, true);
    {
        // The first Apply gives 7, 8, 9 and the second 100, 101, 102. Cancel must go back to the
        // table as it was before the dialog, not merely one Apply back.
        TParametricAlterDialogModel s(t);
        s.FirstRunText = "1";
        s.LastRunText = "3";
        s.FirstValueText = "7";
        s.SecondText = "1";
        ASSERT_EQ(s.Apply(), TAlterEntry::None);
        s.FirstValueText = "100";
        ASSERT_EQ(s.Apply(), TAlterEntry::None);
        EXPECT_EQ(Column(t, 1, 3), (std::vector<Extended>{100, 101, 102}));
        s.Cancel();
    }
    EXPECT_EQ(Column(t, 1, 3), (std::vector<Extended>{1, 2, 3}));
    EXPECT_EQ(Column(t, 3, 3), (std::vector<Extended>{10, 20, 30}));
    // Row 4 is the sum row: 1 + 2 + 3 = 6 again.
    EXPECT_EQ(t.FindColumn(1)->Values[4], 6);
    EXPECT_FALSE(t.HasUndo());
}

}  // namespace
}  // namespace qel
