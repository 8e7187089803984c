/*
 * Helpers that build and update the cells and check menus of table grids, keeping no state of
 * their own between calls.
 */
#include "windows/ui/InfoGrid.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <algorithm>
#include "platform/qt/TextCodec.h"

namespace qel {

// Other modifiers held at the same time do not matter.
bool ToRowsBelow() {
    const Qt::KeyboardModifiers keys = QApplication::keyboardModifiers();
    return (keys & Qt::ShiftModifier) && (keys & Qt::ControlModifier);
}

// The items are not made exclusive and no handler is attached; CheckMenuValue keeps the marks
// right by comparing the stored data.
QMenu* CheckedMenu(QWidget* parent, const std::vector<std::pair<QString, int32_t>>& items) {
    auto* menu = new QMenu(parent);
    for (const auto& [caption, value] : items) {
        if (caption.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(caption);
        a->setCheckable(true);
        a->setData(value);
    }
    return menu;
}

// The grid owns a new item. Changing an item can raise the grid's cellChanged, so a handler that
// stores typed text has to tell these calls apart.
QTableWidgetItem* ShowGridCell(QTableWidget* grid, int row, int column, const std::string& text, Qt::ItemFlags flags,
                               Qt::Alignment alignment, bool greyed) {
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    item->setText(platform::FromWindows1252(text));
    item->setFlags(flags);
    item->setTextAlignment(alignment);
    item->setForeground(greyed ? QApplication::palette().brush(QPalette::Disabled, QPalette::Text)
                               : QApplication::palette().brush(QPalette::Text));
    return item;
}

// Cells without an item are skipped, an empty column gives 0, and no cell margin is included.
int ColumnTextWidth(const QTableWidget* grid, int column) {
    int widest = 0;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (const QTableWidgetItem* item = grid->item(r, column))
            widest = std::max(widest, QFontMetrics(item->font()).horizontalAdvance(item->text()));
    return widest;
}

// With no matching value, every item ends up unchecked.
void CheckMenuValue(QMenu* menu, int32_t value) {
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) a->setChecked(a->data().toInt() == value);
}

}  // namespace qel
