// The state of a table window's draw grid without its display: the header row and
// header column, the row height and column widths, the current cell, the selected
// rectangle and the first row and column in view. Rows and columns are grid
// numbers: 0 is the header, data row r is grid row r. Cells are separated by grid
// lines one pixel wide.
#pragma once
#include <cstdint>
#include <vector>

namespace qel {

struct TGridRect {
    int32_t Left = 1, Top = 1, Right = 1, Bottom = 1;
    bool operator==(const TGridRect&) const = default;
};

struct TGridCell {
    int32_t Col = -1, Row = -1;
    bool operator==(const TGridCell&) const = default;
};

// A cell's pixels in the client area: left and top inclusive, right and bottom exclusive.
struct TCellRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TTableGrid {
public:
    // Row and column counts, header included; new columns take the default width.
    void SetCounts(int32_t rows, int32_t cols);
    int32_t RowCount() const { return rowCount_; }
    int32_t ColCount() const { return static_cast<int32_t>(colWidths_.size()); }

    int32_t DefaultRowHeight = 19;
    int32_t HeaderRowHeight = 46;
    int32_t DefaultColWidth = 64;
    int32_t RowHeight(int32_t row) const { return row == 0 ? HeaderRowHeight : DefaultRowHeight; }
    int32_t ColWidth(int32_t col) const;
    void SetColWidth(int32_t col, int32_t width);
    // Every data column at the default width, the header column at headerWidth.
    void ResetWidths(int32_t headerWidth);

    // Sums over all rows or columns of (size + 1), without overflow for any count.
    int64_t TotalWidth() const;
    int64_t TotalHeight() const;

    // The current cell and the selection (Right/Bottom may lie beyond the grid after
    // a change of counts; users of the selection clip it).
    int32_t Col = 1, Row = 1;
    TGridRect Selection;
    // The first data row and column shown below and right of the headers.
    int32_t TopRow = 1, LeftCol = 1;

    // Data rows that fit whole into a client height (at least 1); columns alike.
    int32_t VisibleRows(int32_t clientHeight) const;
    int32_t VisibleCols(int32_t clientWidth) const;
    // The first column shown when scrolled as far right as the grid goes: the columns
    // from it to the last show whole in the client width (a last column wider than
    // the client alone).
    int32_t LastLeftCol(int32_t clientWidth) const;
    // The cell under a client point; Col or Row -1 where the point lies beyond the grid.
    TGridCell CellAt(int32_t x, int32_t y) const;
    // A cell's rectangle; a cell scrolled out of view has an empty one.
    TCellRect CellRect(int32_t col, int32_t row) const;
    // Scrolls so that the cell is in view: a row above the first shown becomes the
    // first, one below the last shown makes the first row - visible + 1; columns alike.
    void ScrollIntoView(int32_t col, int32_t row, int32_t clientWidth, int32_t clientHeight);
    // The scroll positions kept within the grid.
    void ClampScroll(int32_t clientWidth, int32_t clientHeight);
    bool IsSelected(int32_t col, int32_t row) const;
    // The selection and current cell kept inside the grid's data cells.
    void ClampSelection();

private:
    int32_t rowCount_ = 2;
    std::vector<int32_t> colWidths_{64, 64};
};

}  // namespace qel
