// Inserting and deleting runs of the Parametric table and rows and columns of the
// Lookup table on real tables: where the rows go and what the new ones hold, the run
// range, the question before a table would be emptied, refused counts and positions,
// the column limit, the new columns' names, and the curves and equations that follow
// the Lookup columns.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/base/Handles.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/model/TableSection.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "platform/Platform.h"
#include "support/LookupTableFixture.h"
#include "support/ParametricTableFixture.h"
#include "support/QelTest.h"
#include "tables/ColumnLayout.h"
#include "tables/OpenTables.h"
#include "tables/TableReshape.h"

namespace qel {
namespace {

// Sends reshape requests to InsertDeleteRows and InsertDeleteLookupColumns and compares the
// outcome, the cells and the global counts with what should remain. Request builds the input as
// text, and Column reads a column back through TableFormOf, so the tables are kept among the
// program's open forms and freed in TearDown before the model. Starting cells have distinct
// values, which lets an expected list show where each row or column went; B marks a blank cell in
// these lists. Answers to message boxes are queued before the call that asks.
const Extended B = BlankValue;

class TableReshapeTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ASSERT_NE(CreateMainModule(), nullptr);
        CurrentModule = MainModule;
        for (const char* name : {"X", "Y"}) AddVariable(name);
    }
    void TearDown() override {
        // One test installs a callback that writes to its own local vector. It is dropped before
        // the forms are freed, so no later step can call it once that vector is gone.
        RemapPlotColumns.Reset();
        FreeTableForms();
        DestroyModelStore();
        QelTest::TearDown();
    }
    // X entered r, Y a result 10 r.
    TTableForm& Parametric(int32_t runs) {
        // Chosen before the table is made, because the first test counts the sum row among the
        // grid rows and reads the sum from it.
        Preferences.TableSumRow = 1;
        TTableForm& t = *KeepTableForm(test::MakeParametricTable({"X", "Y"}, runs));
        for (int32_t r = 1; r <= runs; ++r) {
            t.SetmyCell(ParametricTableKind, r, 1, r, 1);
            t.SetmyCell(-1, r, 2, 10.0L * r, 0);
        }
        // The range covers the whole table, so a test can see LastRun grow with the inserted runs.
        FirstRun = 1;
        LastRun = runs;
        return t;
    }
    // The expectations below rest on cells of ten times the column plus the row: 12 is column 1,
    // row 2, and 31 is column 3, row 1.
    static TTableForm& Lookup(int32_t rows, int32_t cols) { return test::KeepLabelledLookupTable(rows, cols); }
    // Count and position are passed as text because refusing unusable text is part of what is
    // tested. The after text counts only with ReshapeAfter: cases at the top or bottom leave it
    // empty and still succeed.
    static TReshapeRequest Request(bool insert, TReshapePosition position, const char* count, const char* after = "2") {
        TReshapeRequest r;
        r.Insert = insert;
        r.Position = position;
        r.CountText = count;
        r.AfterText = after;
        return r;
    }
    // Rows count from 1, so the value at index 0 is left out. The length comes from TableRows, so
    // a wrong global count shows up as a wrong list. The table must be open, as the form is used
    // without a null check.
    static std::vector<Extended> Column(int32_t kind, int32_t c) {
        TTableForm* t = TableFormOf(kind);
        std::vector<Extended> v;
        for (int32_t r = 1; r <= TableRows[static_cast<std::size_t>(kind)]; ++r)
            v.push_back(t->FindColumn(c)->Values[static_cast<std::size_t>(r)]);
        return v;
    }
};

