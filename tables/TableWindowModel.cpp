/*
 * Holds the behaviour of a table window apart from its drawing: current cell, selection,
 * scrolling, pending edit, run marker, menus and commands. Mouse and key events become cells
 * through the grid and then change the selection or report what the window should open. Typed text
 * waits in the table until Commit registers it; a refusal brings its cell back into view and stops
 * the action that asked. After a change in rows or columns SyncCounts must run, so that the grid
 * agrees with the table. DeleteRows and Run return true when the table is gone, and the caller
 * must not use it afterwards.
 */
#include "tables/TableWindowModel.h"

#include <algorithm>
#include <string>
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/errors/ErrorState.h"
#include "platform/Platform.h"
#include "tables/SolveTable.h"
#include "tables/TableCellDisplay.h"
#include "tables/TableGridLayout.h"
#include "tables/TableRows.h"
#include "tables/TableWindowShow.h"

namespace qel {

// Can be replaced to solve in another way; RunMarker makes this same call itself if the hook is
// empty.
THook<void()> RunMarkerSolve{"RunMarkerSolve", [] { RunSolveTable(EquationWindow().Text()); }};

namespace {

constexpr const char* DeleteWholeTableQuestion = "This action will delete the entire table.  Continue?";

bool EditableKind(int32_t kind) { return kind == ParametricTableKind || kind == LookupTableKind; }

}  // namespace

TTableWindowModel::TTableWindowModel(TTableForm& table) : table_(table) {
    // The grid needs its counts before a cell is selected in it.
    SyncCounts();
    grid_.Selection = {1, 1, 1, 1};
    FollowRunRange();
}

bool TTableWindowModel::ReadOnly() const { return !EditableKind(table_.Kind()); }

bool TTableWindowModel::IsDataRow(int32_t row) const {
    // The sum row counts in LastRow but is not data, so it can be selected with others and never
    // becomes the current cell through SelectCell.
    return row >= 1 && row <= LastRow() && !IsSumRow(table_, row);
}

void TTableWindowModel::SetFontMetrics(int32_t charWidth, int32_t lineHeight) {
    charWidth_ = std::max(charWidth, 1);
    // The sizes go to the columns there are, so the counts are brought up to date first.
    SyncCounts();
    ApplyTableFontSizes(grid_, table_.Kind(), charWidth_, lineHeight);
    // Widths the user gave the columns (kept in the document) stay.
    for (const TTableColumn& c : table_.Columns)
        if (c.Width > 0 && c.Width != DefaultColumnWidth) grid_.SetColWidth(c.Number, c.Width);
}

bool TTableWindowModel::SyncCounts() {
    const bool changed = grid_.RowCount() != table_.GridRows() || grid_.ColCount() != table_.GridCols();
    grid_.SetCounts(table_.GridRows(), table_.GridCols());
    // Fewer rows or columns can leave the selection and the scroll position outside the grid.
    if (changed) {
        grid_.ClampSelection();
        grid_.ClampScroll(clientWidth_, clientHeight_);
    }
    return changed;
}

void TTableWindowModel::SetClientSize(int32_t width, int32_t height) {
    clientWidth_ = width;
    clientHeight_ = height;
    grid_.ClampScroll(width, height);
}

void TTableWindowModel::StoreWidths() {
    for (TTableColumn& c : table_.Columns) c.Width = grid_.ColWidth(c.Number);
}

bool TTableWindowModel::WidenToFit(int32_t col, int32_t textWidth) {
    // Widens and does not narrow; the column of row numbers and columns outside the grid are
    // refused.
    if (col < 1 || col >= grid_.ColCount() || textWidth <= grid_.ColWidth(col)) return false;
    grid_.SetColWidth(col, textWidth);
    // Without this the next SetFontMetrics would undo the new width.
    StoreWidths();
    return true;
}

void TTableWindowModel::Activated(uint32_t tick) {
    // MouseDown measures from this moment to recognise the press that activated the window.
    activateTick_ = tick;
    FollowRunRange();
    for (TTableColumn& c : table_.Columns) c.MaxTextWidth = 25;
}

std::string TTableWindowModel::EditTextFor(int32_t col, int32_t row) {
    // A refused text comes back as it was typed, so it can be corrected; the stored value would
    // lose it.
    if (table_.EditRejected && col == table_.EditCol && row == table_.EditRow) return table_.EditText;
    std::string text;
    table_.GetMyCell(row, col, CellWantsEither, &text);
    return text;
}

void TTableWindowModel::EditTextChanged(int32_t col, int32_t row, const std::string& text) {
    if (ReadOnly() || !IsDataRow(row) || !table_.FindColumn(col)) return;
    // Nothing reaches the cell yet: this is only the text, its place and its type, which Commit
    // hands on through RegisterEdit.
    table_.EditText = text;
    table_.EditRow = row;
    table_.EditCol = col;
    table_.EditIsString = table_.StrVarType(col) ? 1 : 0;
}

// Moves without checks and without committing, which lets Commit use it to return to a refused
// cell.
void TTableWindowModel::ShowCell(int32_t col, int32_t row) {
    grid_.Col = col;
    grid_.Row = row;
    grid_.Selection = {col, row, col, row};
    grid_.ScrollIntoView(col, row, clientWidth_, clientHeight_);
}

bool TTableWindowModel::Commit() {
    // Noted before the call, so that the way back does not depend on what RegisterEdit does to
    // them.
    const int32_t row = table_.EditRow, col = table_.EditCol;
    if (table_.RegisterEdit()) return true;
    // The refused text stays pending in its cell, which is shown.
    ShowCell(col, row);
    table_.Repaint();
    return false;
}

// Of use after Commit has returned false, while the refused text and its place are still pending.
// The parameters are set before the message is loaded; for 12x in row 3, column 2 they are "'12x'"
// and "row 3 column 2".
std::string TTableWindowModel::RefusedEditMessage() const {
    // Named as a paste of such a text names it, as typed text.
    SetMessageParam(1, "'" + table_.EditText + "'");
    SetMessageParam(2, "row " + std::to_string(table_.EditRow) + " column " + std::to_string(table_.EditCol));
    return LoadMessageText(ErrTypedNotNumber);
}

bool TTableWindowModel::SelectCell(int32_t col, int32_t row, bool ctrl) {
    if (ctrl || col < 1 || col > LastCol() || !IsDataRow(row)) return false;
    // The target is checked first, so a press on a wrong cell commits nothing. On a refusal the
    // current cell becomes the refused one, not the one asked for.
    if (!ReadOnly() && !Commit()) return false;
    ShowCell(col, row);
    return true;
}

void TTableWindowModel::EnterKey() {
    const int32_t below = grid_.Row + 1;
    // Below the last data row there is nowhere to go, so the entry is committed in place.
    if (IsDataRow(below)) SelectCell(grid_.Col, below);
    else Commit();
}

void TTableWindowModel::MoveBy(int32_t dcol, int32_t drow) {
    int32_t lastData = LastRow();
    while (lastData > 1 && !IsDataRow(lastData)) --lastData;
    // With 10 runs and a sum row in row 11, lastData is 10, so moving 5 down from row 8 stops at
    // 10.
    SelectCell(std::clamp(grid_.Col + dcol, 1, std::max(LastCol(), 1)), std::clamp(grid_.Row + drow, 1, lastData));
}

void TTableWindowModel::SelectAll() {
    // Includes the sum row if there is one; such a selection counts as whole rows and as whole
    // columns.
    grid_.Selection = {1, 1, LastCol(), LastRow()};
    table_.Repaint();
}

void TTableWindowModel::ClearSelection() {
    // A negative Top is the mark of no selection, which the tests below look for.
    grid_.Selection = {1, -1, 1, -1};
    table_.Repaint();
}

bool TTableWindowModel::WholeColumnsSelected() const {
    // In a table of one row a single selected cell already counts. The last test keeps out a
    // cleared selection.
    return grid_.Selection.Top <= 1 && grid_.Selection.Bottom >= LastRow() && grid_.Selection.Top >= 0;
}

bool TTableWindowModel::WholeRowsSelected() const {
    return grid_.Selection.Left <= 1 && grid_.Selection.Right >= LastCol() && grid_.Selection.Top >= 1;
}

TGridPress TTableWindowModel::MouseDown(bool left, int32_t x, int32_t y, bool shift, bool ctrl, uint32_t tick) {
    // The press that activated the window does nothing more.
    if (tick - activateTick_ < 100) return TGridPress::Ignored;
    const TGridCell cell = grid_.CellAt(x, y);
    if (left) leftDown_ = true;
    if (cell.Col < 0 || cell.Row < 0) return TGridPress::Nothing;
    const int32_t kind = table_.Kind();
    if (!left) {
        if (cell.Row == 0 && cell.Col >= 1) {
            pressedColumn_ = cell.Col;
            // Altering values needs an editable table and a column of numbers; elsewhere the
            // icon's place opens the format dialog like the rest of the header.
            const bool icon = OnAlterIcon(grid_.CellRect(cell.Col, 0), x, y) && EditableKind(kind) && !table_.StrVarType(cell.Col);
            return icon ? TGridPress::AlterValues : TGridPress::FormatDialog;
        }
        if (cell.Col == 0 && cell.Row >= 1) {
            // BorderCaption, ToggleBorder and SetRowColour work on this row later, whatever the
            // selection is then.
            PopupRow = cell.Row;
            return TGridPress::RowPopup;
        }
        return cell.Row >= 1 ? TGridPress::CellPopup : TGridPress::Nothing;
    }
    if (cell.Row == 0 && cell.Col == 0) {
        if (kind != ParametricTableKind) return TGridPress::Nothing;
        const TIntRect marker = RunMarkerShape(grid_.CellRect(0, 0)).Rect;
        if (x < marker.Left || x > marker.Right || y < marker.Top || y > marker.Bottom) return TGridPress::Nothing;
        RunMarker();
        return TGridPress::RunMarker;
    }
    if (cell.Row == 0) {
        // Recorded before the icon test, so it is known for the Alter Values answer as well.
        pressedColumn_ = cell.Col;
        if (OnAlterIcon(grid_.CellRect(cell.Col, 0), x, y) && EditableKind(kind) && !table_.StrVarType(cell.Col))
            return TGridPress::AlterValues;
        if (!ReadOnly() && !Commit()) return TGridPress::Nothing;
        TGridRect& s = grid_.Selection;
        // Only the direct neighbour extends the selection: with columns 3 to 5, Shift on 6 gives 3
        // to 6, while Shift on 8 selects 8 alone.
        if (shift && WholeColumnsSelected() && (cell.Col == s.Left - 1 || cell.Col == s.Right + 1)) {
            s.Left = std::min(s.Left, cell.Col);
            s.Right = std::max(s.Right, cell.Col);
        } else {
            s = {cell.Col, 1, cell.Col, LastRow()};
            grid_.Col = cell.Col;
        }
        table_.Repaint();
        return TGridPress::Nothing;
    }
    if (cell.Col == 0) {
        if (!ReadOnly() && !Commit()) return TGridPress::Nothing;
        TGridRect& s = grid_.Selection;
        if (shift && WholeRowsSelected() && (cell.Row == s.Top - 1 || cell.Row == s.Bottom + 1)) {
            s.Top = std::min(s.Top, cell.Row);
            s.Bottom = std::max(s.Bottom, cell.Row);
        } else {
            s = {1, cell.Row, LastCol(), cell.Row};
            // The sum row can be selected as a row, but the current cell stays on data.
            if (IsDataRow(cell.Row)) grid_.Row = cell.Row;
        }
        // The marked runs follow the selection while Shift is held, so they are worked out again.
        if (shiftHeld_) ShiftChanged(true);
        table_.Repaint();
        return TGridPress::Nothing;
    }
    if (ctrl) return TGridPress::Nothing;
    if (shift) {
        // Range selection from the current cell.
        grid_.Selection = {std::min(grid_.Col, cell.Col), std::min(grid_.Row, cell.Row), std::max(grid_.Col, cell.Col),
                           std::max(grid_.Row, cell.Row)};
        if (shiftHeld_) ShiftChanged(true);
        table_.Repaint();
        return TGridPress::Nothing;
    }
    // After a refusal Commit has already repainted, so nothing is needed here.
    if (SelectCell(cell.Col, cell.Row)) table_.Repaint();
    return TGridPress::Nothing;
}

void TTableWindowModel::MouseMove(int32_t x, int32_t y) {
    if (!leftDown_) return;
    const TGridCell cell = grid_.CellAt(x, y);
    TGridRect& s = grid_.Selection;
    // A drag adds one neighbour at a time and does not shrink the selection. Columns that the
    // pointer jumps over are not filled in; it has to pass the neighbour first.
    if (cell.Row == 0 && cell.Col >= 1 && WholeColumnsSelected() && (cell.Col == s.Left - 1 || cell.Col == s.Right + 1)) {
        s.Left = std::min(s.Left, cell.Col);
        s.Right = std::max(s.Right, cell.Col);
        table_.Repaint();
    } else if (cell.Col == 0 && cell.Row >= 1 && WholeRowsSelected() && (cell.Row == s.Top - 1 || cell.Row == s.Bottom + 1)) {
        s.Top = std::min(s.Top, cell.Row);
        s.Bottom = std::max(s.Bottom, cell.Row);
        table_.Repaint();
    }
}

void TTableWindowModel::MouseUp() { leftDown_ = false; }

std::string TTableWindowModel::HintAt(int32_t x, int32_t y) {
    const TGridCell cell = grid_.CellAt(x, y);
    if (cell.Row != 0 || cell.Col < 0) return {};
    if (cell.Col >= 1) {
        // The same conditions as in MouseDown, so the hint appears where a left press would act.
        const bool icon = EditableKind(table_.Kind()) && !table_.StrVarType(cell.Col);
        return icon && OnAlterIcon(grid_.CellRect(cell.Col, 0), x, y) ? "Alter Values" : "";
    }
    if (table_.Kind() != ParametricTableKind) return {};
    const TIntRect marker = RunMarkerShape(grid_.CellRect(0, 0)).Rect;
    return x >= marker.Left && x <= marker.Right && y >= marker.Top && y <= marker.Bottom ? "Solve Table" : "";
}

void TTableWindowModel::ShiftChanged(bool down) {
    // Set before the kind is tested and kept for MouseDown and FollowRunRange, which ask whether
    // Shift is still down.
    shiftHeld_ = down;
    if (table_.Kind() != ParametricTableKind) return;
    const int32_t oldFirst = ShownFirstRun, oldLast = ShownLastRun;
    const int32_t runs = std::max(TableRows[ParametricTableKind], 1);
    // With 10 runs and just the sum row 11 selected, both ends become 10. These are the shown
    // runs; FirstRun and LastRun change in RunMarker.
    if (down && !NothingSelected()) {
        // Only runs of the table, whatever the selection holds (a sum row, nothing).
        ShownFirstRun = std::clamp(grid_.Selection.Top, 1, runs);
        ShownLastRun = std::clamp(grid_.Selection.Bottom, ShownFirstRun, runs);
    } else {
        const TRunRange range = ClampedRunRange();
        ShownFirstRun = range.First;
        ShownLastRun = range.Last;
    }
    // Called again with each selection made under Shift, so it repaints only for a new range.
    if (oldFirst != ShownFirstRun || oldLast != ShownLastRun) table_.Repaint();
}

void TTableWindowModel::FollowRunRange() {
    // While Shift is held the marker shows the selection, which the stored range must not replace.
    if (table_.Kind() != ParametricTableKind || shiftHeld_) return;
    const TRunRange range = ClampedRunRange();
    ShownFirstRun = range.First;
    ShownLastRun = range.Last;
}

void TTableWindowModel::RunMarker() {
    // An error or an abort left from earlier must not be taken for one of this run.
    ErrorCode = 0;
    AbortRequested = 0;
    // The shown runs replace the range for this solve alone; the old range is put back below, also
    // when the edit is refused.
    const int32_t first = FirstRun, last = LastRun;
    if (Commit()) {
        MainWindow().CloseFormattedWindow();
        SetMinMaxMode(false);  // the marked runs are solved, not searched
        const int32_t runs = std::max(TableRows[ParametricTableKind], 1);
        // The table may have fewer runs than when the marker was last updated. The first run is
        // set first because it is the lower bound of the last.
        FirstRun = std::clamp(ShownFirstRun, 1, runs);
        LastRun = std::clamp(ShownLastRun, FirstRun, runs);
        table_.DisposeUndo();
        if (RunMarkerSolve) RunMarkerSolve();
        else RunSolveTable(EquationWindow().Text());
    }
    FirstRun = first;
    LastRun = last;
    // The table may have been closed or replaced during the solve. Only its address is compared
    // here, so nothing of it is read before this test.
    if (TableFormOf(ParametricTableKind) != &table_) return;
    table_.Repaint();
    // The runs just solved stay in front, as after Solve Table.
    ShowTableWindow(ParametricTableKind);
}

TCellPopupState TTableWindowModel::CellPopup(bool editorOpen, bool clipboardHasText) const {
    TCellPopupState state;
    const TGridRect& s = grid_.Selection;
    // A cleared selection also passes as single, since its Top and Bottom are equal, which leaves
    // Cut and Copy off.
    const bool single = s.Left == s.Right && s.Top == s.Bottom;
    (void)editorOpen;
    state.Cut = !single && !ReadOnly();
    state.Copy = !single;
    state.Paste = clipboardHasText && !Distributable && !ReadOnly();
    // Needs one column whose selection starts on a data row; the row test also rules out a cleared
    // selection.
    state.AlterValues = s.Left == s.Right && IsDataRow(s.Top) && !ReadOnly() && !table_.StrVarType(s.Left);
    state.InsertRow = state.DeleteRows = WholeRowsSelected() && !ReadOnly();
    state.PrintSelection = !NothingSelected();
    return state;
}

std::string TTableWindowModel::BorderCaption() const {
    // Rows count from 1 and RowInfo from 0. A row without an entry is offered a border, though
    // ToggleBorder then does nothing.
    const bool border = PopupRow >= 1 && static_cast<std::size_t>(PopupRow) <= table_.RowInfo.size() &&
                        table_.RowInfo[static_cast<std::size_t>(PopupRow) - 1].Border;
    return border ? "Remove Border" : "Add Border";
}

void TTableWindowModel::ToggleBorder() {
    if (PopupRow < 1 || static_cast<std::size_t>(PopupRow) > table_.RowInfo.size()) return;
    uint8_t& border = table_.RowInfo[static_cast<std::size_t>(PopupRow) - 1].Border;
    border = border ? 0 : 1;
    DocumentSaved = 0;
    table_.Repaint();
}

void TTableWindowModel::SetRowColour(int16_t colourIndex) {
    // A row without an entry is left alone, and the document is not marked as changed.
    if (PopupRow < 1 || static_cast<std::size_t>(PopupRow) > table_.RowInfo.size()) return;
    table_.RowInfo[static_cast<std::size_t>(PopupRow) - 1].ColorIndex = colourIndex;
    DocumentSaved = 0;
    table_.Repaint();
}

void TTableWindowModel::InsertRow() {
    if (ReadOnly() || !WholeRowsSelected()) return;
    const int32_t rows = std::max(TableRows[static_cast<std::size_t>(table_.Kind())], 0);
    // The new row goes after the last selected one. With the sum row 11 selected under 10 runs the
    // minimum gives 10, so the new run stands above the sums.
    InsertRows(table_, std::min(grid_.Selection.Bottom, rows), 1);
    SyncCounts();
}

bool TTableWindowModel::DeleteRows() {
    if (ReadOnly() || !WholeRowsSelected()) return false;
    const int32_t rows = std::max(TableRows[static_cast<std::size_t>(table_.Kind())], 0);
    const int32_t top = grid_.Selection.Top, bottom = std::min(grid_.Selection.Bottom, rows);
    // The sum row is cut off bottom, so selecting all data rows counts as the whole table with or
    // without it.
    if (top <= 1 && bottom >= rows) {
        if (ShowMessageDialog(DeleteWholeTableQuestion, mkQuestion, false) != platform::mrYes) return false;
        DeleteTable(table_);
        // table_ is gone, so neither the counts nor the selection may be touched.
        return true;
    }
    DeleteTableRows(table_, top, bottom);
    SyncCounts();
    // The old selection would now cover rows that moved up into the gap.
    ClearSelection();
    return false;
}

bool TTableWindowModel::MoreThanOneCell(bool gridFocused) const {
    const TGridRect& s = grid_.Selection;
    if (s.Top < 0) return false;
    // Several rows of one column count only with the focus in the grid; several columns count in
    // either case.
    return s.Right > s.Left || (s.Bottom > s.Top && gridFocused);
}

bool TTableWindowModel::CanRun(WindowCommand command, bool gridFocused, bool clipboardHasText) const {
    const TGridRect& s = grid_.Selection;
    switch (command) {
        case WindowCommand::Undo: return !ReadOnly() && table_.HasUndo();
        case WindowCommand::Cut: return !ReadOnly() && MoreThanOneCell(gridFocused);
        case WindowCommand::Copy: return MoreThanOneCell(gridFocused);
        case WindowCommand::Paste: return !ReadOnly() && clipboardHasText && !Distributable;
        case WindowCommand::Clear:
            if (ReadOnly() || s.Top < 0) return false;
            // Single cells are not cleared by this command: it takes whole rows or whole columns.
            return WholeRowsSelected() || (s.Top <= 1 && s.Bottom >= LastRow() && s.Left >= 1);
        case WindowCommand::SelectAll: return true;
        default: return false;
    }
}

std::string TTableWindowModel::Caption(WindowCommand command, bool shift) const {
    const TGridRect& s = grid_.Selection;
    switch (command) {
        case WindowCommand::Copy:
            return LoadMessageText(shift && MoreThanOneCell(true) ? MsgMenuCopyTableHeaders : MsgMenuCopyTable);
        case WindowCommand::Cut: return LoadMessageText(MsgMenuCutTable);
        case WindowCommand::Paste: return LoadMessageText(MsgMenuPasteTable);
        case WindowCommand::Clear:
            // Rows are tested before columns, so with the full table selected the caption speaks
            // of rows.
            if (!ReadOnly() && WholeRowsSelected()) return s.Bottom > s.Top ? "&Delete Rows" : "&Delete Row";
            if (!ReadOnly() && s.Top >= 0 && s.Top <= 1 && s.Bottom >= LastRow() && s.Left >= 1)
                return s.Right > s.Left ? "&Delete Columns" : "&Delete Column";
            return "&Delete";
        default: return StandardCommandCaption(command);
    }
}

bool TTableWindowModel::Run(WindowCommand command, bool shift) {
    switch (command) {
        case WindowCommand::Undo:
            // A refused edit stops the command here and in the cases below, before the table is
            // changed under the pending text.
            if (!Commit()) return false;
            table_.Undo();
            // Undoing can bring rows or columns back, so the grid's counts are compared again.
            SyncCounts();
            return false;
        case WindowCommand::Copy:
            // A read-only table holds no pending edit and can still be copied.
            if (!ReadOnly() && !Commit()) return false;
            CopyTable(table_, grid_, shift);
            return false;
        case WindowCommand::Cut:
            if (!Commit()) return false;
            CutTable(table_, grid_);
            return false;
        case WindowCommand::Paste:
            if (!Commit()) return false;
            PasteTable(table_, grid_);
            return false;
        case WindowCommand::Clear: {
            if (!Commit()) return false;
            const TClearResult result = ClearTable(table_, grid_);
            // Must leave before SyncCounts, which reads the table's size.
            if (result == TClearResult::TableDeleted) return true;
            SyncCounts();
            ClearSelection();
            return false;
        }
        case WindowCommand::SelectAll: SelectAll(); return false;
        default: return false;
    }
}

}  // namespace qel
