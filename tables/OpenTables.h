// The table windows the program holds open, one per table kind: the Parametric, Lookup
// and Arrays tables and the Integral table. TableForms points at them; a table kept
// here replaces the one of its kind, and freeing a table clears its kind's counts
// (the Integral table's rows too, which no other table can show).
#pragma once
#include <cstdint>
#include <memory>
#include "tables/TableForm.h"

namespace qel {

// Keeps the table open (nullptr: nothing happens) and returns it.
TTableForm* KeepTableForm(std::unique_ptr<TTableForm> form);
// Closes the table of a kind (1..4) when one is kept; for the Integral table also
// drops the rows the integration loops wrote, so that nothing reads them afterwards.
void FreeTableForm(int32_t kind);
// Closes this table when it is the one kept of its kind (a table something else
// owns is left to its owner); true when it was.
bool FreeKeptTable(const TTableForm* table);
// Closes every kept table (a new model, the program's end).
void FreeTableForms();

}  // namespace qel
