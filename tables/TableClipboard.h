// A table's cells leaving and entering through the clipboard and the Delete command:
// Copy of the selection as tab-separated text (with Shift the names and units lines
// first), Paste from the current cell, Cut, and Delete of whole rows, whole columns
// or the whole table.
#pragma once
#include <cstdint>
#include <string>
#include "tables/TableForm.h"
#include "tables/TableGrid.h"

namespace qel {

// The selected cells as the clipboard takes them: CR LF between rows, TAB between
// cells, no line break after the last row; the selection clipped to the grid (the
// sum row included when selected). headers: the names line and the units line first.
std::string TableCopyText(TTableForm& table, const TGridRect& selection, bool headers);
// The macro line of a copy, "Copy ParametricTable R1 C1:R10 C3".
std::string CopyMacroLine(int32_t tableKind, const TGridRect& selection);
// Copy: the macro line while recording, the text to the clipboard (message 404 when
// it cannot be put there), the selection reduced to its top-left cell.
void CopyTable(TTableForm& table, TTableGrid& grid, bool headers);

// Paste of text from the grid's current cell: cells cut at TAB and line feed, cells
// beyond the last column and rows beyond the last row dropped. A text that is no
// number in a number column stops the paste with message 248 (that cell blank, the
// cells before it pasted). Each pasted input clears its run's results; the sums are
// recomputed. The undo copy is made first.
void PasteText(TTableForm& table, TTableGrid& grid, const std::string& text);
// Paste of the clipboard's text; message 403 when it cannot be read.
void PasteTable(TTableForm& table, TTableGrid& grid);

// Cut: copy, then every selected cell blank; inputs cut clear their run's results and
// the sums are recomputed.
void CutTable(TTableForm& table, TTableGrid& grid);

enum class TClearResult : uint8_t { Nothing, RowsDeleted, ColumnsDeleted, TableKept, TableDeleted };
// Delete: whole rows or whole columns of the selection are removed; all of the table
// asks message 392 or 393 first and deletes the table on OK. A block of cells is left
// alone. Parametric and Lookup tables only (others: the error sound). After
// TableDeleted the table no longer exists.
TClearResult ClearTable(TTableForm& table, TTableGrid& grid);
// Deletes the table (window and data); a table nobody keeps open is left.
void DeleteTable(TTableForm& table);

}  // namespace qel
