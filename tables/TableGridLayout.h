// The grid font and sizes of a table window and the fitting of the window to its
// grid: the font by the screen-font preferences, the row height and column widths
// from the font's character width and line height, and the client size that shows
// as many whole columns and rows as the room allows.
#pragma once
#include <cstdint>
#include <string>
#include "tables/TableGrid.h"

namespace qel {

// The face of a screen-font preference (0 and 1 Arial ... 7 System) and the points
// of a screen-font-size preference (0 and 2: 10, 1: 8, 3: 12, 4: 14, 5: 16, 6: 18).
std::string TableFontName(int32_t screenFont);
int32_t TableFontPoints(int32_t screenFontSize);

// Row height max(line height + 2, 19), columns 13 characters wide, the header column
// 11 (Parametric, Lookup), 8 (Arrays) or 12 (Integral) characters, the header row
// two rows and 8 pixels high; every column back at its default width.
void ApplyTableFontSizes(TTableGrid& grid, int32_t tableKind, int32_t charWidth, int32_t lineHeight);

struct TGridFit {
    int32_t ClientWidth = 0, ClientHeight = 0;
    bool VerticalBar = false, HorizontalBar = false;
};

// The window's client size that fits its grid within the room given: whole columns
// from the header column on while they fit (and, when some do not, at least as wide
// as the header column and the widest column, so that each shows whole when scrolled
// to, as far as the room allows), rows as many as fit (at least one), plus the scroll
// bars the grid then needs.
TGridFit FitTableWindow(const TTableGrid& grid, int32_t roomWidth, int32_t roomHeight, int32_t scrollBarWidth,
                        int32_t scrollBarHeight);

}  // namespace qel
