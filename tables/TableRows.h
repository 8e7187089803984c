// Rows inserted into and deleted from a table: blank rows after a row, the rows after
// a row removed, and the removal of chosen rows. Sizes are computed in 64 bits and a
// table that would not fit in memory is refused with message 75, leaving it as it was;
// the Parametric run range stays within the runs the table has afterwards.
#pragma once
#include <cstdint>
#include "tables/TableForm.h"

namespace qel {

// count > 0: count blank rows after row after (entered 0 in the Parametric table, 1
// in the others); count < 0: the -count rows after row after are deleted. The sums
// are recomputed. False after message 75 (the table unchanged).
bool InsertRows(TTableForm& table, int32_t after, int32_t count);
// Deletes data rows first..last (the sum row is never deleted); false after message 75.
bool DeleteTableRows(TTableForm& table, int32_t first, int32_t last);
// The sums of every column again (Parametric table with a sum row).
void FillAllSums(TTableForm& table);
// The open Parametric table gains or loses its sum row as the preference now says;
// a sum row gained shows the column sums at once.
void FollowSumRowPreference();

}  // namespace qel
