/*
 * Does the pixel and cell arithmetic of a table grid: hit testing, cell rectangles, scrolling and
 * clamping. Everything derives from the counts, sizes, TopRow and LeftCol, and each column or row
 * takes its size plus one pixel of grid line. The setters do not re-clamp, so after a change of
 * counts the caller runs ClampSelection and ClampScroll to bring the positions back into range.
 */
#include "tables/TableGrid.h"

#include <algorithm>

namespace qel {

void TTableGrid::SetCounts(int32_t rows, int32_t cols) {
    rowCount_ = std::max(rows, 1);
    // At least the header column remains, which ResetWidths needs when it writes element 0.
    // Columns that survive the resize keep their widths.
    colWidths_.resize(static_cast<std::size_t>(std::max(cols, 1)), DefaultColWidth);
}

int32_t TTableGrid::ColWidth(int32_t col) const {
    if (col < 0 || col >= ColCount()) return DefaultColWidth;
    return colWidths_[static_cast<std::size_t>(col)];
}

void TTableGrid::SetColWidth(int32_t col, int32_t width) {
    if (col < 0 || col >= ColCount()) return;
    colWidths_[static_cast<std::size_t>(col)] = std::max(width, 0);
}

void TTableGrid::ResetWidths(int32_t headerWidth) {
    std::fill(colWidths_.begin(), colWidths_.end(), DefaultColWidth);
    colWidths_[0] = headerWidth;
}

int64_t TTableGrid::TotalWidth() const {
    int64_t w = 0;
    for (int32_t width : colWidths_) w += static_cast<int64_t>(width) + 1;
    return w;
}

int64_t TTableGrid::TotalHeight() const {
    return static_cast<int64_t>(HeaderRowHeight) + 1 + static_cast<int64_t>(rowCount_ - 1) * (DefaultRowHeight + 1);
}

int32_t TTableGrid::VisibleRows(int32_t clientHeight) const {
    const int32_t room = clientHeight - HeaderRowHeight - 1;
    // With the default sizes a client 147 high leaves 100 below the header, so 100 / 20 gives 5
    // rows. Too small a client still gives 1.
    return std::max(room / (DefaultRowHeight + 1), 1);
}

int32_t TTableGrid::VisibleCols(int32_t clientWidth) const {
    int32_t x = ColWidth(0) + 1, n = 0;
    for (int32_t c = LeftCol; c < ColCount(); ++c) {
        x += ColWidth(c) + 1;
        // The last column's grid line may fall outside the client: two columns of 64 need 64 + 1 +
        // 64 = 129 pixels, and x = 130 still passes at that width.
        if (x > clientWidth + 1) break;
        ++n;
    }
    return std::max(n, 1);
}

int32_t TTableGrid::LastLeftCol(int32_t clientWidth) const {
    int64_t w = ColWidth(0) + 1;
    for (int32_t c = ColCount() - 1; c >= 1; --c) {
        w += ColWidth(c) + 1;
        // Column c is the first from the right that does not fit, so the answer is the one after
        // it. The cap covers a last column that does not fit by itself.
        if (w > clientWidth + 1) return std::min(c + 1, ColCount() - 1);
    }
    return 1;
}

TGridCell TTableGrid::CellAt(int32_t x, int32_t y) const {
    TGridCell cell;
    if (x >= 0 && x <= ColWidth(0)) {
        cell.Col = 0;
    } else if (x > ColWidth(0)) {
        int32_t left = ColWidth(0) + 1;
        for (int32_t c = LeftCol; c < ColCount(); ++c) {
            // The grid line to the right of a column counts as part of that column; past the last
            // column Col stays -1.
            if (x < left + ColWidth(c) + 1) {
                cell.Col = c;
                break;
            }
            left += ColWidth(c) + 1;
        }
    }
    if (y >= 0 && y <= HeaderRowHeight) {
        cell.Row = 0;
    } else if (y > HeaderRowHeight) {
        // With a header of 46 and rows of 19, y = 67 gives (67 - 47) / 20 = 1, the second row
        // shown.
        const int64_t row = TopRow + static_cast<int64_t>(y - HeaderRowHeight - 1) / (DefaultRowHeight + 1);
        if (row < rowCount_) cell.Row = static_cast<int32_t>(row);
    }
    return cell;
}

TCellRect TTableGrid::CellRect(int32_t col, int32_t row) const {
    TCellRect r;
    if (col < 0 || col >= ColCount() || row < 0 || row >= rowCount_) return r;
    // Header cells pass this test at any scroll position, because the headers do not scroll.
    if ((col > 0 && col < LeftCol) || (row > 0 && row < TopRow)) return r;
    if (col == 0) {
        r.Left = 0;
    } else {
        int32_t left = ColWidth(0) + 1;
        for (int32_t c = LeftCol; c < col; ++c) left += ColWidth(c) + 1;
        r.Left = left;
    }
    r.Right = r.Left + ColWidth(col);
    if (row == 0) {
        r.Top = 0;
    } else {
        const int64_t top = HeaderRowHeight + 1 + static_cast<int64_t>(row - TopRow) * (DefaultRowHeight + 1);
        // Rows far below the window are drawn nowhere.
        r.Top = static_cast<int32_t>(std::min<int64_t>(top, 1 << 30));
    }
    r.Bottom = r.Top + RowHeight(row);
    return r;
}

void TTableGrid::ScrollIntoView(int32_t col, int32_t row, int32_t clientWidth, int32_t clientHeight) {
    const int32_t rows = VisibleRows(clientHeight);
    if (row >= 1) {
        if (row < TopRow) TopRow = row;
        else if (row >= TopRow + rows) TopRow = row - rows + 1;
    }
    if (col >= 1) {
        // Columns differ in width, so the number visible changes with LeftCol and has to be
        // counted again after each step to the right. The walk ends at col itself, which lets a
        // column wider than the client come first.
        if (col < LeftCol) {
            LeftCol = col;
        } else {
            while (LeftCol < col && col >= LeftCol + VisibleCols(clientWidth)) ++LeftCol;
        }
    }
    ClampScroll(clientWidth, clientHeight);
}

void TTableGrid::ClampScroll(int32_t clientWidth, int32_t clientHeight) {
    const int32_t rows = VisibleRows(clientHeight);
    // The inner max keeps the upper bound from dropping below 1, as std::clamp requires.
    TopRow = std::clamp(TopRow, 1, std::max(rowCount_ - rows, 1));
    LeftCol = std::clamp(LeftCol, 1, std::max(ColCount() - 1, 1));
    // No columns scrolled away while all of the rest fit.
    while (LeftCol > 1) {
        int64_t w = ColWidth(0) + 1;
        for (int32_t c = LeftCol - 1; c < ColCount(); ++c) w += ColWidth(c) + 1;
        if (w > clientWidth + 1) break;
        --LeftCol;
    }
}

bool TTableGrid::IsSelected(int32_t col, int32_t row) const {
    return col >= Selection.Left && col <= Selection.Right && row >= Selection.Top && row <= Selection.Bottom;
}

void TTableGrid::ClampSelection() {
    const int32_t lastRow = std::max(rowCount_ - 1, 1), lastCol = std::max(ColCount() - 1, 1);
    Row = std::clamp(Row, 1, lastRow);
    Col = std::clamp(Col, 1, lastCol);
    if (Selection.Top < 0) return;  // nothing selected
    // Left and Top are clamped before Right and Bottom because they serve as the lower bounds for
    // those, which keeps the rectangle from turning inside out.
    Selection.Left = std::clamp(Selection.Left, 1, lastCol);
    Selection.Right = std::clamp(Selection.Right, Selection.Left, lastCol);
    Selection.Top = std::clamp(Selection.Top, 1, lastRow);
    Selection.Bottom = std::clamp(Selection.Bottom, Selection.Top, lastRow);
}

}  // namespace qel
