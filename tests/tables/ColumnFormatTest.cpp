// The Format dialog's rules on real tables: captions by table kind and selection, the
// example, which styles a column may take, formatting several columns at once, the
// length check of a Lookup title, moving a column (numbers, equations compiled anew)
// and Delete with its undo.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "core/base/Handles.h"
#include "core/base/RunState.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "support/LookupTableFixture.h"
#include "support/ParametricTableFixture.h"
#include "support/QelTest.h"
#include "tables/ColumnFormatDialogModel.h"
#include "tables/ColumnLayout.h"
#include "tables/OpenTables.h"

namespace qel {
namespace {

// Fixture for tests that build a real table, drive a TColumnFormatDialogModel over it as a user
// would drive the dialog, then read the table, its variables and the equations back. The model
// store has to exist before a table is made, since Parametric columns refer to variables by name.
class ColumnFormatTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ASSERT_NE(CreateMainModule(), nullptr);
        CurrentModule = MainModule;
        for (const char* name : {"T", "P", "H"}) AddVariable(name);
        // S$ gets its string flag by hand, so that the Parametric tests have one text column
        // beside the numeric T, P and H.
        VariableAt(MainModule, AddVariable("S$"))->IsString = 1;
    }
    void TearDown() override {
        // The handlers set by the tests capture local variables by reference, and those are gone
        // by now. Reset comes first so that freeing the tables cannot call into them; the tables
        // then go before the model store their columns refer to.
        RemapPlotColumns.Reset();
        FreeTableForms();
        DestroyModelStore();
        QelTest::TearDown();
    }
    static TTableForm& Lookup(int32_t rows, int32_t cols) { return test::KeepLabelledLookupTable(rows, cols); }
    TTableForm& Parametric(const std::vector<std::string>& columns, int32_t runs) {
        // The sum row is switched off before the table is built, so the table does not depend on a
        // preference left by something else.
        Preferences.TableSumRow = 0;
        return *KeepTableForm(test::MakeParametricTable(columns, runs));
    }
    // Puts an equation at the head of the main module's list, with the given code as its last
    // token. The non-empty Text is the marker the tests watch: a layout change empties it on
    // equations that must be compiled anew.
    TEquationRecord* Equation(TTokenCode code) {
        auto* e = NewRecord<TEquationRecord>();
        e->Text = "X = 1";
        e->Tokens = {1, code};
        e->Next = MainModule->FirstEquation;
        MainModule->FirstEquation = e;
        return e;
    }
};

TEST_F(ColumnFormatTest, CaptionAndControlsFollowTheTableKindAndTheSelection) {
    Parametric({"T", "P", "H"}, 2);
    Lookup(2, 4);
    struct Case {
        int32_t kind;
        TGridRect selection;
        const char* caption;
        bool title, deleteShown;
    };
    // A selection reads left column, top row, right column, bottom row, so {2, 1, 4, 2} covers
    // columns 2 to 4. Several columns share neither a title nor a Delete, and their caption no
    // longer names the table kind.
    const Case cases[] = {
        {ParametricTableKind, {2, 1, 2, 1}, "Format Parametric Table Column 2", false, true},
        {LookupTableKind, {2, 1, 2, 1}, "Format Lookup Table Column 2", true, true},
        {LookupTableKind, {2, 1, 4, 2}, "Format Columns 2 to 4", true, false},
    };
    for (const Case& c : cases) {
        TColumnFormatDialogModel s(*TableFormOf(c.kind), 2, c.selection);
        EXPECT_EQ(s.Caption(), c.caption);
        EXPECT_EQ(s.TitleEnabled(), c.title) << c.caption;
        EXPECT_EQ(s.DeleteShown(), c.deleteShown) << c.caption;
    }
}

TEST_F(ColumnFormatTest, TheExampleIsTheFirstCellOr987654321InTheChosenFormat) {
    TTableForm& t = Lookup(2, 2);
    // Blanks row 1 of column 2, so that column falls back to 987.654321, while column 1 still
    // shows its own first value, 11.
    t.SetmyCell(LookupTableKind, 1, 2, BlankValue, 1);
    struct Case {
        int32_t column;
        uint8_t kind;
        int16_t digits;
        const char* caption;
    };
    // With the fallback number, two fixed digits give 987.65 and three exponential digits give
    // 9.877E+02. A string format has no numeric example, so the caption is the bare word.
    const Case cases[] = {
        {2, FormatFixed, 2, "Format: 987.65"},
        {2, FormatExponential, 3, "Format: 9.877E+02"},
        {1, FormatFixed, 1, "Format: 11.0"},
        {2, FormatString, 2, "Format"},
    };
    for (const Case& c : cases) {
        TColumnFormatDialogModel s(t, c.column, {c.column, 1, c.column, 1});
        s.SetKind(c.kind);
        s.SetDigits(c.digits);
        EXPECT_EQ(s.FormatGroupCaption(), c.caption);
    }
}

