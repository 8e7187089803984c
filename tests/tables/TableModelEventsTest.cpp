// The table windows and the model events: a renamed variable heads its columns with
// the new name, and every change of cells tells the listeners which table changed.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "core/base/ModelEvents.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "solver/tables/LookupAssignment.h"
#include "support/ModelEventRecorder.h"
#include "support/ParametricTableFixture.h"
#include "support/QelTest.h"
#include "support/SolvedTextTest.h"
#include "tables/SolveTable.h"
#include "tables/TableForm.h"
#include "tables/OpenTables.h"
#include "tables/TableModelEvents.h"

namespace qel {
namespace {

// Changes the model or the cells of real tables and checks what the table event listeners make of
// it: column names, closed tables, redraws and TableCellsChanged notices. The first fixture
// installs the listeners before it makes X and Y, and tests that take them away again show which
// effects depend on them. Forms made through Keep belong to tables_, whereas forms given to
// KeepTableForm are left for the model reset to close. The second fixture takes the longer way: it
// compiles an equation, fills a Parametric table and runs Solve Table over it.
class TableModelEventsTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        InstallTableEventListeners();
        ASSERT_NE(CreateMainModule(), nullptr);
        x_ = AddVariable("X");
        y_ = AddVariable("Y");
    }
    // The forms go first, so none held here outlives the variables its columns refer to by index.
    void TearDown() override {
        tables_.clear();
        DestroyModelStore();
        RemoveTableEventListeners();
        QelTest::TearDown();
    }
    // The form stays in place on the heap when tables_ grows, so the returned pointer holds until
    // TearDown clears the vector. Callers must not delete it.
    TTableForm* Keep(std::unique_ptr<TTableForm> form) {
        tables_.push_back(std::move(form));
        return tables_.back().get();
    }
    // Create is given only the kind, so the counts and the column variables must be in the globals
    // before the call. X heads column 1 and Y column 2.
    TTableForm* Parametric() {
        TableRows[ParametricTableKind] = 3;
        TableCols[ParametricTableKind] = 2;
        ParametricColumnVars = {static_cast<int16_t>(x_), static_cast<int16_t>(y_)};
        return Keep(TTableForm::Create(ParametricTableKind));
    }
    // The Integral table as the $INTEGRALTABLE set-up makes it: a column of X.
    TTableForm* Integral() {
        TableRows[IntegralTableKind] = 2;
        TableCols[IntegralTableKind] = 1;
        TTableForm* table = Keep(TTableForm::Create(IntegralTableKind));
        // Columns counts from 0 but ColumnName from 1, so this is the column that the rename test
        // reads as ColumnName(1).
        table->Columns[0].VarIndex = x_;
        table->Columns[0].Name = "X";
        return table;
    }
    TTableForm* Lookup() {
        TableRows[LookupTableKind] = 2;
        TableCols[LookupTableKind] = 2;
        return Keep(TTableForm::Create(LookupTableKind));
    }
    int32_t x_ = 0, y_ = 0;
    std::vector<std::unique_ptr<TTableForm>> tables_;
};

TEST_F(TableModelEventsTest, ARenamedVariableHeadsItsColumnsWithTheNewName) {
    TTableForm* parametric = Parametric();
    TTableForm* integral = Integral();
    // One rename must reach both tables. Y in column 2 is the control: its heading has to stay.
    RenameVariable(x_, "T_in");
    EXPECT_EQ(parametric->ColumnName(1), "T_in");
    EXPECT_EQ(parametric->ColumnName(2), "Y");
    EXPECT_EQ(integral->ColumnName(1), "T_in");
    // The stored section keeps the name the heading shows.
    EXPECT_EQ(parametric->MakeSection().Columns[0].Name, "T_in");
}

