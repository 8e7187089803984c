// A table's cells as text, as Copy puts a selection on the clipboard and as a table
// is saved to a text file: cells as shown, a tab between the cells of a row, CR LF
// after each row.
#pragma once
#include <cstdint>
#include <string>
#include "tables/TableForm.h"

namespace qel {

// Rows firstRow..lastRow and columns firstCol..lastCol, each range cut to the table.
// With headers the first line holds the columns' names with their units in brackets.
std::string TableRangeText(TTableForm& table, int32_t firstRow, int32_t lastRow, int32_t firstCol, int32_t lastCol,
                           bool headers);
// Every row and column, with the header line.
std::string WholeTableText(TTableForm& table);

}  // namespace qel
