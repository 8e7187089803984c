// Where a table's columns stand: a column moved to another position, the columns
// numbered anew in list order, the plot curves drawn from a Lookup or Arrays table
// following their columns to their new numbers, and the compiled equations that
// address a table by column number compiled anew.
#pragma once
#include <cstdint>
#include <vector>
#include "core/base/ProgramHooks.h"
#include "tables/TableForm.h"

namespace qel {

// The curves of every plot window drawn from a table of this kind take their X and Y
// columns anew: a source s becomes newNumber[s] when s is within the list and that
// entry is not 0 (a column that went keeps its source). Each source changes at most
// once. The plot windows install it.
extern THook<void(int32_t tableKind, const std::vector<int32_t>& newNumber)> RemapPlotColumns;

// Every equation of the current module that calls a table function by column number
// (the lookups, INTERPOLATE and DIFFERENTIATE, and with withTableValue also
// TABLEVALUE) loses its normalised text, so that the next compile compiles it anew.
void DiscardLookupCalls(bool withTableValue = false);

// The columns numbered 1, 2 ... in list order. In the Parametric table the column
// variables follow; in the Lookup and Arrays tables each column's OldVarIndex keeps
// its VarIndex from before and VarIndex becomes its new number (OldVarIndex is 0 in
// the other tables).
void RenumberTableColumns(TTableForm& table);

// Column from becomes column to (the others move up or down by one); the plot
// curves of a Lookup or Arrays table follow their columns; the equations that
// address the table by column number compile anew. Out-of-range numbers do nothing.
void MoveTableColumn(TTableForm& table, int32_t from, int32_t to);

// The table's undo copy was made (or dropped): its columns stand where they stood.
void StartColumnUndo(int32_t tableKind);
// Undo gave the copy's columns back: the curves follow them back to their numbers.
void UndoColumnNumbers(int32_t tableKind);

// The curves of a Lookup or Arrays table follow their columns after columns were
// inserted or deleted: newNumber[old column] = its new number, 0 for one that went.
void FollowColumnNumbers(int32_t tableKind, const std::vector<int32_t>& newNumber);

}  // namespace qel
