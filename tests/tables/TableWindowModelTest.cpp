// A table window's behaviour without a display, as its grid drives it: typing and
// committing cells, the current cell and selections with the mouse and Shift, the
// popups' enabling, borders and row colours, Insert Row and Delete Rows, the run
// marker, and Copy, Paste, Cut and Delete on tables of cases.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/errors/MessageIds.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/text/StringPool.h"
#include "support/QelTest.h"
#include "tables/OpenTables.h"
#include "tables/TableCellDisplay.h"
#include "tables/TableClipboard.h"
#include "tables/TableRows.h"
#include "tables/TableWindowModel.h"

namespace qel {
namespace {

// Drives the window model the way a grid would: a test builds a table from the shared counts,
// opens a model over it, sends presses, typed text and commands, and then reads cell values, grid
// state and what the fake platform recorded (clipboard, message boxes, beeps). The counts and
// column variables must be set before the form is created, and metrics and client size before a
// press, which is aimed through cell rectangles. The model works on a form it does not create, so
// tests drop the model before they free the forms. Run range, macro hook and preferences are
// shared state.
class TableWindowModelTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ASSERT_NE(CreateMainModule(), nullptr);
        for (const char* name : {"X", "Y", "Z"}) vars_.push_back(static_cast<int16_t>(AddVariable(name)));
        s_ = AddVariable("S$");
        VariableAt(MainModule, s_)->IsString = 1;
    }
    void TearDown() override {
        // The hooks that tests install capture their locals by reference; those are gone by now,
        // so the hooks are cleared before anything else is torn down.
        RunMarkerSolve = nullptr;
        MacroLineSink = nullptr;
        // The model refers to its form, so it must go before FreeTableForms.
        model_.reset();
        FreeTableForms();
        DestroyModelStore();
        QelTest::TearDown();
    }
    // A Parametric table of runs rows, columns X, Y, Z: X entered with 1..runs, Y and
    // Z results 10 r and 100 r.
    TTableWindowModel& Parametric(int32_t runs, bool sumRow = true) {
        // The sum row takes one grid row more below the runs, so the preference is set before the
        // form and its grid exist.
        Preferences.TableSumRow = sumRow ? 1 : 0;
        TableRows[ParametricTableKind] = runs;
        TableCols[ParametricTableKind] = 3;
        ParametricColumnVars = vars_;
        FirstRun = 1;
        LastRun = runs;
        TTableForm* t = KeepTableForm(TTableForm::Create(ParametricTableKind));
        for (int32_t r = 1; r <= runs; ++r) {
            t->SetmyCell(ParametricTableKind, r, 1, r, 1);
            t->SetmyCell(-1, r, 2, 10.0L * r, 0);
            t->SetmyCell(-1, r, 3, 100.0L * r, 0);
        }
        // Sums are filled after all cells are in, and land in the row after the last run: with 3
        // runs, row 4 holds 6, 60 and 600.
        for (int32_t c = 1; c <= 3; ++c) t->FillSumAvg(c);
        return Open(*t);
    }
    TTableWindowModel& Lookup(int32_t rows, int32_t cols) {
        TableRows[LookupTableKind] = rows;
        TableCols[LookupTableKind] = cols;
        return Open(*KeepTableForm(TTableForm::Create(LookupTableKind)));
    }
    // Assigning model_ destroys the model opened before, so a reference from an earlier call is
    // dead after this one. Activation at tick 0 with the clock then at 100000 keeps the presses of
    // a test clear of the short time after activation in which they are ignored.
    TTableWindowModel& Open(TTableForm& t) {
        model_ = std::make_unique<TTableWindowModel>(t);
        model_->SetFontMetrics(7, 14);
        model_->SetClientSize(600, 400);
        model_->Activated(0);
        platform_.tick = 100000;
        return *model_;
    }
    TTableForm& T() { return model_->Table(); }
    // Row first, then column, both counted from 1; the row after the last run reads the sum.
    Extended Cell(int32_t r, int32_t c) { return T().FindColumn(c)->Values[static_cast<std::size_t>(r)]; }
    uint8_t Entered(int32_t r, int32_t c) { return T().FindColumn(c)->Entered[static_cast<std::size_t>(r)]; }
    // A press at the middle of a grid cell.
    TGridPress Press(int32_t col, int32_t row, bool shift = false, bool ctrl = false, bool left = true) {
        const TCellRect r = model_->Grid().CellRect(col, row);
        return model_->MouseDown(left, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, shift, ctrl, platform_.tick);
    }
    // The text is only pending after this call: it reaches the table when EnterKey, Commit or a
    // move to another cell commits it. SelectCell comes first because it may itself commit or
    // refuse an earlier edit.
    void Type(int32_t col, int32_t row, const std::string& text) {
        ASSERT_TRUE(model_->SelectCell(col, row));
        model_->EditTextChanged(col, row, text);
    }