TEST_F(ColumnFormatTest, ANumericParametricColumnCannotBecomeAStringColumnALookupColumnCan) {
    TTableForm& p = Parametric({"T", "S$"}, 2);
    TColumnFormatDialogModel numeric(p, 1, {1, 1, 1, 1});
    EXPECT_FALSE(numeric.StringStyleEnabled());
    // The refused style is dropped without an error: the format stays automatic, and the other
    // styles remain open to the column.
    numeric.SetKind(FormatString);
    EXPECT_EQ(numeric.Format().Kind, FormatAutomatic);
    EXPECT_TRUE(numeric.StyleEnabled());
    // A string column of the Parametric table keeps its style.
    VariableAt(MainModule, FindVariable("S$"))->Format.Kind = FormatString;
    TColumnFormatDialogModel text(p, 2, {2, 1, 2, 1});
    EXPECT_FALSE(text.StyleEnabled());

    TTableForm& l = Lookup(2, 2);
    TColumnFormatDialogModel lookup(l, 2, {2, 1, 2, 1});
    ASSERT_TRUE(lookup.StringStyleEnabled());
    lookup.SetKind(FormatString);
    lookup.Apply();
    EXPECT_TRUE(l.StrVarType(2));
    EXPECT_FALSE(lookup.DigitsEnabled());
}

TEST_F(ColumnFormatTest, FormattingSeveralColumnsChangesFormatsAndColoursOnly) {
    TTableForm& t = Lookup(3, 5);
    // Column 3 was clicked, but the selection {2, 2, 4, 3} decides what is formatted: columns 2 to
    // 4.
    TColumnFormatDialogModel s(t, 3, {2, 2, 4, 3});
    s.SetKind(FormatFixed);
    s.SetDigits(1);
    s.ColorIndex = 3;
    // Title, units and the move are set on purpose although they belong to a single column; Apply
    // has to ignore them, which the name and value checks below prove.
    s.Title = "Ignored";
    s.Units = "kPa";
    s.SpinUp();
    s.Apply();
    for (int32_t c = 1; c <= 5; ++c) {
        const TTableColumn& col = *t.FindColumn(c);
        const bool chosen = c >= 2 && c <= 4;
        EXPECT_EQ(col.Format == (TNumberFormat{FormatFixed, 1}), chosen) << c;
        EXPECT_EQ(col.ColorIndex, chosen ? 3 : 0) << c;
        EXPECT_EQ(col.Name, std::string(1, static_cast<char>('A' + c - 1))) << c;
        // The fixture fills a cell with 10 times its column plus its row, so row 1 of column 4
        // holds 41. A moved column would show up here.
        EXPECT_EQ(col.Values[1], 10.0L * c + 1) << c;
    }
    // After Apply the selection shrinks to its top left cell, column 2 and row 2.
    EXPECT_EQ(s.Selection(), (TGridRect{2, 2, 2, 2}));
}

TEST_F(ColumnFormatTest, AParametricColumnGivesItsFormatAndUnitsToItsVariable) {
    TTableForm& t = Parametric({"T", "P"}, 2);
    // A copy, not a reference, because Apply writes the new format into this same variable record.
    const TNumberFormat before = VariableAt(MainModule, FindVariable("P"))->Format;
    TColumnFormatDialogModel s(t, 2, {2, 1, 2, 1});
    s.SetKind(FormatExponential);
    s.SetDigits(2);
    s.Units = "kPa";
    s.Apply();
    const TVariableRecord* p = VariableAt(MainModule, FindVariable("P"));
    EXPECT_EQ(p->Format, (TNumberFormat{FormatExponential, 2}));
    EXPECT_EQ(p->Units, "kPa");
    // Undo gives the variable its format back.
    t.Undo();
    EXPECT_EQ(VariableAt(MainModule, FindVariable("P"))->Format, before);
}

TEST_F(ColumnFormatTest, ALookupTitleAndItsUnitsStayBelowThirtyCharacters) {
    TTableForm& t = Lookup(2, 1);
    struct Case {
        const char* title;
        const char* units;
        bool tooLong;
        const char* name;
    };
    // The name is the trimmed title, a carriage return and the units in brackets. The length check
    // counts title and units alone: 25 + 3 = 28 passes, 27 + 3 = 30 does not. The stored name is
    // cut at 30 characters in both cases, so the second loses its closing bracket and the third
    // ends in "[k".
    const Case cases[] = {
        {"  Temperature  ", "C", false, "Temperature\r[C]"},
        {"Outlet temperature of the", "kPa", false, "Outlet temperature of the\r[kPa"},
        {"Outlet temperature of the w", "kPa", true, "Outlet temperature of the w\r[k"},
        {"Flow", "", false, "Flow"},
    };
    for (const Case& c : cases) {
        TColumnFormatDialogModel s(t, 1, {1, 1, 1, 1});
        s.Title = c.title;
        s.Units = c.units;
        EXPECT_EQ(s.TitleTooLong(), c.tooLong) << c.title;
        // No accepts the name cut to 30 characters.
        s.Apply();
        EXPECT_EQ(t.FindColumn(1)->Name, c.name);
    }
}

