/*
 * Copies table cells to the clipboard as text with tabs between columns and line breaks between
 * rows, reads such text back into cells, and blanks or deletes parts of a table. Copy takes the
 * selection, while paste starts at the grid's current cell and runs right and down from there.
 * Paste and cut store through one helper, which makes the affected Parametric runs stale, and
 * renew the sums once after the last cell. Paste, cut and clear call MakeUndo before they change
 * anything, so a new operation here needs the same order.
 */
#include "tables/TableClipboard.h"

#include <algorithm>
#include <cstdio>
#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/base/LocaleSettings.h"
#include "core/text/StringPool.h"
#include "core/text/TextNumbers.h"
#include "platform/Platform.h"
#include "tables/OpenTables.h"
#include "tables/TableRows.h"

namespace qel {

namespace {

int32_t LastCol(const TTableForm& table) { return table.GridCols() - 1; }
int32_t LastRow(const TTableForm& table) { return table.GridRows() - 1; }
// Taken from the table's row count and not from the grid, so a sum row is left out; a negative
// count reads as no rows.
int32_t DataRows(const TTableForm& table) { return std::max(TableRows[static_cast<std::size_t>(table.Kind())], 0); }

// The result may be empty: a selection of {1, -1, 1, -1} gets Top 1 but keeps Bottom -1, so loops
// over its rows do not run.
TGridRect Clipped(const TTableForm& table, TGridRect s) {
    s.Left = std::max(s.Left, 1);
    s.Top = std::max(s.Top, 1);
    s.Right = std::min(s.Right, LastCol(table));
    s.Bottom = std::min(s.Bottom, LastRow(table));
    return s;
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A pasted text as a message shows it: control characters (NUL among them) as "?".
std::string Printable(const std::string& text) {
    // At most 100 characters reach the message. The unsigned cast below keeps characters from 128
    // up from counting as negative and turning into "?".
    std::string shown = text.substr(0, 100);
    for (char& ch : shown)
        if (static_cast<unsigned char>(ch) < 32) ch = '?';
    return shown;
}

// Stores a pasted or cut cell; an input changed in the Parametric table makes its
// run's results stale. True when the cell changed.
bool StoreCell(TTableForm& table, TTableColumn& c, int32_t row, Extended value, uint8_t entered) {
    const auto r = static_cast<std::size_t>(row);
    if (r >= c.Values.size()) return false;
    // Pasting the value a cell already holds, with the same entered flag, leaves the run's results
    // valid.
    if (c.Values[r] == value && c.Entered[r] == entered) return false;
    // Read before the flag is overwritten: blanking an input passes entered as 0, and only the old
    // flag tells that the run has lost an input.
    const bool wasInput = c.Entered[r] != 0;
    c.Values[r] = value;
    // Outside the Parametric table a stored cell counts as entered whatever the caller passed,
    // blanks included.
    c.Entered[r] = table.Kind() == ParametricTableKind ? entered : 1;
    if (table.Kind() == ParametricTableKind && (entered || wasInput)) table.ClearTableRun(row);
    return true;
}

// After cells were stored directly: the sums again, the document changed, the grid repainted.
void CellsStored(TTableForm& table) {
    FillAllSums(table);
    DocumentSaved = 0;
    table.Repaint();
}

// A number goes to the clipboard whole, not cut to the digits its column shows
// (86.1024 shown as 86.1): 15 significant digits, the shortest form that holds them,
// the locale's decimal separator; the uncertainty shown after it goes along as shown.
constexpr char PlusMinus = '\xB1';

std::string WholeNumberText(Extended value) {
    char buffer[64];
    // Trailing zeros are dropped and large values get an exponent: 1e20 is written "1e+20" and
    // leaves here as "1E+20".
    std::snprintf(buffer, sizeof buffer, "%.15Lg", static_cast<long double>(value));
    std::string text = buffer;
    for (char& ch : text) {
        if (ch == '.') ch = DecimalSeparator;
        else if (ch == 'e') ch = 'E';
    }
    return text;
}

std::string CopiedCellText(TTableForm& table, int32_t column, Extended value, const std::string& shown) {
    // A string column's value is what PoolString returned, not a number to print, so the shown
    // text is copied; blanks go the same way.
    if (shown.empty() || value == BlankValue || table.StrVarType(column)) return shown;
    const std::size_t uncertainty = shown.find(PlusMinus);
    // A value of 86.1024 shown as "86.1±0.2" is copied as "86.1024±0.2".
    return WholeNumberText(value) + (uncertainty == std::string::npos ? "" : shown.substr(uncertainty));
}

}  // namespace

std::string TableCopyText(TTableForm& table, const TGridRect& selection, bool headers) {
    const TGridRect s = Clipped(table, selection);
    std::string text;
    auto endLine = [&] {
        // The break goes in front of a row, so the copied text carries none after its last row.
        if (!text.empty()) text += "\r\n";
    };
    if (headers) {
        std::string names, units;
        for (int32_t c = s.Left; c <= s.Right; ++c) {
            const TTableColumn* column = table.FindColumn(c);
            std::string name, unit;
            // These titles carry their units after a CR with any brackets already in place; units
            // from HeaderInfo come without them and get them below.
            if (column && (table.Kind() == LookupTableKind || table.Kind() == ArraysTableKind)) {
                const std::size_t cr = column->Name.find('\r');
                name = column->Name.substr(0, cr);
                if (cr != std::string::npos) unit = column->Name.substr(cr + 1);
            } else {
                table.HeaderInfo(c, name, unit);
                if (!unit.empty()) unit = "[" + unit + "]";
            }
            if (c > s.Left) names += '\t', units += '\t';
            names += name;
            units += unit;
        }
        text = names + "\r\n" + units;
    }
    for (int32_t r = s.Top; r <= s.Bottom; ++r) {
        endLine();
        for (int32_t c = s.Left; c <= s.Right; ++c) {
            std::string cell;
            const Extended value = table.GetMyCell(r, c, CellWantsEither, &cell);
            if (c > s.Left) text += '\t';
            text += CopiedCellText(table, c, value, cell);
        }
    }
    return text;
}

std::string CopyMacroLine(int32_t tableKind, const TGridRect& s) {
    static const char* const names[] = {"", "ParametricTable", "LookupTable", "ArraysTable", "IntegralTable"};
    // The range test guards the array index; another kind leaves the name empty. A Lookup
    // selection of columns 2 to 4 and rows 3 to 5 gives "Copy LookupTable R3 C2:R5 C4".
    const char* name = tableKind >= 1 && tableKind <= 4 ? names[tableKind] : "";
    return std::string("Copy ") + name + " R" + std::to_string(s.Top) + " C" + std::to_string(s.Left) + ":R" +
           std::to_string(s.Bottom) + " C" + std::to_string(s.Right);
}

void CopyTable(TTableForm& table, TTableGrid& grid, bool headers) {
    RecordMacroLine(CopyMacroLine(table.Kind(), grid.Selection));
    const std::string text = TableCopyText(table, grid.Selection, headers);
    if (!platform::ClipboardText().SetText(text)) {
        ShowMessageDialog(LoadMessageText(ErrCopyOutOfMemory), mkError, true);
        return;
    }
    // After a successful copy the selection shrinks to its top left cell; a failed one keeps it,
    // so the user can try again. Callers that still need the full range must save it first.
    grid.Selection = {grid.Selection.Left, grid.Selection.Top, grid.Selection.Left, grid.Selection.Top};
    table.Repaint();
}

// Walks the text once, cell by cell. Rows below the last data row end the paste, and cells right
// of the last column are skipped, so the table never grows.
void PasteText(TTableForm& table, TTableGrid& grid, const std::string& text) {
    table.MakeUndo();
    const int32_t startRow = std::max(grid.Row, 1), startCol = std::max(grid.Col, 1);
    if (!table.FindColumn(startCol)) return;
    const int32_t rows = DataRows(table), cols = LastCol(table);
    int32_t row = startRow, col = startCol;
    std::size_t at = 0;
    while (at < text.size() && row <= rows) {
        const std::size_t end = text.find_first_of("\t\n", at);
        std::string cell = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // Lines may end in CR LF or LF alone: "1\t2\r\n3" gives 1 and 2 in the first row and 3
        // under the 1.
        if (const std::size_t cr = cell.find('\r'); cr != std::string::npos) cell.resize(cr);
        const bool rowEnds = end == std::string::npos || text[end] == '\n';
        if (col <= cols) {
            TTableColumn& c = *table.FindColumn(col);
            const std::string trimmed = Trimmed(cell);
            // An empty field blanks its cell and does not leave the old value standing.
            if (trimmed.empty()) {
                StoreCell(table, c, row, BlankValue, 0);
            } else if (table.StrVarType(col)) {
                StoreCell(table, c, row, PoolString(trimmed), 1);
            } else {
                Extended value = 0;
                int32_t errorPos = 0;
                ParseExtended(trimmed, value, errorPos);
                // The first text that is not a number ends the paste: its cell is blanked, the
                // cells before it keep their new values, and the sums are renewed before the
                // message appears.
                if (errorPos != 0) {
                    StoreCell(table, c, row, BlankValue, 0);
                    CellsStored(table);
                    SetMessageParam(1, "'" + Printable(cell) + "'");
                    SetMessageParam(2, "row " + std::to_string(row) + " column " + std::to_string(col));
                    ShowMessageDialog(LoadMessageText(ErrPasteNotNumber), mkError, true);
                    table.EditRow = -1;
                    return;
                }
                StoreCell(table, c, row, value, 1);
            }
        }
        if (end == std::string::npos) break;
        // Text that ends in a line break puts this at its end and stops the loop, so no further
        // row is blanked.
        at = end + 1;
        if (rowEnds) {
            ++row;
            col = startCol;
        } else {
            ++col;
        }
    }
    table.EditRow = -1;
    table.EditText.clear();
    CellsStored(table);
}

void PasteTable(TTableForm& table, TTableGrid& grid) {
    // No value means the clipboard could not deliver text, which is reported.
    const std::optional<std::string> text = platform::ClipboardText().GetText();
    if (!text) {
        ShowMessageDialog(LoadMessageText(ErrPasteMemory), mkError, true);
        return;
    }
    PasteText(table, grid, *text);
}

void CutTable(TTableForm& table, TTableGrid& grid) {
    const int32_t kind = table.Kind();
    if (kind != ParametricTableKind && kind != LookupTableKind) return;
    table.MakeUndo();
    // Saved here because CopyTable shrinks grid.Selection to one cell; without it only that cell
    // would be blanked.
    const TGridRect selection = grid.Selection;
    CopyTable(table, grid, false);
    const TGridRect s = Clipped(table, selection);
    // A selected sum row is copied but not blanked.
    const int32_t lastData = std::min(s.Bottom, DataRows(table));
    for (int32_t c = s.Left; c <= s.Right; ++c) {
        TTableColumn* column = table.FindColumn(c);
        if (!column) continue;
        for (int32_t r = s.Top; r <= lastData; ++r) StoreCell(table, *column, r, BlankValue, 0);
    }
    CellsStored(table);
    grid.Selection = {1, -1, 1, -1};
}

void DeleteTable(TTableForm& table) {
    DocumentSaved = 0;
    FreeKeptTable(&table);
}

TClearResult ClearTable(TTableForm& table, TTableGrid& grid) {
    const int32_t kind = table.Kind();
    if (kind != ParametricTableKind && kind != LookupTableKind) {
        ThrottledBeep();
        return TClearResult::Nothing;
    }
    const TGridRect s = grid.Selection;
    const int32_t lastCol = LastCol(table), lastRow = LastRow(table);
    // The test on Top keeps the empty selection {1, -1, 1, -1} from counting as whole rows in a
    // table with a single column.
    const bool allColumns = s.Left <= 1 && s.Right >= lastCol && s.Top >= 1;
    const bool allRows = s.Top <= 1 && s.Bottom >= lastRow;
    if (!(allColumns || allRows)) return TClearResult::Nothing;
    table.MakeUndo();
    if (allColumns && allRows) {
        const int32_t question = kind == ParametricTableKind ? MsgDeleteParametricTable : MsgDeleteLookupTable;
        // Selecting everything would delete the table itself, so this case asks first, and any
        // answer but OK keeps it.
        if (ShowMessageDialog(LoadMessageText(question), mkWarningOKCancel, true) != platform::mrOK)
            return TClearResult::TableKept;
        DeleteTable(table);
        return TClearResult::TableDeleted;
    }
    if (allColumns) {
        if (!DeleteTableRows(table, s.Top, s.Bottom)) return TClearResult::Nothing;
        // LastRun moves to the new end of the table: deleting runs 3 to 5 of 10 leaves 7, and
        // LastRun becomes 7. It stays at least 1.
        if (kind == ParametricTableKind) LastRun = std::max(TableRows[ParametricTableKind], 1);
        grid.Selection = {1, -1, 1, -1};
        return TClearResult::RowsDeleted;
    }
    // Whole columns, right to left so that the numbers still to go stay put.
    for (int32_t c = std::min(s.Right, lastCol); c >= std::max(s.Left, 1); --c) table.DeleteColumn(c);
    grid.Selection = {1, -1, 1, -1};
    return TClearResult::ColumnsDeleted;
}

}  // namespace qel