    std::vector<int16_t> vars_;
    int32_t s_ = 0;
    std::unique_ptr<TTableWindowModel> model_;
};

TEST_F(TableWindowModelTest, TypedInputClearsOnlyItsRunsResults) {
    TTableWindowModel& m = Parametric(3);
    Type(1, 2, "7");
    m.EnterKey();
    EXPECT_EQ(Cell(2, 1), 7);
    EXPECT_EQ(Entered(2, 1), 1);
    // Run 2's results were computed from the old X, so they are blanked; runs 1 and 3 keep theirs.
    EXPECT_EQ(Cell(2, 2), BlankValue);
    EXPECT_EQ(Cell(1, 2), 10);
    EXPECT_EQ(Cell(3, 3), 300);
    EXPECT_EQ(m.Grid().Row, 3);  // Enter moved down
    // Typing the text shown leaves the run alone.
    Type(1, 3, "3");
    m.EnterKey();
    EXPECT_EQ(Cell(3, 2), 30);
}

TEST_F(TableWindowModelTest, RefusedNumberKeepsTheUserInTheCell) {
    TTableWindowModel& m = Parametric(3);
    Type(1, 1, "1.2.3");
    // A move commits the pending edit first, and a refused commit cancels the move.
    EXPECT_FALSE(m.SelectCell(2, 3));
    EXPECT_EQ(m.Grid().Col, 1);
    EXPECT_EQ(m.Grid().Row, 1);
    EXPECT_EQ(T().EditRejected, 1);
    // The refused text stays in the editor to be corrected, while the table still holds the old
    // input 1 and its result 10, so nothing was cleared.
    EXPECT_EQ(m.EditTextFor(1, 1), "1.2.3");
    EXPECT_EQ(Cell(1, 1), 1);
    EXPECT_EQ(Cell(1, 2), 10);
    EXPECT_FALSE(platform_.beeps.empty());
    // Put right, the edit commits and the move goes on.
    m.EditTextChanged(1, 1, "4");
    EXPECT_TRUE(m.SelectCell(2, 3));
    EXPECT_EQ(Cell(1, 1), 4);
}

// The refusal of a typed text names it as typed, in its cell; a paste has its own.
TEST_F(TableWindowModelTest, ARefusedTypedTextIsCalledTypedNotPasted) {
    TTableWindowModel& m = Lookup(3, 2);
    Type(2, 3, "12 kPa");
    // The model keeps the reason for the refusal and hands it out separately. Type took column 2
    // and row 3, which the message gives in the order row, column.
    EXPECT_FALSE(m.Commit());
    const std::string message = m.RefusedEditMessage();
    EXPECT_EQ(message, "The text '12 kPa' typed in row 3 column 2 is not a number.  If this column is to contain string "
                       "data, click in the column header and set the format style to String.");
    EXPECT_EQ(message.find("paste"), std::string::npos);
}

TEST_F(TableWindowModelTest, EnterOnTheLastRowCommitsAndStays) {
    TTableWindowModel& m = Parametric(3);
    Type(1, 3, "9");
    m.EnterKey();
    EXPECT_EQ(Cell(3, 1), 9);
    // The sum row below cannot become current, so the commit goes through without a move; an
    // EditRow of -1 means that no edit is open.
    EXPECT_EQ(m.Grid().Row, 3);
    EXPECT_EQ(T().EditRow, -1);
}

TEST_F(TableWindowModelTest, SumRowHeadersAndCtrlNeverMoveTheCurrentCell) {
    TTableWindowModel& m = Parametric(3);
    ASSERT_TRUE(m.SelectCell(2, 2));
    EXPECT_FALSE(m.SelectCell(2, 4));  // the sum row
    EXPECT_FALSE(m.SelectCell(0, 2));
    EXPECT_FALSE(m.SelectCell(2, 0));
    Press(3, 1, false, true);  // Ctrl + click
    EXPECT_EQ(m.Grid().Col, 2);
    EXPECT_EQ(m.Grid().Row, 2);
    Press(3, 1);
    EXPECT_EQ(m.Grid().Col, 3);
    EXPECT_EQ(m.Grid().Row, 1);
    // A move is clamped to the runs: from row 1 ten rows down ends at 3, not on the sum row 4.
    m.MoveBy(0, 10);
    EXPECT_EQ(m.Grid().Row, 3);
}

