/*
 * Turns font preferences and measured character sizes into grid dimensions, then works out a
 * client size for the resulting grid. ApplyTableFontSizes comes before FitTableWindow, which reads
 * the sizes and widths it sets. The fitting works in 64-bit sums and narrows them at the end.
 */
#include "tables/TableGridLayout.h"

#include <algorithm>
#include "core/model/TableWindows.h"

namespace qel {

std::string TableFontName(int32_t screenFont) {
    switch (screenFont) {
        case 2: return "Times New Roman";
        case 3: return "Courier New";
        case 4: return "MS Sans Serif";
        case 5: return "Century SchoolBook";
        case 6: return "Bookman Old Style";
        case 7: return "System";
        default: return "Arial";
    }
}

int32_t TableFontPoints(int32_t screenFontSize) {
    switch (screenFontSize) {
        case 1: return 8;
        case 3: return 12;
        case 4: return 14;
        case 5: return 16;
        case 6: return 18;
        default: return 10;
    }
}

void ApplyTableFontSizes(TTableGrid& grid, int32_t tableKind, int32_t charWidth, int32_t lineHeight) {
    // The order counts here: the header height is computed from the new row height, and
    // ResetWidths fills the columns from the new default width. A line height of 17 gives rows of
    // 19 and a header of 2 * 19 + 8 = 46.
    grid.DefaultRowHeight = std::max(lineHeight + 2, 19);
    grid.DefaultColWidth = 13 * charWidth;
    const int32_t headerChars = tableKind == ArraysTableKind ? 8 : tableKind == IntegralTableKind ? 12 : 11;
    grid.HeaderRowHeight = 2 * grid.DefaultRowHeight + 8;
    grid.ResetWidths(headerChars * charWidth);
}

TGridFit FitTableWindow(const TTableGrid& grid, int32_t roomWidth, int32_t roomHeight, int32_t scrollBarWidth,
                        int32_t scrollBarHeight) {
    const int64_t W = grid.TotalWidth();
    const int64_t H = grid.TotalHeight();
    TGridFit fit;
    // Whole columns from the header column on.
    int64_t w = 0;
    for (int32_t c = 0; c < grid.ColCount(); ++c) {
        const int64_t next = w + grid.ColWidth(c) + 1;
        // The header column is taken even when it is wider than the room.
        if (next > roomWidth && c > 0) break;
        w = next;
    }
    w = std::min(w, W);
    // Scrolled to, the widest column shows whole as well, as far as the room allows.
    if (w < W) {
        int64_t widest = 0;
        for (int32_t c = 1; c < grid.ColCount(); ++c) widest = std::max<int64_t>(widest, grid.ColWidth(c) + 1);
        w = std::max(w, std::min<int64_t>(grid.ColWidth(0) + 1 + widest, roomWidth));
    }
    const int32_t rowStep = grid.DefaultRowHeight + 1;
    int64_t n = grid.RowCount() - 1;
    if (H > roomHeight) n = (roomHeight + grid.DefaultRowHeight - grid.HeaderRowHeight - 4) / rowStep;
    // The inner max gives the clamp a valid range when the grid has no data rows.
    n = std::clamp<int64_t>(n, 1, std::max(grid.RowCount() - 1, 1));
    int64_t h = grid.HeaderRowHeight + n * rowStep + 1;
    // The width is compared with the full grid before the vertical bar widens it; otherwise the
    // bar's own pixels could hide the need for a horizontal bar.
    if (w < W) {
        h += scrollBarHeight;
        fit.HorizontalBar = true;
    }
    if (h < H) {
        w += scrollBarWidth;
        fit.VerticalBar = true;
    }
    fit.ClientWidth = static_cast<int32_t>(std::min<int64_t>(w, 1 << 20));
    fit.ClientHeight = static_cast<int32_t>(std::min<int64_t>(h, 1 << 20));
    return fit;
}

}  // namespace qel
