// The New Parametric Table dialog's lists and what OK makes of them: a new table of
// the chosen variables and runs, or the open table's columns changed with their values
// kept, undone by the table's Undo; the macro line; equations compiled anew.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/functions/CodeLayout.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "support/RecordingTableViews.h"
#include "support/QelTest.h"
#include "tables/NewParametricTable.h"
#include "tables/OpenTables.h"
#include "tables/TableWindowShow.h"

namespace qel {
namespace {

// Drives the dialog's model, TNewTableModel, without a window: Activate fills a list of variables
// and a list of table columns, Include, Exclude and Drop move entries between or within them, and
// OK applies the result. A model made with 0 creates a new Parametric table, and one made with 1
// changes the columns of the open one. The tests then look at the table form, at
// ParametricColumnVars, which ties columns to variables, and at the macro lines and views recorded
// by the fixture. SetUp needs the main module first, since variables and equations belong to it.
class NewParametricTableTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ASSERT_NE(CreateMainModule(), nullptr);
        CurrentModule = MainModule;
        // The variables the equations use, in their order; @tmp is internal.
        for (const char* name : {"T", "P", "@tmp", "h", "Fluid$"}) RegisterVariableUse(AddVariable(name), name);
        // Lets a test see that a column made for this variable becomes a string column.
        VariableAt(MainModule, FindVariable("Fluid$"))->IsString = 1;
        // A format unlike the others, so a new column can be seen to take it over from its
        // variable.
        VariableAt(MainModule, FindVariable("P"))->Format = {FormatFixed, 2};
        views_.Install();
        // The sink holds a pointer to this fixture, so TearDown clears it before anything else
        // goes.
        MacroLineSink = [this](const std::string& line) { recorded_.push_back(line); };
    }
    void TearDown() override {
        MacroLineSink = nullptr;
        // The tables are freed while the model with their variables still exists.
        FreeTableForms();
        DestroyModelStore();
        QelTest::TearDown();
    }
    static std::vector<std::string> Names(const std::vector<TNewTableEntry>& list) {
        std::vector<std::string> names;
        for (const TNewTableEntry& e : list) names.push_back(e.Name);
        return names;
    }
    // Replaces the selection of a whole list: entries not named are unselected, and a name that is
    // not in the list has no effect.
    static void Select(std::vector<TNewTableEntry>& list, std::initializer_list<const char*> names) {
        for (TNewTableEntry& e : list) {
            e.Selected = false;
            for (const char* n : names) e.Selected = e.Selected || e.Name == n;
        }
    }
    // A new table of runs over the named variables, made through the dialog's model.
    TTableForm* NewTable(std::initializer_list<const char*> names, const std::string& runs) {
        TNewTableModel model(0);
        model.Activate();
        // One Include for each name makes the columns follow the order of the names. Selected
        // together, they would arrive in the order of the variable list.
        for (const char* n : names) {
            Select(model.VarList(), {n});
            model.Include();
        }
        model.Runs = runs;
        // A refused OK gives null, which lets the tests of bad input use this helper as well.
        if (!model.OK()) return nullptr;
        return TableFormOf(ParametricTableKind);
    }
    test::RecordingTableViews views_;
    std::vector<std::string> recorded_;
};

TEST_F(NewParametricTableTest, TheListsOfferTheUsedVariablesButNeverInternalOnes) {
    TNewTableModel model(0);
    model.Activate();
    EXPECT_EQ(model.Caption(), "New Parametric Table");
    EXPECT_TRUE(model.RunsShown());
    EXPECT_EQ(model.Runs, "10");
    EXPECT_EQ(Names(model.VarList()), (std::vector<std::string>{"T", "P", "h", "Fluid$"}));
    EXPECT_TRUE(model.TableList().empty());
    EXPECT_FALSE(model.OKEnabled());
    EXPECT_FALSE(model.AddEnabled());
    // Named in the opposite order on purpose: the entries still arrive as T, h, since it is the
    // list that sets the order.
    Select(model.VarList(), {"h", "T"});
    EXPECT_TRUE(model.AddEnabled());
    model.Include();
    // Moved entries go to the end of the other list in their order.
    EXPECT_EQ(Names(model.TableList()), (std::vector<std::string>{"T", "h"}));
    EXPECT_EQ(Names(model.VarList()), (std::vector<std::string>{"P", "Fluid$"}));
    EXPECT_TRUE(model.OKEnabled());
    EXPECT_FALSE(model.RemoveEnabled());
    // A click in one list clears the other's selection.
    Select(model.TableList(), {"T"});
    Select(model.VarList(), {"P"});
    model.Clicked(NewTableList::Variables);
    EXPECT_FALSE(model.RemoveEnabled());
    EXPECT_TRUE(model.AddEnabled());
    // A drop on the variable list removes the selected table entries, back to their
    // place in it.
    Select(model.TableList(), {"h"});
    model.Drop(NewTableList::Variables, NewTableList::Variables);
    EXPECT_EQ(Names(model.TableList()), (std::vector<std::string>{"T"}));
    EXPECT_EQ(Names(model.VarList()), (std::vector<std::string>{"P", "h", "Fluid$"}));
}

