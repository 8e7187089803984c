// The behaviour of a table window without its display: the grid's sizes from the
// font, the in-place edit and its commit, the current cell and the selection with
// the mouse and Shift, the popups and their enabling, row borders and colours,
// Insert Row and Delete Rows, the run marker that solves the shown runs, and the
// Edit menu's commands. The widget passes its events here and draws what it reads.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include "tables/TableClipboard.h"
#include "tables/TableForm.h"
#include "tables/TableGrid.h"
#include "windows/ChildWindowCommands.h"
#include "core/base/ProgramHooks.h"

namespace qel {

// Runs Solve Table over FirstRun..LastRun for the run marker; the desktop sets it (it
// refuses while a calculation runs); from the start (and unset), the runs are solved
// from the Equations window's text.
extern THook<void()> RunMarkerSolve;

enum class TGridPress : uint8_t {
    Nothing,       // the press did nothing (or only moved the current cell)
    Ignored,       // it only activated the window
    RunMarker,     // the run marker solved the shown runs
    AlterValues,   // the column header's Alter Values icon
    FormatDialog,  // a right press on a column header
    RowPopup,      // a right press on a row header: the row popup for PopupRow
    CellPopup      // a right press on a data cell: the cell popup
};

struct TCellPopupState {
    bool Cut = false, Copy = false, Paste = false, AlterValues = false, InsertRow = false, DeleteRows = false,
         PrintSelection = true;
};

class TTableWindowModel {
public:
    explicit TTableWindowModel(TTableForm& table);

    TTableForm& Table() { return table_; }
    TTableGrid& Grid() { return grid_; }
    const TTableGrid& Grid() const { return grid_; }
    int32_t Kind() const { return table_.Kind(); }
    // The Arrays and Integral tables are never edited.
    bool ReadOnly() const;
    // In-place editing is on: an editable table and Shift not held.
    bool EditingAllowed() const { return !ReadOnly() && !shiftHeld_; }
    // Text typed in a cell and not yet committed.
    bool EditPending() const { return table_.EditRow > 0; }

    // The grid's sizes from the font's average character width and line height.
    void SetFontMetrics(int32_t charWidth, int32_t lineHeight);
    // The grid's counts follow the table's; true when they changed.
    bool SyncCounts();
    // The client area the grid is shown in (for scrolling a cell into view).
    void SetClientSize(int32_t width, int32_t height);
    int32_t ClientWidth() const { return clientWidth_; }
    int32_t ClientHeight() const { return clientHeight_; }
    // Each column's Width follows the grid.
    void StoreWidths();
    // A cell text of this width (pixels, with its margins) must show whole: a column
    // too narrow for it widens, so that no digit (an exponent's last) is cut. True
    // when the column widened.
    bool WidenToFit(int32_t col, int32_t textWidth);

    // Activation: the tick, the shown run range, the widest texts measured anew.
    void Activated(uint32_t tick);

    // Editing. The text the editor of a cell starts with; each change of it; the
    // commit (false, the cell selected and in view, when the text is no number).
    std::string EditTextFor(int32_t col, int32_t row);
    void EditTextChanged(int32_t col, int32_t row, const std::string& text);
    bool Commit();
    // Why the last commit refused its text: the message a user reads.
    std::string RefusedEditMessage() const;

    // Moves the current cell (never with Ctrl, never onto a header or the sum row,
    // not past a refused edit); the selection becomes that cell. False when refused.
    bool SelectCell(int32_t col, int32_t row, bool ctrl = false);
    // Enter: one row down when there is a data row below, else the edit is committed.
    void EnterKey();
    // The arrow keys and Tab: the current cell moves by (dcol, drow) within the data cells.
    void MoveBy(int32_t dcol, int32_t drow);
    void SelectAll();
    void ClearSelection();
    bool NothingSelected() const { return grid_.Selection.Top < 0; }

    // Mouse. Points are client coordinates; tick is the time of the press.
    TGridPress MouseDown(bool left, int32_t x, int32_t y, bool shift, bool ctrl, uint32_t tick);
    void MouseMove(int32_t x, int32_t y);
    void MouseUp();
    bool LeftButtonDown() const { return leftDown_; }
    // "Alter Values" over a header's icon, "Solve Table" over the run marker, else empty.
    std::string HintAt(int32_t x, int32_t y);
    // The column whose header was pressed last (Alter Values, the Format dialog).
    int32_t PressedColumn() const { return pressedColumn_; }

    // Shift held or released: the range-selection mode and the shown run range.
    void ShiftChanged(bool down);
    bool ShiftHeld() const { return shiftHeld_; }
    int32_t ShownFirstRun = 1, ShownLastRun = 1;
    // Without Shift the marker shows the runs Solve Table would solve now, also after
    // a command changed the table's runs while the window stayed active.
    void FollowRunRange();
    // The run marker: the shown runs solved, FirstRun and LastRun as before afterwards.
    void RunMarker();

    // Popups.
    TCellPopupState CellPopup(bool editorOpen, bool clipboardHasText) const;
    int32_t PopupRow = 0;
    std::string BorderCaption() const;
    void ToggleBorder();
    void SetRowColour(int16_t colourIndex);
    void InsertRow();
    // Deletes the selected rows; all of them asks first. True when the table was deleted.
    bool DeleteRows();

    // The Edit menu.
    bool MoreThanOneCell(bool gridFocused) const;
    bool CanRun(WindowCommand command, bool gridFocused, bool clipboardHasText) const;
    std::string Caption(WindowCommand command, bool shift) const;
    // Runs an Edit command; true when the table was deleted by it.
    bool Run(WindowCommand command, bool shift);

private:
    bool IsDataRow(int32_t row) const;
    int32_t LastCol() const { return grid_.ColCount() - 1; }
    int32_t LastRow() const { return grid_.RowCount() - 1; }
    bool WholeColumnsSelected() const;
    bool WholeRowsSelected() const;
    void ShowCell(int32_t col, int32_t row);

    TTableForm& table_;
    TTableGrid grid_;
    int32_t clientWidth_ = 600, clientHeight_ = 400;
    bool shiftHeld_ = false;
    bool leftDown_ = false;
    uint32_t activateTick_ = 0;
    int32_t pressedColumn_ = 0;
    int32_t charWidth_ = 7;
};

}  // namespace qel