TEST_F(TableWindowModelTest, PressRightAfterActivationDoesNothing) {
    TTableWindowModel& m = Parametric(3);
    // 50 ticks after activation a press is dropped, so the click that brings the window up does
    // not also move the cell; at 100 ticks it counts.
    m.Activated(platform_.tick - 50);
    EXPECT_EQ(Press(2, 2), TGridPress::Ignored);
    EXPECT_EQ(m.Grid().Row, 1);
    m.Activated(platform_.tick - 100);
    Press(2, 2);
    EXPECT_EQ(m.Grid().Row, 2);
}

TEST_F(TableWindowModelTest, HeaderPressesSelectWholeColumnsAndRowsWithShiftExtension) {
    TTableWindowModel& m = Parametric(5);
    struct Step {
        int32_t col, row;
        bool shift;
        TGridRect selection;
    };
    const int32_t lastRow = 6;  // the sum row
    // The steps build on each other, each starting from the selection the last one left; a
    // rectangle is first column, first row, last column, last row. Shift extends a selection to a
    // neighbouring header and otherwise starts afresh: rows 1 to 3 followed by Shift on row 5 give
    // row 5 alone. Whole columns take in the sum row, and whole rows span all three columns.
    for (const Step& s : {Step{2, 0, false, {2, 1, 2, lastRow}}, Step{3, 0, true, {2, 1, 3, lastRow}},
                          Step{1, 0, true, {1, 1, 3, lastRow}}, Step{3, 0, false, {3, 1, 3, lastRow}},
                          Step{1, 0, true, {1, 1, 1, lastRow}},  // not adjacent: that column alone
                          Step{0, 2, false, {1, 2, 3, 2}}, Step{0, 3, true, {1, 2, 3, 3}},
                          Step{0, 1, true, {1, 1, 3, 3}}, Step{0, 5, true, {1, 5, 3, 5}}}) {
        Press(s.col, s.row, s.shift);
        EXPECT_EQ(m.Grid().Selection, s.selection) << s.col << "," << s.row;
    }
    // Dragging along the headers with the button down extends the same way.
    Press(2, 0);
    const TCellRect next = m.Grid().CellRect(3, 0);
    // Three pixels inside the next header are enough to take that column in.
    m.MouseMove(next.Left + 3, 5);
    EXPECT_EQ(m.Grid().Selection, (TGridRect{2, 1, 3, lastRow}));
    m.MouseUp();
}

TEST_F(TableWindowModelTest, PopupEnablingFollowsSelectionAndKind) {
    TTableWindowModel& m = Parametric(4);
    m.SelectCell(1, 1);
    // One current cell is not a selection to cut or copy, and Insert Row needs whole rows, so
    // these stay off while Paste and Alter Values are on.
    TCellPopupState single = m.CellPopup(false, true);
    EXPECT_FALSE(single.Cut);
    EXPECT_FALSE(single.Copy);
    EXPECT_TRUE(single.Paste);
    EXPECT_TRUE(single.AlterValues);
    EXPECT_FALSE(single.InsertRow);
    Press(0, 2);
    TCellPopupState rows = m.CellPopup(false, true);
    EXPECT_TRUE(rows.Cut && rows.Copy && rows.InsertRow && rows.DeleteRows);
    EXPECT_FALSE(rows.AlterValues);
    // Paste depends on the second argument, and the Distributable flag turns it off even when that
    // argument is true. The flag is shared, so it is put back at once.
    EXPECT_FALSE(m.CellPopup(false, false).Paste);
    Distributable = 1;
    EXPECT_FALSE(m.CellPopup(false, true).Paste);
    Distributable = 0;

    TableRows[ArraysTableKind] = 3;
    TableCols[ArraysTableKind] = 2;
    // This replaces the model, so m must not be used below. An Arrays table cannot be edited: even
    // with everything selected, Copy is the one command checked here that stays on.
    TTableWindowModel& a = Open(*KeepTableForm(TTableForm::Create(ArraysTableKind)));
    a.SelectAll();
    TCellPopupState arrays = a.CellPopup(false, true);
    EXPECT_TRUE(arrays.Copy);
    EXPECT_FALSE(arrays.Cut || arrays.Paste || arrays.AlterValues || arrays.InsertRow || arrays.DeleteRows);
    EXPECT_FALSE(a.EditingAllowed());
}