TEST_F(NewParametricTableTest, RemovedEntriesGoBackToTheirPlacesInTheVariableList) {
    // The variable list's order is T, P, h, Fluid$ (the used-variable list's).
    struct Case {
        std::vector<const char*> added;                   // one Add each, in this order
        std::vector<std::vector<const char*>> removed;    // one Remove each
        std::vector<std::string> variables, table;
    } cases[] = {
        {{"Fluid$", "T", "P", "h"}, {{"P"}, {"Fluid$"}, {"T"}}, {"T", "P", "Fluid$"}, {"h"}},
        {{"h", "T"}, {{"T", "h"}}, {"T", "P", "h", "Fluid$"}, {}},
        {{"T", "P", "h", "Fluid$"}, {{"h"}, {"T"}}, {"T", "h"}, {"P", "Fluid$"}},
    };
    // In the first case P comes back to an empty list, Fluid$ goes behind it and T goes in front
    // of both, which gives T, P, Fluid$. The order of removal and the order in the table must not
    // matter.
    for (const Case& c : cases) {
        TNewTableModel model(0);
        model.Activate();
        for (const char* n : c.added) {
            Select(model.VarList(), {n});
            model.Include();
        }
        for (const auto& names : c.removed) {
            for (TNewTableEntry& e : model.TableList()) {
                e.Selected = false;
                for (const char* n : names) e.Selected = e.Selected || e.Name == n;
            }
            model.Exclude();
        }
        EXPECT_EQ(Names(model.VarList()), c.variables) << c.added.front();
        EXPECT_EQ(Names(model.TableList()), c.table) << c.added.front();
    }
}

TEST_F(NewParametricTableTest, ADropWithinTheTableListMovesOneEntry) {
    struct Case {
        std::vector<const char*> selected;
        // Both are positions counted from 0. The target is the place the entry has after the move,
        // so T dropped on 2 ends up last of three.
        int32_t target, focused;
        std::vector<std::string> order;
    } cases[] = {
        {{"T"}, 2, -1, {"P", "h", "T"}},
        {{"h"}, 0, -1, {"h", "T", "P"}},
        {{"h"}, 99, -1, {"T", "P", "h"}},       // clamped to the last place: its own
        {{"T", "h"}, 0, 1, {"P", "T", "h"}},    // several selected: the focused one
        {{}, 0, 2, {"T", "P", "h"}},            // none selected: nothing moves
    };
    for (const Case& c : cases) {
        TNewTableModel model(0);
        model.Activate();
        Select(model.VarList(), {"T", "P", "h"});
        model.Include();
        // Include leaves the moved entries unselected, so adding the case's names is enough here.
        for (TNewTableEntry& e : model.TableList())
            for (const char* n : c.selected) e.Selected = e.Selected || e.Name == n;
        // With T and h both selected, the focused position 1 decides, and so P moves to the front
        // although it is not selected itself. With nothing selected the focus alone moves nothing.
        model.Drop(NewTableList::Table, NewTableList::Table, c.target, c.focused);
        EXPECT_EQ(Names(model.TableList()), c.order) << c.target;
    }
}

TEST_F(NewParametricTableTest, OKMakesTheTableAndRecordsItsLine) {
    MacroRecording = 1;
    // The blanks around the 10 must be accepted, and the macro line shows the number without them.
    TTableForm* table = NewTable({"T", "P"}, " 10 ");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(TableRows[ParametricTableKind], 10);
    EXPECT_EQ(FirstRun, 1);
    EXPECT_EQ(LastRun, 10);
    EXPECT_EQ(table->ColumnName(1), "T");
    EXPECT_EQ(table->ColumnName(2), "P");
    EXPECT_EQ(table->Columns[1].Format.Kind, FormatFixed);
    // Each column holds the index of its variable, in the order of the columns.
    EXPECT_EQ(ParametricColumnVars, (std::vector<int16_t>{static_cast<int16_t>(FindVariable("T")), static_cast<int16_t>(FindVariable("P"))}));
    EXPECT_EQ(recorded_, (std::vector<std::string>{"NewTable Runs=10 T P "}));
    EXPECT_EQ(views_.shown, (std::vector<int32_t>{ParametricTableKind}));
    // Making the table changes the document, so it no longer counts as saved.
    EXPECT_EQ(DocumentSaved, 0);
}

