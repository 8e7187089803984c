/*
 * Builds the text of a block of cells, with an optional header line, by asking the table for the
 * shown form of each cell. WholeTableText is the same call over the full table.
 */
#include "tables/TableText.h"

#include <algorithm>
#include "core/base/Types.h"
#include "core/model/TableWindows.h"

namespace qel {

std::string TableRangeText(TTableForm& table, int32_t firstRow, int32_t lastRow, int32_t firstCol, int32_t lastCol,
                           bool headers) {
    const auto kind = static_cast<std::size_t>(table.Kind());
    const int32_t rows = std::max(TableRows[kind], 0);
    const int32_t cols = static_cast<int32_t>(table.Columns.size());
    // A range that lies outside the table ends up with first above last, so its loop does not run;
    // a negative row count gives no data lines.
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, rows);
    firstCol = std::max(firstCol, 1);
    lastCol = std::min(lastCol, cols);
    std::string text;
    if (headers) {
        for (int32_t c = firstCol; c <= lastCol; ++c) {
            std::string name, units;
            table.HeaderInfo(c, name, units);
            if (c > firstCol) text += '\t';
            text += name;
            if (!units.empty()) text += " [" + units + "]";
        }
        text += "\r\n";
    }
    for (int32_t r = firstRow; r <= lastRow; ++r) {
        for (int32_t c = firstCol; c <= lastCol; ++c) {
            std::string cell;
            const Extended value = table.GetMyCell(r, c, CellWantsEither, &cell);
            // The blank value is a number inside the table, so its text is dropped and the cell's
            // place between the tabs stays empty.
            if (value == BlankValue) cell.clear();
            if (c > firstCol) text += '\t';
            text += cell;
        }
        text += "\r\n";
    }
    return text;
}

std::string WholeTableText(TTableForm& table) {
    return TableRangeText(table, 1, TableRows[static_cast<std::size_t>(table.Kind())], 1,
                          static_cast<int32_t>(table.Columns.size()), true);
}

}  // namespace qel