TEST_F(TableWindowModelTest, BordersAndRowColours) {
    TTableWindowModel& m = Parametric(3);
    // A right press on a row header records the row in PopupRow, and the border and colour
    // commands that follow act on that row.
    EXPECT_EQ(Press(0, 2, false, false, false), TGridPress::RowPopup);
    EXPECT_EQ(m.PopupRow, 2);
    EXPECT_EQ(m.BorderCaption(), "Add Border");
    m.ToggleBorder();
    EXPECT_EQ(m.BorderCaption(), "Remove Border");
    EXPECT_TRUE(DataCellLook(T(), 2, 1).Border);
    m.ToggleBorder();
    EXPECT_FALSE(DataCellLook(T(), 2, 1).Border);
    m.SetRowColour(3);
    EXPECT_EQ(DataCellLook(T(), 2, 2).Background, TableColors[3]);
    // An index of -1 takes the row's own colour away, so the cell shows the default, entry 0,
    // again.
    m.SetRowColour(-1);
    EXPECT_EQ(DataCellLook(T(), 2, 2).Background, TableColors[0]);
    EXPECT_EQ(DocumentSaved, 0);
}

TEST_F(TableWindowModelTest, InsertRowAfterASelectionOfRows) {
    TTableWindowModel& m = Parametric(6);
    Press(0, 3);
    Press(0, 4, true);
    Press(0, 5, true);
    // The new row goes below the selection, not above it: after run 5 comes a blank row 6, and the
    // old run 6 moves to row 7.
    m.InsertRow();
    EXPECT_EQ(TableRows[ParametricTableKind], 7);
    EXPECT_EQ(Cell(5, 1), 5);
    EXPECT_EQ(Cell(6, 1), BlankValue);
    EXPECT_EQ(Entered(6, 1), 0);
    EXPECT_EQ(Cell(7, 1), 6);
    EXPECT_EQ(Cell(8, 1), 21);  // the sum row follows
    // Header, seven runs and the sum row make 9.
    EXPECT_EQ(m.Grid().RowCount(), 9);
}

TEST_F(TableWindowModelTest, DeleteRowsAsksBeforeDeletingTheWholeTable) {
    TTableWindowModel& m = Parametric(4);
    LastRun = 4;
    Press(0, 2);
    Press(0, 3, true);
    // The result tells whether the whole table is gone. Here rows 2 and 3 go, the old run 4
    // becomes row 2, and LastRun is pulled back from 4 to 2.
    EXPECT_FALSE(m.DeleteRows());
    EXPECT_EQ(TableRows[ParametricTableKind], 2);
    EXPECT_EQ(Cell(2, 1), 4);
    EXPECT_EQ(LastRun, 2);  // the run range stays within the table
    m.SelectAll();
    // Answers are queued for the next message box; No leaves the form in place.
    platform_.answers = {platform::mrNo};
    EXPECT_FALSE(m.DeleteRows());
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "This action will delete the entire table.  Continue?");
    EXPECT_NE(TableFormOf(ParametricTableKind), nullptr);
    platform_.answers = {platform::mrYes};
    model_->SelectAll();
    // True means that the form no longer exists, so the model over it is dropped straight
    // afterwards.
    EXPECT_TRUE(model_->DeleteRows());
    model_.reset();
    EXPECT_EQ(TableFormOf(ParametricTableKind), nullptr);
    EXPECT_EQ(TableRows[ParametricTableKind], NoTableRows);
}

TEST_F(TableWindowModelTest, RunMarkerSolvesTheShownRunsAndRestoresTheRange) {
    TTableWindowModel& m = Parametric(6);
    FirstRun = 2;
    LastRun = 5;
    std::vector<std::pair<int32_t, int32_t>> solved;
    // The range is noted inside the hook because the model puts FirstRun and LastRun back after
    // the solve; a check made later would not see what was solved.
    RunMarkerSolve = [&] { solved.emplace_back(FirstRun, LastRun); };
    // Activating again makes the marker take up the new range 2 to 5; the model was opened while
    // the range was 1 to 6.
    m.Activated(0);
    const TIntRect marker = RunMarkerShape(m.Grid().CellRect(0, 0)).Rect;
    EXPECT_EQ(m.HintAt(marker.Left + 2, marker.Top + 5), "Solve Table");
    EXPECT_EQ(m.MouseDown(true, marker.Left + 2, marker.Top + 5, false, false, platform_.tick), TGridPress::RunMarker);
    // With Shift the selected runs.
    Press(0, 3);
    Press(0, 4, true);
    // Holding Shift shows the selected rows 3 and 4 on the marker, and releasing it returns to 2
    // and 5.
    m.ShiftChanged(true);
    EXPECT_EQ(m.ShownFirstRun, 3);
    EXPECT_EQ(m.ShownLastRun, 4);
    m.MouseDown(true, marker.Left + 2, marker.Top + 5, true, false, platform_.tick);
    m.ShiftChanged(false);
    EXPECT_EQ(m.ShownFirstRun, 2);
    // Nothing selected: Shift shows the run range itself, never row -1.
    m.ClearSelection();
    m.ShiftChanged(true);
    EXPECT_EQ(m.ShownFirstRun, 2);
    EXPECT_EQ(m.ShownLastRun, 5);
    m.ShiftChanged(false);
    // Two presses on the marker give two solves; the Shift changes alone solve nothing.
    EXPECT_EQ(solved, (std::vector<std::pair<int32_t, int32_t>>{{2, 5}, {3, 4}}));
    EXPECT_EQ(FirstRun, 2);
    EXPECT_EQ(LastRun, 5);
}

