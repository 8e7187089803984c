/*
 * Checks the typed size of a new Lookup table and creates the table. CheckNewLookupEntries turns
 * both texts into numbers through WholeNumberEntry, and CreateLookupTable tests such numbers
 * against memory before it makes the form. The two dialog functions make and drop the undo copy of
 * a table already open.
 */
#include "tables/NewLookupTable.h"

#include "core/base/MemoryBudget.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/text/TextNumbers.h"

namespace qel {

bool WholeNumberEntry(const std::string& text, int32_t& value) {
    std::string t = text;
    TrimText(t, 255);
    // Refuses 2.5 or 1E3 by their characters; a text such as 2-4 passes here and is left to
    // ParseIntegerText to judge.
    if (t.empty() || t.find_first_not_of("+-0123456789") != std::string::npos) return false;
    bool ok = false;
    ParseIntegerText(t, value, ok);
    return ok;
}

NewLookupField CheckNewLookupEntries(const std::string& columnsText, const std::string& rowsText, int32_t& columns,
                                     int32_t& rows) {
    int32_t c = 0, r = 0;
    if (!WholeNumberEntry(columnsText, c) || c < 1 || c > MaxNewLookupColumns) return NewLookupField::Columns;
    if (!WholeNumberEntry(rowsText, r) || r < 1) return NewLookupField::Rows;
    columns = c;
    rows = r;
    return NewLookupField::None;
}

void NewLookupDialogOpened() {
    if (TTableForm* table = TableFormOf(LookupTableKind)) table->MakeUndo();
}

void NewLookupDialogCancelled() {
    if (TTableForm* table = TableFormOf(LookupTableKind)) table->DisposeUndo();
}

std::unique_ptr<TTableForm> CreateLookupTable(int32_t rows, int32_t columns) {
    // Each cell is its value and its flag; rows + 2 entries a column.
    if (rows < 1 || columns < 1 ||
        !MemoryCanHold(static_cast<std::uintmax_t>(rows) + 2, static_cast<std::uintmax_t>(columns) * (sizeof(Extended) + 1))) {
        SetError(ErrOutOfMemory);
        return nullptr;
    }
    // The shared counts change only after the size test, so a refusal leaves those of the open
    // table in place.
    TableRows[LookupTableKind] = rows;
    TableCols[LookupTableKind] = columns;
    std::unique_ptr<TTableForm> table = TTableForm::Create(LookupTableKind);
    if (table) DocumentSaved = 0;
    return table;
}

std::string NewLookupMacroLine(int32_t rows, int32_t columns) {
    return "NewLookup  Rows=" + std::to_string(rows) + "  Cols=" + std::to_string(columns);
}

}  // namespace qel
