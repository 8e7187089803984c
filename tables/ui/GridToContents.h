// The grids of the fit dialogs show every cell whole: each column as wide as its
// widest text or header (and at least its usual width), the grid as wide as its
// columns and tall enough for its rows up to a limit, beyond which it scrolls.
#pragma once

class QTableWidget;

namespace qel {

void WidenGridToContents(QTableWidget* grid, int leastColumnWidth, int mostRowsShown);

}  // namespace qel