TEST_F(NewParametricTableTest, ARefusedNumberOfRunsKeepsTheDialogOpen) {
    // Empty, not a number, zero, negative, with a fraction, and too large for a 32-bit integer.
    // Each is answered with one beep and no box.
    for (const char* runs : {"", "abc", "0", "-3", "1.5", "99999999999"}) {
        platform_.beeps.clear();
        // Set back along with the list of beeps, so that no case depends on how recently the one
        // before it beeped.
        LastBeepTick = 0;
        EXPECT_EQ(NewTable({"T"}, runs), nullptr) << runs;
        EXPECT_EQ(platform_.beeps.size(), 1u) << runs;
        EXPECT_TRUE(platform_.shownBoxes.empty()) << runs;
    }
    // Runs whose columns memory cannot hold: message 75, nothing made.
    const std::vector<int16_t> columns = ParametricColumnVars;
    // Two thousand million still fits a 32-bit integer, so the number itself passes and the
    // failure comes from making the columns. ParametricColumnVars must then be what it was before.
    EXPECT_EQ(NewTable({"T", "P", "h"}, "2000000000"), nullptr);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, LoadMessageText(ErrOutOfMemory));
    EXPECT_EQ(TableFormOf(ParametricTableKind), nullptr);
    EXPECT_EQ(ParametricColumnVars, columns);
}

TEST_F(NewParametricTableTest, InsertDeleteKeepsStayingColumnsAndUndoBringsRemovedOnesBack) {
    TTableForm* table = NewTable({"T", "P", "h"}, "3");
    ASSERT_NE(table, nullptr);
    // Inputs first: an input clears the results of its run.
    for (int32_t r = 1; r <= 3; ++r) {
        table->SetmyCell(ParametricTableKind, r, 1, 300 + r, 1);
        table->SetmyCell(ParametricTableKind, r, 3, 10 * r, 1);
        // The last argument becomes the Entered mark: 0 makes P a result, while the 1 above makes
        // T and h inputs. Both marks are checked again after the columns have moved.
        table->SetmyCell(-1, r, 2, r, 0);
    }
    // A color set on the column itself, to see that it travels with P to its new place.
    table->Columns[1].ColorIndex = 3;
    TNewTableModel model(1);
    model.Activate();
    EXPECT_EQ(model.Caption(), "Insert/Delete Variables");
    EXPECT_FALSE(model.RunsShown());
    EXPECT_EQ(Names(model.TableList()), (std::vector<std::string>{"T", "P", "h"}));
    EXPECT_EQ(Names(model.VarList()), (std::vector<std::string>{"Fluid$"}));
    // h out, Fluid$ in, P first.
    Select(model.TableList(), {"h"});
    model.Exclude();
    Select(model.VarList(), {"Fluid$"});
    model.Include();
    Select(model.TableList(), {"P"});
    model.Drop(NewTableList::Table, NewTableList::Table, 0);
    ASSERT_EQ(Names(model.TableList()), (std::vector<std::string>{"P", "T", "Fluid$"}));
    ASSERT_TRUE(model.OK());
    EXPECT_EQ(TableCols[ParametricTableKind], 3);
    // The grid has one column more than the table has variables.
    EXPECT_EQ(table->GridCols(), 4);
    EXPECT_EQ(table->ColumnName(1), "P");
    // Run 2 of P held 2 and run 3 of T held 303, so the values have followed their variables and
    // not their positions.
    EXPECT_EQ(table->Columns[0].Values[2], 2);
    EXPECT_EQ(table->Columns[0].Entered[2], 0);
    EXPECT_EQ(table->Columns[0].ColorIndex, 3);
    EXPECT_EQ(table->Columns[1].Values[3], 303);
    EXPECT_EQ(table->Columns[1].Entered[3], 1);
    EXPECT_EQ(table->ColumnName(3), "Fluid$");
    EXPECT_TRUE(table->StrVarType(3));
    // A column that was not in the table before starts out blank.
    EXPECT_EQ(table->Columns[2].Values[1], BlankValue);
    EXPECT_EQ(ParametricColumnVars[0], FindVariable("P"));
    EXPECT_TRUE(recorded_.empty()) << "no macro line for changed columns";
    // Undo brings back the column that was taken out with its values, so run 2 of h is 20 again,
    // and the variable index returns with it.
    table->Undo();
    EXPECT_EQ(table->ColumnName(3), "h");
    EXPECT_EQ(table->Columns[2].Values[2], 20);
    EXPECT_EQ(ParametricColumnVars[2], FindVariable("h"));
    // A second Undo takes back the first one, so the changed columns return.
    table->Undo();
    EXPECT_EQ(table->ColumnName(3), "Fluid$");
}