TEST_F(TableReshapeTest, RunsInsertedAfterARunAreBlankInputsAndTheRunRangeFollows) {
    TTableForm& t = Parametric(5);
    // Runs 1 and 2 stay, the new runs become 3 to 5, and the old runs 3 to 5 move to 6 to 8.
    EXPECT_EQ(InsertDeleteRows(ParametricTableKind, Request(true, ReshapeAfter, "3", "2")).Outcome, TReshapeOutcome::Changed);
    EXPECT_EQ(TableRows[ParametricTableKind], 8);
    EXPECT_EQ(LastRun, 8);
    EXPECT_EQ(Column(ParametricTableKind, 1), (std::vector<Extended>{1, 2, B, B, B, 3, 4, 5}));
    EXPECT_EQ(Column(ParametricTableKind, 2), (std::vector<Extended>{10, 20, B, B, B, 30, 40, 50}));
    // New Parametric runs are not marked as entered, unlike new Lookup rows, which the next test
    // expects to be marked 1.
    for (int32_t r = 3; r <= 5; ++r) EXPECT_EQ(t.FindColumn(1)->Entered[static_cast<std::size_t>(r)], 0) << r;
    EXPECT_EQ(t.GridRows(), 10);  // header, 8 runs, the sum row
    // The sum sits one past the last run, at index 9 for 8 runs. Blank runs add nothing: 1+2+3+4+5
    // = 15.
    EXPECT_EQ(t.FindColumn(1)->Values[9], 15);
    EXPECT_EQ(DocumentSaved, 0);
}

TEST_F(TableReshapeTest, RowsGoAndComeWhereThePositionSays) {
    struct Case {
        bool insert;
        TReshapePosition position;
        const char* count;
        const char* after;
        std::vector<Extended> column;  // the Lookup table starts 11, 12, 13, 14
    };
    // The position after row 4 of 4 equals the bottom, and after row 0 equals the top. A deletion
    // stops at the end of the table: 10 rows after row 2 removes only rows 3 and 4 and leaves 11
    // and 12.
    const Case cases[] = {
        {true, ReshapeAtTop, "2", "", {B, B, 11, 12, 13, 14}},
        {true, ReshapeAtBottom, "1", "", {11, 12, 13, 14, B}},
        {true, ReshapeAfter, "1", "4", {11, 12, 13, 14, B}},
        {true, ReshapeAfter, "1", "0", {B, 11, 12, 13, 14}},
        {false, ReshapeAtTop, "1", "", {12, 13, 14}},
        {false, ReshapeAtBottom, "3", "", {11}},
        {false, ReshapeAfter, "10", "2", {11, 12}},
        {false, ReshapeAfter, "1", "1", {11, 13, 14}},
    };
    for (const Case& c : cases) {
        FreeTableForms();
        Lookup(4, 1);
        // A range inside the table, different from 1 to 4, would reveal a Lookup reshape that
        // touched the runs.
        FirstRun = 2;
        LastRun = 3;
        const TReshapeResult result = InsertDeleteRows(LookupTableKind, Request(c.insert, c.position, c.count, c.after));
        EXPECT_EQ(result.Outcome, TReshapeOutcome::Changed);
        EXPECT_EQ(Column(LookupTableKind, 1), c.column) << c.insert << " " << int(c.position) << " " << c.count;
        // Lookup rows inserted are blank but entered; the Parametric run range stays.
        for (std::size_t r = 1; r <= c.column.size(); ++r) EXPECT_EQ(TableFormOf(LookupTableKind)->FindColumn(1)->Entered[r], 1);
        EXPECT_EQ(FirstRun, 2);
        EXPECT_EQ(LastRun, 3);
    }
}

TEST_F(TableReshapeTest, EmptyingTheTableAsksFirst) {
    Lookup(4, 2);
    // The answer must be queued before the call, which asks while it runs. Asking to delete 10 of
    // 4 rows means all of them, so the question comes up, and Cancel keeps all four.
    platform_.answers.push_back(platform::mrCancel);
    EXPECT_EQ(InsertDeleteRows(LookupTableKind, Request(false, ReshapeAtBottom, "10")).Outcome, TReshapeOutcome::TableKept);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "This action will delete the table.  Continue?");
    EXPECT_EQ(TableRows[LookupTableKind], 4);
    platform_.answers.push_back(platform::mrOK);
    // A count exactly equal to the number of rows empties the table too. OK closes the form, so
    // TableFormOf then gives null.
    EXPECT_EQ(InsertDeleteRows(LookupTableKind, Request(false, ReshapeAtTop, "4")).Outcome, TReshapeOutcome::TableDeleted);
    EXPECT_EQ(TableFormOf(LookupTableKind), nullptr);
    // Every column too.
    Lookup(2, 3);
    platform_.answers.push_back(platform::mrOK);
    // After column 0 means from the first column on, and 5 is more than the 3 there are, so all of
    // them would go.
    EXPECT_EQ(InsertDeleteLookupColumns(Request(false, ReshapeAfter, "5", "0")).Outcome, TReshapeOutcome::TableDeleted);
    EXPECT_EQ(TableFormOf(LookupTableKind), nullptr);
}

