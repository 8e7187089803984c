// What the variable information grids share: the popup menus of checkable choices,
// the keys that carry a choice to the rows below, and the return to a cell whose
// typed text did not read.
#pragma once
#include <QString>
#include <QTableWidget>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "core/errors/ErrorState.h"

class QMenu;
class QWidget;

namespace qel {

// Shift and Ctrl held together carry a choice to every row below.
bool ToRowsBelow();
// One checkable item per caption, its value in the item's data; an empty caption is a
// separator.
QMenu* CheckedMenu(QWidget* parent, const std::vector<std::pair<QString, int32_t>>& items);
// Sets a cell's text (Windows-1252), flags, alignment and grey or plain colour; makes
// the item when the cell has none.
QTableWidgetItem* ShowGridCell(QTableWidget* grid, int row, int column, const std::string& text, Qt::ItemFlags flags,
                               Qt::Alignment alignment, bool greyed);
// The width of the widest text of a column, in its cells' fonts.
int ColumnTextWidth(const QTableWidget* grid, int column);
// Checks the item whose value is value.
void CheckMenuValue(QMenu* menu, int32_t value);

// A cell that does not read keeps the selection: moving anywhere else goes back to
// it with the error beep, and the cell is then forgotten (its text stays unapplied).
// info has BadCellPending, BadRow, BadColumn and ClearBadCell; showRow redraws a row.
template <class Info, class ShowRow>
void ReturnToBadCell(Info& info, QTableWidget* grid, ShowRow showRow) {
    const int32_t row = info.BadRow();
    const int32_t column = info.BadColumn();
    info.ClearBadCell();
    ThrottledBeep();
    if (row < 0) return;
    showRow(row);  // the cell shows again what it holds
    grid->setCurrentCell(row, column);
}

template <class Info, class ShowRow>
void LeaveCell(Info& info, QTableWidget* grid, int row, int column, ShowRow showRow) {
    if (!info.BadCellPending() || (row == info.BadRow() && column == info.BadColumn())) return;
    ReturnToBadCell(info, grid, showRow);
}

}  // namespace qel
