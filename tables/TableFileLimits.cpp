/*
 * Checks a table's counts against the 16-bit fields of a stored section and words the refusal as a
 * fault. Both functions read the row count through RowsOf, so the test and the message agree.
 */
#include "tables/TableFileLimits.h"

#include <algorithm>
#include <string>
#include "core/errors/MessageIds.h"

namespace qel {

namespace {

const char* TableName(int32_t kind) {
    switch (kind) {
    case ParametricTableKind: return "Parametric table";
    case LookupTableKind: return "Lookup table";
    case ArraysTableKind: return "Arrays table";
    default: return "Integral table";
    }
}

// A negative entry in TableRows counts as 0 rows.
int32_t RowsOf(const TTableForm& table) { return std::max(TableRows[static_cast<std::size_t>(table.Kind())], 0); }

}  // namespace

bool TableFitsStoredSection(const TTableForm& table) {
    // The first index may run from -32768 to 32767. MakeSection casts it to int16_t, so 32768
    // would be stored as -32768.
    const bool firstRowFits = table.Kind() != ArraysTableKind ||
                              (table.ArraysFirstRow >= -MaxStoredTableCount - 1 && table.ArraysFirstRow <= MaxStoredTableCount);
    return RowsOf(table) <= MaxStoredTableCount && table.Columns.size() <= MaxStoredTableCount && firstRowFits;
}

std::optional<TFault> StoredSectionFault(const TTableForm& table) {
    if (TableFitsStoredSection(table)) return std::nullopt;
    return TFault(ErrTableTooLargeToStore,
                  {TableName(table.Kind()), std::to_string(RowsOf(table)), std::to_string(table.Columns.size())});
}

}  // namespace qel