TEST_F(TableReshapeTest, CountsAndPositionsThatCannotBeUsedAreRefused) {
    Parametric(4);
    struct Case {
        const char* count;
        const char* after;
        TReshapeOutcome outcome;
    };
    // With 4 runs the position may be 0 to 4, so 5 and -1 are refused. The count must be a whole
    // number of at least 1: 1.5 is refused, not rounded.
    const Case cases[] = {
        {"0", "2", TReshapeOutcome::CountRefused},  {"-3", "2", TReshapeOutcome::CountRefused},
        {"x", "2", TReshapeOutcome::CountRefused},  {"", "2", TReshapeOutcome::CountRefused},
        {"1.5", "2", TReshapeOutcome::CountRefused}, {"1", "5", TReshapeOutcome::AfterRefused},
        {"1", "-1", TReshapeOutcome::AfterRefused}, {"1", "two", TReshapeOutcome::AfterRefused},
    };
    for (const Case& c : cases) {
        for (bool insert : {true, false}) {
            EXPECT_EQ(InsertDeleteRows(ParametricTableKind, Request(insert, ReshapeAfter, c.count, c.after)).Outcome, c.outcome)
                << c.count << " after " << c.after;
        }
    }
    EXPECT_EQ(TableRows[ParametricTableKind], 4);
    EXPECT_EQ(Column(ParametricTableKind, 1), (std::vector<Extended>{1, 2, 3, 4}));
    // These refusals are told only by the outcome, with no message box, unlike the column limit.
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

TEST_F(TableReshapeTest, NewLookupColumnsAreNamedByNumberAndTheOthersMoveOn) {
    TTableForm& t = Lookup(2, 3);
    std::vector<int32_t> remapped;
    // The vector is indexed by the old column number and gives the new one. Entry 0 belongs to no
    // column, and 0 as a value means the column was deleted.
    RemapPlotColumns = [&](int32_t, const std::vector<int32_t>& newNumber) { remapped = newNumber; };
    auto* lookup = NewRecord<TEquationRecord>();
    lookup->Text = "v = LOOKUP('Lookup', 1, 2)";
    lookup->Tokens = {1, 244};
    auto* interpolate = NewRecord<TEquationRecord>();
    interpolate->Text = "v = INTERPOLATE('A', 'B', A=1)";
    interpolate->Tokens = {1, 241};
    interpolate->Next = lookup;
    // The list starts with interpolate and reaches lookup through Next, so the reshape has to walk
    // past the first equation to find both.
    MainModule->FirstEquation = interpolate;
    EXPECT_EQ(InsertDeleteLookupColumns(Request(true, ReshapeAtTop, "2")).Outcome, TReshapeOutcome::Changed);
    ASSERT_EQ(t.Columns.size(), 5u);
    const char* names[] = {"New 1", "New 2", "A", "B", "C"};
    for (int32_t c = 1; c <= 5; ++c) {
        EXPECT_EQ(t.FindColumn(c)->Name, names[c - 1]);
        // A Lookup column's VarIndex is its position, so it must be renumbered when columns move.
        EXPECT_EQ(t.FindColumn(c)->VarIndex, c);
    }
    EXPECT_EQ(t.FindColumn(1)->Format, (TNumberFormat{FormatAutomatic, 3}));
    EXPECT_EQ(t.FindColumn(1)->Values[2], B);
    // Row 2 of the former column A, found again two columns further right.
    EXPECT_EQ(t.FindColumn(3)->Values[2], 12);
    EXPECT_EQ(TableCols[LookupTableKind], 5);
    EXPECT_EQ(t.GridCols(), 6);
    // Two columns put in at the top move old columns 1, 2 and 3 to 3, 4 and 5.
    EXPECT_EQ(remapped, (std::vector<int32_t>{0, 3, 4, 5}));
    // Both equations lose their stored text, the one that gives a column by number and the one
    // that gives columns by name.
    EXPECT_TRUE(lookup->Text.empty());
    EXPECT_TRUE(interpolate->Text.empty());
    // The two columns after column 2 go (A and B); C becomes column 3 and its curves follow.
    EXPECT_EQ(InsertDeleteLookupColumns(Request(false, ReshapeAfter, "2", "2")).Outcome, TReshapeOutcome::Changed);
    ASSERT_EQ(t.Columns.size(), 3u);
    EXPECT_EQ(t.FindColumn(3)->Name, "C");
    EXPECT_EQ(t.FindColumn(3)->Values[1], 31);
    // Old columns 1 and 2 stay, 3 and 4 are gone, and 5 becomes 3.
    EXPECT_EQ(remapped, (std::vector<int32_t>{0, 1, 2, 0, 0, 3}));
}

TEST_F(TableReshapeTest, TheLookupTableHoldsAtMost500Columns) {
    Lookup(2, 498);
    // 498 + 3 = 501 exceeds the limit, so nothing is inserted, not even the two columns that would
    // fit. 498 + 2 = 500 is still allowed.
    EXPECT_EQ(InsertDeleteLookupColumns(Request(true, ReshapeAtBottom, "3")).Outcome, TReshapeOutcome::CountRefused);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "There is an upper limit of 500 columns.");
    EXPECT_EQ(TableCols[LookupTableKind], 498);
    EXPECT_EQ(InsertDeleteLookupColumns(Request(true, ReshapeAtBottom, "2")).Outcome, TReshapeOutcome::Changed);
    EXPECT_EQ(TableFormOf(LookupTableKind)->FindColumn(500)->Name, "New 500");
}

