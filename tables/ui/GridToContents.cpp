#include "tables/ui/GridToContents.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>

namespace qel {

void WidenGridToContents(QTableWidget* grid, int leastColumnWidth, int mostRowsShown) {
    grid->ensurePolished();
    int width = grid->verticalHeader()->sizeHint().width() + 2 * grid->frameWidth();
    for (int c = 0; c < grid->columnCount(); ++c) {
        // As wide as its widest cell and its header, as the view measures them.
        grid->resizeColumnToContents(c);
        const int wanted = std::max(leastColumnWidth, grid->columnWidth(c));
        grid->setColumnWidth(c, wanted);
        width += wanted;
    }
    const int rows = std::min(grid->rowCount(), mostRowsShown);
    int height = grid->horizontalHeader()->sizeHint().height() + 2 * grid->frameWidth();
    for (int r = 0; r < rows; ++r) height += grid->rowHeight(r);
    // Rows beyond the limit scroll: the vertical bar takes its width beside the columns.
    if (grid->rowCount() > mostRowsShown) width += grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    grid->setMinimumSize(width, height);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

}  // namespace qel
