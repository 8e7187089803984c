// The rows a linear regression reads from a table: the range each table offers,
// the check of the rows typed in the dialog and the reading of the columns.
#pragma once
#include <cstdint>
#include <vector>
#include "core/base/Types.h"

namespace qel {

class TTableForm;

struct TRegressionRange {
    int32_t First = 1;
    int32_t Last = 0;
};

// The rows of the table as the dialog shows them: the Parametric run range, rows 1
// .. the row count of the Lookup and Integral tables, the array indices of the
// Arrays table.
TRegressionRange RegressionTableRange(const TTableForm& table);

// Which typed row is refused: 0 none, 1 the first row (outside the table or later
// than its last row - 2), 2 the last row (above the table's last row or before the
// first row, which would leave nothing to fit).
int32_t CheckRegressionRows(int32_t first, int32_t last, TRegressionRange range);

// The values of the columns numbered columns[0] (the dependent variable) and
// columns[1..] over the rows first .. last (array indices in the Arrays table);
// a missing column reads as blanks.
std::vector<std::vector<Extended>> ReadRegressionColumns(const TTableForm& table, const std::vector<int32_t>& columns,
                                                         int32_t first, int32_t last);

}  // namespace qel