TEST_F(TableWindowModelTest, RunMarkerSolvesOnlyRowsOfTheTable) {
    TTableWindowModel& m = Parametric(3);
    FirstRun = 1;
    LastRun = 3;
    m.Activated(0);
    m.ShownFirstRun = 2;
    m.ShownLastRun = 90;  // stale: rows were deleted since
    std::pair<int32_t, int32_t> solved;
    RunMarkerSolve = [&] { solved = {FirstRun, LastRun}; };
    // The shown end of 90 is cut to the last run, while the start of 2 is within the table and
    // stays.
    m.RunMarker();
    EXPECT_EQ(solved, (std::pair<int32_t, int32_t>{2, 3}));
}

TEST_F(TableWindowModelTest, EditMenuStatesAndCaptions) {
    TTableWindowModel& m = Parametric(4);
    m.SelectCell(2, 2);
    // With a single current cell there is nothing to copy, cut or clear, though the Copy caption
    // is still given.
    EXPECT_FALSE(m.CanRun(WindowCommand::Copy, true, false));
    EXPECT_FALSE(m.CanRun(WindowCommand::Cut, true, false));
    EXPECT_FALSE(m.CanRun(WindowCommand::Clear, true, false));
    EXPECT_EQ(m.Caption(WindowCommand::Copy, false), "&Copy Table");
    Press(0, 3);
    Press(0, 5, true);
    Press(0, 4, true);
    // The Clear caption names what would go: the plural for several rows, the singular for one,
    // and the column after a press on a column header.
    EXPECT_EQ(m.Caption(WindowCommand::Clear, false), "&Delete Rows");
    EXPECT_EQ(m.Caption(WindowCommand::Copy, true), "&Copy Table with Headers");
    Press(0, 3);
    EXPECT_EQ(m.Caption(WindowCommand::Clear, false), "&Delete Row");
    Press(2, 0);
    EXPECT_TRUE(m.CanRun(WindowCommand::Clear, true, false));
    EXPECT_EQ(m.Caption(WindowCommand::Clear, false), "&Delete Column");
    EXPECT_FALSE(m.CanRun(WindowCommand::Undo, true, false));
    EXPECT_TRUE(m.CanRun(WindowCommand::Paste, true, true));
}

TEST_F(TableWindowModelTest, CopyGivesTabbedTextWithoutATrailingLineBreak) {
    TTableWindowModel& m = Parametric(3);
    std::vector<std::string> recorded;
    // Lines reach the sink while recording is on, so the flag is set before the copy and cleared
    // once the line has been checked.
    MacroRecording = 1;
    MacroLineSink = [&](const std::string& line) { recorded.push_back(line); };
    Press(2, 0);  // the whole column Y
    m.Run(WindowCommand::Copy, false);
    // A whole column includes its sum, so the last line is 10 + 20 + 30 = 60, and the recorded
    // range runs to row 4. After the copy the selection shrinks to its first cell.
    EXPECT_EQ(platform_.clipboard, "10\r\n20\r\n30\r\n60");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0], "Copy ParametricTable R1 C2:R4 C2");
    EXPECT_EQ(m.Grid().Selection, (TGridRect{2, 1, 2, 1}));
    MacroRecording = 0;
    VariableAt(MainModule, vars_[0])->Units = "kPa";
    // With headers there is a line of names and then one of units. Y has no units, but the tab
    // before its empty field keeps the columns aligned.
    EXPECT_EQ(TableCopyText(T(), {1, 1, 2, 2}, true), "X\tY\r\n[kPa]\t\r\n1\t10\r\n2\t20");
}

