// The table window model without a display: creation, cells, the Parametric sum row
// and runs, undo, deleting columns, the Integral run selector and the stored section.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/text/StringPool.h"
#include "support/QelTest.h"
#include "tables/TableForm.h"

namespace qel {
namespace {

// Drives table windows through their methods and reads back cells, names and text. The fixture
// makes a model with the numeric variables X and Y and the string variable S$, and its helpers put
// the table size and columns in globals before calling Create. Creation also registers the form in
// TableForms and destroying it clears that entry; tables_ owns the forms and is emptied before the
// model goes. In SetmyCell and GetMyCell the last argument tells an entered value (1) from a
// computed one (0).
class TableFormTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ASSERT_NE(CreateMainModule(), nullptr);
        x_ = AddVariable("X");
        y_ = AddVariable("Y");
        s_ = AddVariable("S$");
        VariableAt(MainModule, s_)->IsString = 1;
    }
    void TearDown() override {
        tables_.clear();
        DestroyModelStore();
        QelTest::TearDown();
    }
    // The preference decides at creation whether there is a sum row, so it is set before Create.
    // Columns 1 to 3 are X, Y and S$, in the order of ParametricColumnVars.
    TTableForm* Parametric(int32_t runs, bool sumRow) {
        Preferences.TableSumRow = sumRow ? 1 : 0;
        TableRows[ParametricTableKind] = runs;
        TableCols[ParametricTableKind] = 3;
        ParametricColumnVars = {static_cast<int16_t>(x_), static_cast<int16_t>(y_), static_cast<int16_t>(s_)};
        return Keep(TTableForm::Create(ParametricTableKind));
    }
    TTableForm* Lookup(int32_t rows, int32_t cols) {
        TableRows[LookupTableKind] = rows;
        TableCols[LookupTableKind] = cols;
        return Keep(TTableForm::Create(LookupTableKind));
    }
    // Takes ownership and returns a plain pointer, valid until tables_ is cleared. A failed
    // creation comes back as null.
    TTableForm* Keep(std::unique_ptr<TTableForm> form) {
        tables_.push_back(std::move(form));
        return tables_.back().get();
    }
    int32_t x_ = 0, y_ = 0, s_ = 0;
    std::vector<std::unique_ptr<TTableForm>> tables_;
};

