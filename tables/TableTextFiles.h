// A table as a text file and back: SaveTable writes the column titles and then one
// line per data row, each value in scientific notation (" 1.50000E+0000"), string
// cells as their text in single quotes, separated by TAB (by the list separator for a
// .CSV file); ReadTable reads cell values into the rows and columns a table already
// has, in the free form of lookup text files or the stored form of the text export.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include "core/errors/Fault.h"
#include "tables/TableForm.h"

namespace qel {

// The separator of a table text file: the list separator for a name holding ".CSV"
// (any case), TAB otherwise.
char TableFileSeparator(const std::string& fileName);
// A value as a table text file writes it: a blank or "-", one digit, the decimal
// separator, five digits, "E", the exponent's sign and four digits; infinities as
// "INF" and "-INF".
std::string TableFileNumber(Extended value);
// The header line and the data rows (the sum row left out), CR LF after each line.
std::string TableFileText(TTableForm& table, char separator);
// Writes (or, with append, adds to) the file; 0 or the I/O error code.
int32_t SaveTable(TTableForm& table, const std::string& path, bool append);

// Where ReadTable is in the text it reads.
struct TTableTextCursor {
    const std::string& Text;
    std::size_t Position = 0;
};

// Reads every data row and column of the table from the cursor on. Free form: cells
// separated by blanks, the list separator or TAB (two TABs enclose an empty cell),
// 'quoted' text a string cell (its column becomes a string column), the rest of each
// row's line skipped; stored form (stored): one line per cell, the entered flag and
// the value (9.99E98 is an empty cell). The fault: 162 a quote not closed, 355 a cell
// that is no number (naming "in row r" and the file), 153 the text ended too soon in
// the stored form. Cells read before a fault keep their values.
std::optional<TFault> ReadTable(TTableForm& table, TTableTextCursor& cursor, bool stored, const std::string& fileName);

}  // namespace qel