// A copied number carries every digit it has, whatever its column shows.
TEST_F(TableWindowModelTest, CopyCarriesTheWholeValueNotTheDigitsShown) {
    // Five runs, one for each case, and no sum row below them.
    Parametric(5, false);
    VariableAt(MainModule, vars_[1])->Format = TNumberFormat{FormatFixed, 1};
    const struct {
        Extended value;
        const char* shown;
        const char* copied;
    } cases[] = {
        {86.1024L, "86.1", "86.1024"},
        {-322.8459268L, "-322.8", "-322.8459268"},
        {0.000123456789L, "0.0", "0.000123456789"},
        {20, "20.0", "20"},
        {1.5E-20L, "0.0", "1.5E-20"},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const int32_t run = static_cast<int32_t>(k) + 1;
        T().SetmyCell(-1, run, 2, cases[k].value, 0);
        std::string shown;
        T().GetMyCell(run, 2, CellWantsEither, &shown);
        EXPECT_EQ(shown, cases[k].shown);
        // The copied text comes from the stored value, not from the shown one: 0.000123456789
        // shows as 0.0 under one fixed decimal, and copying that would lose the number.
        EXPECT_EQ(TableCopyText(T(), {2, run, 2, run}, false), cases[k].copied) << cases[k].shown;
    }
    // An empty cell stays empty.
    T().SetmyCell(-1, 1, 2, BlankValue, 0);
    EXPECT_EQ(TableCopyText(T(), {2, 1, 2, 1}, false), "");
}

TEST_F(TableWindowModelTest, PasteCases) {
    struct Case {
        std::string text;
        int32_t row, col;
        std::vector<std::vector<Extended>> x;  // expected rows of columns 1..2 of runs 1..3
        bool refused;
    };
    const Extended B = BlankValue;
    // 5001 fields in one line and 5001 lines of one field, far past the edges of a table of 3 by
    // 3.
    std::string thousandsOfColumns = "9", thousandsOfRows = "7";
    for (int i = 0; i < 5000; ++i) {
        thousandsOfColumns += "\t9";
        thousandsOfRows += "\r\n7";
    }
    // Text lands from the current cell on. In the second case 5 and 6 fill Y and Z of run 2, 7 and
    // 8 fall off the edge, and 9 goes to Y of run 3. A number pasted into X blanks that run's
    // results, and an empty field blanks its cell. At abc the paste stops: that cell is blanked
    // and the 9 below is not pasted. The text with a zero byte needs its length given, or it would
    // end after the 4.
    const std::vector<Case> cases = {
        {"5\t6\r\n7\t8", 1, 1, {{5, 6}, {7, 8}, {3, 30}}, false},
        {"5\t6\t7\t8\r\n9", 2, 2, {{1, 10}, {2, 5}, {3, 9}}, false},  // extra cells dropped
        {"1\r\n2\r\n3\r\n4\r\n5\r\n", 2, 1, {{1, 10}, {1, B}, {2, B}}, false},  // extra rows dropped
        {"\t4", 1, 1, {{B, 4}, {2, 20}, {3, 30}}, false},
        {"8\r\nabc\r\n9", 1, 1, {{8, B}, {B, B}, {3, 30}}, true},
        {std::string("4\0x", 3), 3, 1, {{1, 10}, {2, 20}, {B, B}}, true},
        {thousandsOfColumns, 1, 1, {{9, 9}, {2, 20}, {3, 30}}, false},
        {thousandsOfRows, 2, 1, {{1, 10}, {7, B}, {7, B}}, false},
    };
    for (const Case& c : cases) {
        TTableWindowModel& m = Parametric(3);
        m.SelectCell(c.col, c.row);
        platform_.shownBoxes.clear();
        PasteText(T(), m.Grid(), c.text);
        for (int32_t r = 1; r <= 3; ++r)
            for (int32_t col = 1; col <= 2; ++col)
                EXPECT_EQ(Cell(r, col), c.x[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(col - 1)])
                    << c.text << " row " << r << " col " << col;
        EXPECT_EQ(platform_.shownBoxes.size(), c.refused ? 1u : 0u) << c.text;
        // The sums follow what was pasted.
        Extended sum = 0;
        // A blank is stored as a huge number, so adding it would swamp the sum.
        for (int32_t r = 1; r <= 3; ++r)
            if (Cell(r, 1) != BlankValue) sum += Cell(r, 1);
        EXPECT_EQ(Cell(4, 1), sum) << c.text;
        model_.reset();
        FreeTableForms();
    }
}