TEST_F(ColumnFormatTest, MovingALookupColumnRenumbersTheColumnsAndTheCurvesFollow) {
    TTableForm& t = Lookup(2, 3);
    std::vector<int32_t> remapped;
    RemapPlotColumns = [&](int32_t kind, const std::vector<int32_t>& newNumber) {
        EXPECT_EQ(kind, LookupTableKind);
        remapped = newNumber;
    };
    // Codes 244 and 241 stand for equations that depend on the column numbers; code 3 is the
    // control that must keep its text.
    TEquationRecord* lookup = Equation(244);
    TEquationRecord* interpolate = Equation(241);
    TEquationRecord* other = Equation(3);
    TColumnFormatDialogModel s(t, 3, {3, 1, 3, 1});
    // Three steps down from column 3 go 2, 1 and then stay at 1, so the lower limit is tested
    // along with the move.
    s.SpinDown();
    s.SpinDown();
    s.SpinDown();
    EXPECT_EQ(s.Target(), 1);
    s.Apply();
    const char* names[] = {"C", "A", "B"};
    for (int32_t c = 1; c <= 3; ++c) {
        EXPECT_EQ(t.FindColumn(c)->Name, names[c - 1]);
        EXPECT_EQ(t.FindColumn(c)->VarIndex, c);
    }
    // Row 2 of the old column 3 holds 32, so the values travelled with the name.
    EXPECT_EQ(t.FindColumn(1)->Values[2], 32);
    // The index is the old column number and the entry the new one, with slot 0 unused: 1 goes to
    // 2, 2 to 3 and 3 to 1.
    EXPECT_EQ(remapped, (std::vector<int32_t>{0, 2, 3, 1}));
    EXPECT_TRUE(lookup->Text.empty());
    EXPECT_TRUE(interpolate->Text.empty());
    EXPECT_FALSE(other->Text.empty());
    EXPECT_EQ(DocumentSaved, 0);
}

TEST_F(ColumnFormatTest, TheTypedPositionStaysWithinTheColumns) {
    TTableForm& t = Lookup(2, 4);
    TColumnFormatDialogModel s(t, 2, {2, 1, 2, 1});
    struct Case {
        const char* typed;
        int32_t target;
    };
    // A number past the end is pulled to the last column, 9 to 4, and 0 or an empty text gives 1.
    // A leading blank is accepted. The last case leaves the target at 2 for the steps below.
    for (const Case& c : {Case{"3", 3}, Case{"9", 4}, Case{"0", 1}, Case{"", 1}, Case{" 2", 2}}) {
        s.TargetTyped(c.typed);
        EXPECT_EQ(s.Target(), c.target) << c.typed;
    }
    for (int i = 0; i < 5; ++i) s.SpinUp();
    EXPECT_EQ(s.Target(), 4);
}

TEST_F(ColumnFormatTest, DeleteRemovesTheColumnAndUndoBringsItBack) {
    TTableForm& t = Lookup(2, 3);
    std::vector<int32_t> remapped;
    RemapPlotColumns = [&](int32_t, const std::vector<int32_t>& newNumber) { remapped = newNumber; };
    TColumnFormatDialogModel s(t, 2, {2, 1, 2, 1});
    s.DeleteColumn();
    ASSERT_EQ(t.Columns.size(), 2u);
    EXPECT_EQ(t.FindColumn(2)->Name, "C");
    EXPECT_EQ(TableCols[LookupTableKind], 2);
    // The curves of column 3 now read column 2; column 2's had nothing to read.
    EXPECT_EQ(remapped, (std::vector<int32_t>{0, 1, 0, 2}));
    // A lookup compiled against the two columns compiles anew once Undo gives three,
    // and the curves go back to their columns.
    TEquationRecord* lookup = Equation(244);
    // The equation was added after the delete, so its text must still be there; otherwise the
    // check after Undo would prove nothing.
    ASSERT_FALSE(lookup->Text.empty());
    t.Undo();
    EXPECT_TRUE(lookup->Text.empty());
    // The map now starts from the two-column table: 1 stays and 2 goes back to 3. The restored
    // column has no old number and so no entry.
    EXPECT_EQ(remapped, (std::vector<int32_t>{0, 1, 3}));
    ASSERT_EQ(t.Columns.size(), 3u);
    EXPECT_EQ(t.FindColumn(2)->Name, "B");
    EXPECT_EQ(t.FindColumn(2)->Values[1], 21);
}

}  // namespace
}  // namespace qel