TEST_F(TableModelEventsTest, ARenameInsideAModuleLeavesTheMainProgramsColumns) {
    TTableForm* parametric = Parametric();
    TModuleRecord* module = FindOrCreateModule("Pump");
    ASSERT_NE(module, nullptr);
    // AddVariable puts the second X into the current module, so the switch must come before it.
    // The main module is made current again before the check.
    CurrentModule = module;
    const int32_t inModule = AddVariable("X");
    // The test proves something only if the two indexes are equal: a listener that compared the
    // index without the module would rename the main program's column as well.
    ASSERT_EQ(inModule, x_);  // the same index as the main program's X
    RenameVariable(inModule, "Q");
    CurrentModule = MainModule;
    EXPECT_EQ(parametric->ColumnName(1), "X");
}

TEST_F(TableModelEventsTest, WithoutTheListenersTheTablesKeepTheirNames) {
    // The model core renames without knowing of tables: only the listener renames.
    TTableForm* parametric = Parametric();
    // TearDown calls this again, so a second removal must do no harm.
    RemoveTableEventListeners();
    RenameVariable(x_, "T_in");
    EXPECT_EQ(parametric->ColumnName(1), "X");
}

TEST_F(TableModelEventsTest, TheModelResetClosesTheTablesUnlessADocumentIsRead) {
    // The listener that the program's start-up registers (the fixture's hooks are the
    // program's) closes them; the model core knows no table.
    for (const uint8_t loading : {1, 0}) {
        SCOPED_TRACE(loading ? "while a document is read" : "File New");
        TableRows[ParametricTableKind] = 3;
        TableCols[ParametricTableKind] = 1;
        ParametricColumnVars = {static_cast<int16_t>(x_)};
        // These forms do not go into tables_: the reset is expected to close them, and a second
        // owner here would be left with forms already freed.
        KeepTableForm(TTableForm::Create(ParametricTableKind));
        TableRows[LookupTableKind] = 2;
        TableCols[LookupTableKind] = 2;
        KeepTableForm(TTableForm::Create(LookupTableKind));
        LoadingFile = loading;
        ResetModel();
        EXPECT_EQ(TableFormOf(ParametricTableKind) != nullptr, loading == 1);
        EXPECT_EQ(TableFormOf(LookupTableKind) != nullptr, loading == 1);
    }
    LoadingFile = 0;
}

TEST_F(TableModelEventsTest, EveryEditOfCellsTellsWhichTableChanged) {
    TTableForm* parametric = Parametric();
    TTableForm* lookup = Lookup();
    struct Case {
        const char* edit;
        // ASSERT_TRUE needs a function returning void, and a failure leaves only the lambda. The
        // comparison of the notices still runs after it.
        std::function<void()> make;
        std::vector<int32_t> kinds;
    };
    // The cases share both tables and run in this order, so each one starts from the cells the
    // previous ones left.
    const Case cases[] = {
        {"a typed Parametric cell", [&] {
             // RegisterEdit takes no arguments: the row, column and text of the edit must be in
             // the form's fields beforehand.
             parametric->EditRow = 1, parametric->EditCol = 1, parametric->EditText = "5";
             ASSERT_TRUE(parametric->RegisterEdit());
         }, {ParametricTableKind}},
        {"a typed Lookup cell", [&] {
             lookup->EditRow = 2, lookup->EditCol = 2, lookup->EditText = "7";
             ASSERT_TRUE(lookup->RegisterEdit());
         }, {LookupTableKind}},
        {"a typed text that is no number", [&] {
             // A refused text changes no cell, so the expected list is empty.
             lookup->EditRow = 2, lookup->EditCol = 2, lookup->EditText = "seven";
             EXPECT_FALSE(lookup->RegisterEdit());
         }, {}},
        {"undo", [&] {
             // The undo state is taken just before it is restored. The pair must give exactly one
             // notice, so MakeUndo alone gives none.
             lookup->MakeUndo();
             lookup->Undo();
         }, {LookupTableKind}},
        {"a deleted column", [&] { parametric->DeleteColumn(2); }, {ParametricTableKind}},
        {"a Lookup cell assigned by an equation", [] {
             AssignLookupCell({LookupOperandKind::Constant, 1, {}}, {LookupOperandKind::Constant, 1, {}}, 3);
         }, {LookupTableKind}},
    };
    for (const Case& c : cases) {
        // A new recorder for each case hears that edit alone. Whole lists are compared, so a
        // notice given twice fails too.
        test::ModelEventRecorder heard;
        c.make();
        EXPECT_EQ(heard.Arguments(ModelEvent::TableCellsChanged), c.kinds) << c.edit;
    }
}