TEST_F(TableWindowModelTest, PastedNonNumberNamesTheTextAndCell) {
    TTableWindowModel& m = Parametric(3);
    m.SelectCell(2, 1);
    PasteText(T(), m.Grid(), "1\r\nabc");
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    // The paste began in row 1 of column 2, so its second line is row 2; the message counts cells
    // of the table, not of the pasted text.
    EXPECT_NE(platform_.shownBoxes[0].text.find("'abc' in row 2 column 2"), std::string::npos);
    // What was pasted before the refused text stays, and the value in this result column now
    // counts as entered.
    EXPECT_EQ(Cell(1, 2), 1);
    EXPECT_EQ(Entered(1, 2), 1);
}

TEST_F(TableWindowModelTest, PasteIntoAStringColumnStoresTheText) {
    TTableWindowModel& m = Lookup(3, 2);
    T().FindColumn(2)->Format.Kind = FormatString;
    m.SelectCell(1, 1);
    // Spaces around a text are trimmed and those within it are kept; the empty field that starts
    // the second line leaves its cell blank.
    PasteText(T(), m.Grid(), "2.5\t abc \r\n\tx y");
    EXPECT_EQ(Cell(1, 1), 2.5L);
    std::string text;
    T().GetMyCell(1, 2, CellWantsString, &text);
    EXPECT_EQ(text, "abc");
    T().GetMyCell(2, 2, CellWantsString, &text);
    EXPECT_EQ(text, "x y");
    EXPECT_EQ(Cell(2, 1), BlankValue);
}

TEST_F(TableWindowModelTest, CutBlanksInputsAndClearsTheirRuns) {
    TTableWindowModel& m = Parametric(3);
    m.SelectCell(1, 1);
    // Set directly on the grid to get a partial block: X of runs 1 and 2, neither a whole row nor
    // a whole column.
    m.Grid().Selection = {1, 1, 1, 2};
    m.Run(WindowCommand::Cut, false);
    EXPECT_EQ(platform_.clipboard, "1\r\n2");
    EXPECT_EQ(Cell(1, 1), BlankValue);
    EXPECT_EQ(Cell(2, 2), BlankValue);  // results of cut inputs' runs go
    EXPECT_EQ(Cell(3, 2), 30);
    // Run 3 is the one left with values, so the sums drop to its own 3 and 30.
    EXPECT_EQ(Cell(4, 1), 3);  // sums recomputed
    EXPECT_EQ(Cell(4, 2), 30);
    EXPECT_TRUE(m.NothingSelected());
    // Undo brings the cells back.
    m.Run(WindowCommand::Undo, false);
    EXPECT_EQ(Cell(1, 1), 1);
}

TEST_F(TableWindowModelTest, DeleteCases) {
    struct Case {
        TGridRect selection;
        TClearResult result;
        int32_t rows, cols;
        int32_t answer;
    };
    // The shape of the selection decides what goes. With 4 runs and a sum row, full width means
    // columns 1 to 3 and full height rows 1 to 5. Full width alone deletes rows, full height alone
    // deletes columns, both together delete the table once the user agrees, and a block with
    // neither deletes nothing.
    for (const Case& c : {Case{{1, 2, 3, 3}, TClearResult::RowsDeleted, 2, 3, platform::mrOK},
                          Case{{2, 1, 3, 5}, TClearResult::ColumnsDeleted, 4, 1, platform::mrOK},
                          Case{{2, 2, 3, 3}, TClearResult::Nothing, 4, 3, platform::mrOK},
                          Case{{1, 1, 3, 5}, TClearResult::TableKept, 4, 3, platform::mrCancel},
                          Case{{1, 1, 3, 5}, TClearResult::TableDeleted, NoTableRows, 0, platform::mrOK}}) {
        TTableWindowModel& m = Parametric(4);
        m.Grid().Selection = c.selection;
        platform_.shownBoxes.clear();
        platform_.answers = {c.answer};
        EXPECT_EQ(ClearTable(T(), m.Grid()), c.result);
        EXPECT_EQ(TableRows[ParametricTableKind], c.rows);
        EXPECT_EQ(TableCols[ParametricTableKind], c.cols);
        // Rows and columns go without a question; just the loss of the whole table is confirmed.
        const bool asked = c.result == TClearResult::TableKept || c.result == TClearResult::TableDeleted;
        ASSERT_EQ(platform_.shownBoxes.size(), asked ? 1u : 0u);
        if (asked) {
            EXPECT_EQ(platform_.shownBoxes[0].text, "Delete existing Parametric table?");
        }
        model_.reset();
        FreeTableForms();
    }
    TTableWindowModel& l = Lookup(2, 2);
    l.SelectAll();
    platform_.shownBoxes.clear();
    platform_.answers = {platform::mrCancel};
    EXPECT_EQ(ClearTable(T(), l.Grid()), TClearResult::TableKept);
    EXPECT_EQ(platform_.shownBoxes[0].text, "Delete existing Lookup table?");
}

