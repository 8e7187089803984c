// What a stored table section can hold: its row and column counts are 16-bit with
// the sign taken for a flag, so a table of more rows or columns than 32,767 cannot be
// written to a document, a .PAR or a .LKT file without coming back as another table.
#pragma once
#include <cstdint>
#include <optional>
#include "core/errors/Fault.h"
#include "tables/TableForm.h"

namespace qel {

inline constexpr int32_t MaxStoredTableCount = 32767;

// Whether the table's rows, columns (and the Arrays table's first index) fit a
// stored section.
bool TableFitsStoredSection(const TTableForm& table);
// When it does not: ErrTableTooLargeToStore naming the table and its counts.
std::optional<TFault> StoredSectionFault(const TTableForm& table);

}  // namespace qel