// Counts the redraws a table asks of its window.
class CountingTableView : public TTableView {
public:
    int32_t changes = 0;
    void TableChanged() override { ++changes; }
    void TableGone() override {}
    TTableWindowRect WindowRect() const override { return {}; }
    void ClientSize(int32_t& width, int32_t& height) const override { width = height = 0; }
    void PlaceWindow(const TTableWindowRect&) override {}
    void ShowInFront() override {}
};

TEST_F(TableModelEventsTest, ATableWhoseCellsAnEquationChangedIsRedrawn) {
    TTableForm* lookup = Lookup();
    CountingTableView view;
    lookup->View = &view;
    const auto assign = [] {
        AssignLookupCell({LookupOperandKind::Constant, 2, {}}, {LookupOperandKind::Constant, 1, {}}, 4);
    };
    assign();
    // The assignment reaches the view through the listener, which calls TableChanged once.
    EXPECT_EQ(view.changes, 1);
    // The solver only tells of the change: the table's listener redraws it.
    RemoveTableEventListeners();
    assign();
    EXPECT_EQ(view.changes, 1);
    // The form lives on in tables_ until TearDown, but the view ends with this function, so the
    // pointer must be cleared here.
    lookup->View = nullptr;
}

class SolveTableEventsTest : public test::SolvedTextTest {
protected:
    // Without this reset the table would last until the fixture object is destroyed, which comes
    // after the base TearDown.
    void TearDown() override {
        table_.reset();
        SolvedTextTest::TearDown();
    }
    std::unique_ptr<TTableForm> table_;
};

TEST_F(SolveTableEventsTest, SolveTableTellsThatTheParametricCellsChanged) {
    editor_.SetText("y = 2*x");
    CheckOnly = 1;
    // Compiling first gives the model the x and y that head the table's columns. One equation in
    // two unknowns has no solution by itself; each run supplies x.
    CompileEquations(editor_.Text(), TCompileOptions{});
    CheckOnly = 0;
    ASSERT_EQ(ErrorCode, 0);
    table_ = test::MakeParametricTable({"x", "y"}, 2);
    ASSERT_NE(table_, nullptr);
    // x is entered as the run number, 1 and 2. This happens before the recorder exists, so filling
    // the cells adds no notices to the count.
    for (int32_t r = 1; r <= 2; ++r) table_->SetmyCell(ParametricTableKind, r, 1, r, 1);
    test::ModelEventRecorder heard;
    FirstRun = 1;
    LastRun = 2;
    RunSolveTable(editor_.Text());
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    // Run 2 has x = 2, so y = 2*2 = 4.
    EXPECT_EQ(table_->GetMyCell(2, 2, CellWantsNumber), 4);
    // The Parametric table's cells changed; the Arrays table is made again after the
    // runs and says so too (plots drawn from it look again).
    const std::vector<int32_t> kinds = heard.Arguments(ModelEvent::TableCellsChanged);
    // Two runs but one notice: the Parametric table is announced once for the whole Solve Table,
    // not once for each run.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ParametricTableKind), 1);
    for (const int32_t kind : kinds) EXPECT_TRUE(kind == ParametricTableKind || kind == ArraysTableKind) << kind;
}

}  // namespace
}  // namespace qel
