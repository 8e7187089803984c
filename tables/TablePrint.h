// Printing a table window (all of it or the selection) and a lookup file held in
// memory into the open print job: the columns in strips as wide as the page, each
// with a bold title, a line of names, a line of units and a rule, the strip's header
// printed again at the top of each new page, the Parametric sum row in bold.
#pragma once
#include <cstdint>
#include "core/model/LookupFiles.h"
#include "tables/TableForm.h"
#include "tables/TableGrid.h"

namespace qel {

class TPrintJob;

// A printed cell is cut to this many characters.
inline constexpr std::size_t PrintedCellLimit = 60;

// The whole table, or only the selection's columns and rows.
void PrintTable(TPrintJob& job, TTableForm& table, const TGridRect* selection = nullptr);
void PrintLookupFile(TPrintJob& job, const TLookupFile& file);
// The title of a table's strips: "Parametric", "Lookup", "Arrays", "Integral".
const char* TablePrintTitle(int32_t kind);

}  // namespace qel