TEST_F(TableFormTest, CreationFillsColumnsByKind) {
    TTableForm* p = Parametric(4, true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(TableForms[ParametricTableKind], p);
    EXPECT_EQ(p->GridRows(), 4 + 1 + 1);
    EXPECT_EQ(p->ColumnName(2), "Y");
    EXPECT_TRUE(p->StrVarType(3));
    uint8_t entered = 9;
    EXPECT_EQ(p->GetMyCell(1, 1, CellWantsEither, nullptr, &entered), BlankValue);
    EXPECT_EQ(entered, 0);
    TTableForm* l = Lookup(2, 2);
    EXPECT_EQ(l->ColumnName(2), "Column2");
    // An empty Lookup cell counts as entered, unlike the empty Parametric cell above.
    l->GetMyCell(1, 1, CellWantsEither, nullptr, &entered);
    EXPECT_EQ(entered, 1);
    tables_.clear();
    EXPECT_EQ(TableForms[ParametricTableKind], nullptr);
    EXPECT_EQ(TableRows[ParametricTableKind], NoTableRows);
}

TEST_F(TableFormTest, AParametricColumnWithoutItsVariableStopsCreation) {
    TableRows[ParametricTableKind] = 2;
    TableCols[ParametricTableKind] = 1;
    ParametricColumnVars = {99};
    EXPECT_EQ(TTableForm::Create(ParametricTableKind), nullptr);
    EXPECT_EQ(TableForms[ParametricTableKind], nullptr);
}

TEST_F(TableFormTest, CellsOfTheWrongKindAreRefused) {
    TTableForm* p = Parametric(2, false);
    const int32_t water = PoolString("Water");
    // A string cell holds the number of its text in the pool. GetMyCell returns that number and
    // puts the text itself in the string argument.
    p->SetmyCell(ParametricTableKind, 1, 3, water, 1);
    std::string text;
    EXPECT_EQ(p->GetMyCell(1, 3, CellWantsString, &text), water);
    EXPECT_EQ(text, "Water");
    EXPECT_EQ(p->GetMyCell(1, 3, CellWantsNumber), FailureValue);
    EXPECT_EQ(ErrorCode, ErrCellKindMismatch);
    // Both refusals give the same code, so without clearing it the first would satisfy the second
    // check.
    ClearErrorState();
    EXPECT_EQ(p->GetMyCell(1, 1, CellWantsString), FailureValue);
    EXPECT_EQ(ErrorCode, ErrCellKindMismatch);
}

TEST_F(TableFormTest, AChangedInputClearsTheResultsOfItsRunOnly) {
    TTableForm* p = Parametric(2, false);
    p->SetmyCell(ParametricTableKind, 1, 1, 5, 1);
    // Results are written with kind -1 and the entered flag 0. Changing the input of run 1 from 5
    // to 6 then blanks its 25 and leaves the 36 of run 2.
    p->SetmyCell(-1, 1, 2, 25, 0);
    p->SetmyCell(-1, 2, 2, 36, 0);
    p->SetmyCell(ParametricTableKind, 1, 1, 6, 1);
    EXPECT_EQ(p->GetMyCell(1, 2, CellWantsEither), BlankValue);
    EXPECT_EQ(p->GetMyCell(2, 2, CellWantsEither), 36);
    // Blanking an input empties it and clears its run.
    p->SetmyCell(-1, 1, 2, 36, 0);
    p->SetmyCell(ParametricTableKind, 1, 1, BlankValue, 1);
    uint8_t entered = 9;
    EXPECT_EQ(p->GetMyCell(1, 1, CellWantsEither, nullptr, &entered), BlankValue);
    EXPECT_EQ(entered, 0);
    EXPECT_EQ(p->GetMyCell(1, 2, CellWantsEither), BlankValue);
}

TEST_F(TableFormTest, TypingTheShownResultMakesItTheUsers) {
    TTableForm* p = Parametric(2, false);
    p->SetmyCell(-1, 1, 2, 25, 0);
    DocumentSaved = 1;
    p->EditRow = 1;
    p->EditCol = 2;
    // The same number as the computed 25: the value does not change, yet the flag goes from 0 to 1
    // and the document counts as unsaved.
    p->EditText = "25";
    ASSERT_TRUE(p->RegisterEdit());
    uint8_t entered = 0;
    EXPECT_EQ(p->GetMyCell(1, 2, CellWantsEither, nullptr, &entered), 25);
    EXPECT_EQ(entered, 1) << "the next Solve Table must not overwrite it";
    EXPECT_EQ(DocumentSaved, 0);
    p->EditRow = 2;
    p->EditCol = 1;
    p->EditText = "1.2.3";
    EXPECT_FALSE(p->RegisterEdit());
    EXPECT_EQ(p->EditRejected, 1);
    EXPECT_EQ(p->GetMyCell(2, 1, CellWantsEither), BlankValue);
}

TEST_F(TableFormTest, SumRowFollowsSingleChangesAndIsRecomputed) {
    TTableForm* p = Parametric(3, true);
    for (int32_t r = 1; r <= 3; ++r) p->SetmyCell(-1, r, 1, r, 0);
    p->FillSumAvg(1);
    EXPECT_EQ(p->GetMyCell(4, 1, CellWantsEither), 6);
    // The sum follows without a call to FillSumAvg: 1 + 10 + 3 = 14.
    p->SetmyCell(ParametricTableKind, 2, 1, 10, 1);
    EXPECT_EQ(p->GetMyCell(4, 1, CellWantsEither), 14);
    // Blanking a run blanks the sum until FillSumAvg adds the runs left, 1 + 3 = 4.
    p->SetmyCell(ParametricTableKind, 2, 1, BlankValue, 1);
    EXPECT_EQ(p->GetMyCell(4, 1, CellWantsEither), BlankValue);
    p->FillSumAvg(1);
    EXPECT_EQ(p->GetMyCell(4, 1, CellWantsEither), 4);
    p->FillSumAvg(2);
    EXPECT_EQ(p->GetMyCell(4, 2, CellWantsEither), BlankValue);
    p->FillSumAvg(3);
    EXPECT_EQ(p->GetMyCell(4, 3, CellWantsEither), BlankValue);
}

TEST_F(TableFormTest, UncertaintiesShowOnRunsButNotOnTheSumRow) {
    TTableForm* p = Parametric(2, true);
    p->SetmyCell(-1, 1, 2, 4, 0);
    p->SetmyCell(-1, 2, 2, 5, 0);
    p->FillSumAvg(2);
    VariableAt(MainModule, y_)->Format = {FormatFixed, 1};
    p->RunUncertainties = {0.5L, 0.25L};
    p->UncertaintyColumn = 2;
    UncertaintyTableMode = 1;
    std::string text;
    p->GetMyCell(2, 2, CellWantsEither, &text);
    // With one decimal, run 2 shows 5.0 and its 0.25 as 0.3. The literal is split after \xB1
    // because the 0 that follows would otherwise be read as another hex digit of the escape.
    EXPECT_EQ(text, "5.0\xB1" "0.3");
    // Row 3 is the sum, 4 + 5, which has no entry in RunUncertainties and shows plain.
    p->GetMyCell(3, 2, CellWantsEither, &text);
    EXPECT_EQ(text, "9.0");
    UncertaintyTableMode = 0;
}

TEST_F(TableFormTest, UndoTwiceRestoresTheState) {
    TTableForm* l = Lookup(2, 1);
    l->SetmyCell(LookupTableKind, 1, 1, 3, 1);
    l->MakeUndo();
    l->SetmyCell(LookupTableKind, 1, 1, 7, 1);
    l->Undo();
    EXPECT_EQ(l->GetMyCell(1, 1, CellWantsEither), 3);
    // Undo keeps the state it replaces, so a second call brings the 7 back.
    l->Undo();
    EXPECT_EQ(l->GetMyCell(1, 1, CellWantsEither), 7);
}

TEST_F(TableFormTest, DeletingColumnsRenumbersAndTheLastOneIsGone) {
    TTableForm* p = Parametric(1, false);
    p->DeleteColumn(1);
    EXPECT_EQ(TableCols[ParametricTableKind], 2);
    EXPECT_EQ(p->ColumnName(1), "Y");
    EXPECT_EQ(ParametricColumnVars, (std::vector<int16_t>{static_cast<int16_t>(y_), static_cast<int16_t>(s_)}));
}

TEST_F(TableFormTest, TheIntegralRunSelectorCopiesTheRunItChecked) {
    TableRows[IntegralTableKind] = 2;
    TableCols[IntegralTableKind] = 1;
    TTableForm* t = Keep(TTableForm::Create(IntegralTableKind));
    TTableColumn& c = t->Columns[0];
    c.RunValues = {std::vector<Extended>(4, 1), std::vector<Extended>(2, 2)};
    // The copy is chosen by run number minus IntegralFirstRun: 4 - 3 = 1, the second copy.
    // FirstRun differs on purpose, as 4 - 1 = 3 would point past both copies.
    t->IntegralFirstRun = 3;
    FirstRun = 1;
    t->ParametricRowChange(4);  // the second copy: shorter than the column, copied as far as it goes
    EXPECT_EQ(c.Values[0], 2);
    EXPECT_EQ(c.Values[1], 2);
    EXPECT_EQ(c.Values[2], BlankValue);
    t->ParametricRowChange(5);  // no third copy: nothing changes
    EXPECT_EQ(c.Values[0], 2);
    t->ParametricRowChange(3);
    EXPECT_EQ(c.Values[3], 1);
}

TEST_F(TableFormTest, ALookupTableRoundTripsThroughItsSection) {
    TTableForm* l = Lookup(2, 2);
    // The header keeps name and units in one string, the units in brackets after a carriage
    // return; HeaderInfo splits it into T and C.
    l->Columns[0].Name = "T\r[C]";
    l->Columns[0].Width = 120;
    l->Columns[1].ColorIndex = 4;
    l->SetmyCell(LookupTableKind, 1, 1, 20, 1);
    l->SetmyCell(LookupTableKind, 2, 2, 3.5L, 1);
    l->RowInfo[1].Border = 1;
    const TTableSection s = l->MakeSection();
    ByteWriter out;
    WriteTableSection(out, s);
    tables_.clear();
    ByteReader in(out.Data());
    TTableSection back;
    ASSERT_TRUE(ReadTableSection(in, LookupWindowKind, 9.0, back));
    TTableForm* again = Keep(TTableForm::CreateFromSection(back));
    ASSERT_NE(again, nullptr);
    std::string name, units;
    again->HeaderInfo(1, name, units);
    EXPECT_EQ(name, "T");
    EXPECT_EQ(units, "C");
    EXPECT_EQ(again->GetMyCell(2, 2, CellWantsEither), 3.5L);
    EXPECT_EQ(again->RowInfo[1].Border, 1);
    ByteWriter second;
    // Comparing a second writing byte for byte would also show a column width or color that was
    // stored but lost on rebuilding.
    WriteTableSection(second, again->MakeSection());
    EXPECT_EQ(second.Data(), out.Data());
}

}  // namespace
}  // namespace qel