// Each run's uncertainty stays with its run when rows come and go, and goes when the
// run's results are cleared by a typed input.
TEST_F(TableWindowModelTest, RunUncertaintiesFollowTheirRuns) {
    TTableWindowModel& m = Parametric(4);
    // This list counts runs from 0, unlike Values, which is read from 1: entry 3 belongs to run 4.
    T().RunUncertainties = {0.1L, 0.2L, 0.3L, 0.4L};
    T().UncertaintyColumn = 2;
    ASSERT_TRUE(InsertRows(T(), 1, 2));  // two new runs after run 1
    EXPECT_EQ(T().RunUncertainties, (std::vector<Extended>{0.1L, BlankValue, BlankValue, 0.2L, 0.3L, 0.4L}));
    // Both ends of the range are included, so rows 4 and 5 go and the old run 4 moves up from row
    // 6 to row 4.
    ASSERT_TRUE(DeleteTableRows(T(), 4, 5));  // the old runs 2 and 3
    EXPECT_EQ(T().RunUncertainties, (std::vector<Extended>{0.1L, BlankValue, BlankValue, 0.4L}));
    EXPECT_EQ(Cell(4, 1), 4);
    Type(1, 4, "9");
    m.EnterKey();
    EXPECT_EQ(T().RunUncertainties[3], BlankValue);
    EXPECT_EQ(T().RunUncertainties[0], 0.1L);
    // Deleting the column before Y's keeps the uncertainties with Y.
    T().DeleteColumn(1);
    // Y moves from column 2 to column 1, and the column number kept with the uncertainties must
    // move with it.
    EXPECT_EQ(T().UncertaintyColumn, 1);
    EXPECT_EQ(T().FindColumn(1)->VarIndex, vars_[1]);
}

TEST_F(TableWindowModelTest, RowCountsBeyondMemoryAreRefusedWithMessage75) {
    TTableWindowModel& m = Parametric(3);
    // 3 + 2147483637 still fits a 32-bit count, so the refusal has to come from the storage
    // needed, not from a wrapped sum. The row count and the grid's 5 rows stay as they were.
    EXPECT_FALSE(InsertRows(T(), 3, INT32_MAX - 10));
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, LoadMessageText(ErrOutOfMemory));
    EXPECT_EQ(TableRows[ParametricTableKind], 3);
    EXPECT_EQ(m.Grid().RowCount(), 5);
    EXPECT_FALSE(TableStorageFits(2'000'000'000, 1000));
    EXPECT_TRUE(TableStorageFits(100'000, 10));
    TableRows[LookupTableKind] = 2'000'000'000;
    TableCols[LookupTableKind] = 500;
    platform_.shownBoxes.clear();
    // Create reports the failure in a box itself and returns null, so callers must test the
    // pointer.
    EXPECT_EQ(TTableForm::Create(LookupTableKind), nullptr);
    EXPECT_EQ(platform_.shownBoxes.size(), 1u);
}

TEST_F(TableWindowModelTest, DeletingAColumnRecompilesEveryTableFunctionCall) {
    Parametric(2);
    struct Case {
        TTokenCode code;
        bool recompiled;
    };
    std::vector<TEquationRecord*> equations;
    for (const Case& c : {Case{241, true}, Case{244, true}, Case{245, true}, Case{246, true}, Case{252, true},
                          Case{3, false}}) {
        auto* e = NewRecord<TEquationRecord>();
        e->Text = "X = 1";
        e->Tokens = {1, c.code};
        // Each record goes to the head of the module's list, which reverses their order there; the
        // vector keeps the order of the cases for the check below.
        e->Next = MainModule->FirstEquation;
        MainModule->FirstEquation = e;
        equations.push_back(e);
    }
    CurrentModule = MainModule;
    T().DeleteColumn(2);
    const bool expected[] = {true, true, true, true, true, false};
    // An emptied Text is the sign that an equation will be compiled again. The one without a table
    // function code keeps its text.
    for (std::size_t i = 0; i < equations.size(); ++i) EXPECT_EQ(equations[i]->Text.empty(), expected[i]) << i;
}

}  // namespace
}  // namespace qel