// A column whose variable the equations no longer use (or an internal one) stays in
// the table list and keeps its values.
TEST_F(NewParametricTableTest, AColumnTheEquationsNoLongerUseStaysListed) {
    // Added as a variable but never registered as used, so the equations do not offer it.
    const int32_t old = AddVariable("Old");
    // CreateParametricTable is given just the number of runs and takes its columns from this list,
    // so the list has to be filled first.
    ParametricColumnVars = {static_cast<int16_t>(FindVariable("T")), static_cast<int16_t>(old),
                            static_cast<int16_t>(FindVariable("@tmp"))};
    std::unique_ptr<TTableForm> made = CreateParametricTable(2);
    ASSERT_NE(made, nullptr);
    TTableForm* table = KeepTableForm(std::move(made));
    table->SetmyCell(ParametricTableKind, 1, 2, 7, 1);
    TNewTableModel model(1);
    model.Activate();
    EXPECT_EQ(Names(model.TableList()), (std::vector<std::string>{"T", "Old", "@tmp"}));
    // OK with nothing changed must keep the column and its 7, even for a variable the dialog would
    // not offer.
    ASSERT_TRUE(model.OK());
    EXPECT_EQ(table->Columns[1].Values[1], 7);
    EXPECT_EQ(table->ColumnName(3), "@tmp");
    // Removed, such a column goes after the variables the equations use.
    TNewTableModel again(1);
    again.Activate();
    // Old has no place among the used variables and goes to the end. T is removed after it and
    // still goes to the front, its place in the used order.
    for (const char* name : {"Old", "T"}) {
        Select(again.TableList(), {name});
        again.Exclude();
    }
    EXPECT_EQ(Names(again.VarList()), (std::vector<std::string>{"T", "P", "h", "Fluid$", "Old"}));
}

TEST_F(NewParametricTableTest, TheMacroLineStopsAt255Characters) {
    EXPECT_EQ(NewTableMacroLine(10, {"T", "P"}), "NewTable Runs=10 T P ");
    // Twelve names of 30 characters, each with a space, take 372 characters after the 17 of the
    // opening, 389 in all, so the line has to be cut.
    const std::vector<std::string> names(12, std::string(30, 'X'));
    const std::string line = NewTableMacroLine(10, names);
    EXPECT_EQ(line.size(), 255u);
    EXPECT_EQ(line.substr(0, 16), "NewTable Runs=10");
}

TEST_F(NewParametricTableTest, EquationsWithIntegralsOrTableValueCompileAnew) {
    // Puts each new record at the head of the main module's list, so the last one added comes
    // first.
    auto add = [](const char* text, std::vector<int32_t> tokens) {
        auto* e = new TEquationRecord;
        e->Text = text;
        e->Tokens = std::move(tokens);
        e->Next = MainModule->FirstEquation;
        MainModule->FirstEquation = e;
        return e;
    };
    TEquationRecord* integral = add("y=integral(x,t)", {5, OpcodeIntegral, 1});
    TEquationRecord* tableValue = add("z=tablevalue(1,2)", {5, OpcodeTableValue, 1});
    TEquationRecord* plain = add("w=1", {5, 1});
    ASSERT_NE(NewTable({"T"}, "2"), nullptr);
    // Making the table empties the text of the equations whose tokens hold one of the two opcodes,
    // which forces them to be compiled anew. The plain equation keeps its text.
    EXPECT_TRUE(integral->Text.empty());
    EXPECT_TRUE(tableValue->Text.empty());
    EXPECT_EQ(plain->Text, "w=1");
}

}  // namespace
}  // namespace qel