TEST_F(TableReshapeTest, AReshapedLookupTableIsStoredAndReadBackAsItIsShown) {
    TTableForm& t = Lookup(3, 2);
    // Column A becomes 11, blank, blank, 12, 13. The next call puts a new column between A and B,
    // named New 2 after its position.
    ASSERT_EQ(InsertDeleteRows(LookupTableKind, Request(true, ReshapeAfter, "2", "1")).Outcome, TReshapeOutcome::Changed);
    ASSERT_EQ(InsertDeleteLookupColumns(Request(true, ReshapeAfter, "1", "1")).Outcome, TReshapeOutcome::Changed);
    t.SetmyCell(LookupTableKind, 2, 2, 7, 1);
    ByteWriter out;
    WriteTableSection(out, t.MakeSection());
    ByteReader in(out.Data());
    TTableSection back;
    ASSERT_TRUE(ReadTableSection(in, LookupWindowKind, 9.0, back));
    // The original form must be gone first: Column finds its table through TableFormOf, and the
    // checks below should see only the one read back. The reference t must not be used after this.
    FreeTableForms();
    TTableForm* read = KeepTableForm(TTableForm::CreateFromSection(back));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Columns.size(), 3u);
    const char* names[] = {"A", "New 2", "B"};
    for (int32_t c = 1; c <= 3; ++c) EXPECT_EQ(read->FindColumn(c)->Name, names[c - 1]);
    EXPECT_EQ(Column(LookupTableKind, 1), (std::vector<Extended>{11, B, B, 12, 13}));
    EXPECT_EQ(Column(LookupTableKind, 2), (std::vector<Extended>{B, 7, B, B, B}));
    EXPECT_EQ(Column(LookupTableKind, 3), (std::vector<Extended>{21, B, B, 22, 23}));
}

}  // namespace
}  // namespace qel
