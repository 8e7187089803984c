/*
 * Gives the rows a regression may use, checks the typed rows against them and copies the columns'
 * values. Rows travel in the dialog's numbering, which for an Arrays table means array indices;
 * they become positions in a column only while a value is read.
 */
#include "tables/fit/RegressionRows.h"

#include "core/base/RunState.h"
#include "core/model/TableWindows.h"
#include "tables/TableForm.h"

namespace qel {

namespace {

// The table row that shows a regression row: array index k is row k - first index + 1.
int32_t TableRow(const TTableForm& table, int32_t row) {
    return table.Kind() == ArraysTableKind ? row - table.ArraysFirstRow + 1 : row;
}

}  // namespace

TRegressionRange RegressionTableRange(const TTableForm& table) {
    const int32_t rows = TableRows[static_cast<std::size_t>(table.Kind())];
    switch (table.Kind()) {
        case ParametricTableKind: return {FirstRun, LastRun};
        case ArraysTableKind: return {table.ArraysFirstRow, rows + table.ArraysFirstRow - 1};
        default: return {1, rows};
    }
}

int32_t CheckRegressionRows(int32_t first, int32_t last, TRegressionRange range) {
    // With rows 1 to 10, a first row of 8 passes and 9 gives 1; a range of fewer than three rows
    // refuses every first row.
    if (first < range.First || first > range.Last - 2) return 1;
    if (last > range.Last || last < first) return 2;
    return 0;
}

std::vector<std::vector<Extended>> ReadRegressionColumns(const TTableForm& table, const std::vector<int32_t>& columns,
                                                         int32_t first, int32_t last) {
    std::vector<std::vector<Extended>> values;
    for (int32_t number : columns) {
        std::vector<Extended> column;
        const TTableColumn* c = table.FindColumn(number);
        for (int32_t row = first; row <= last; ++row) {
            const auto r = static_cast<std::size_t>(TableRow(table, row));
            // A negative row becomes a huge unsigned number here, so the size test blanks it too.
            column.push_back(c && r >= 1 && r < c->Values.size() ? c->Values[r] : BlankValue);
        }
        values.push_back(std::move(column));
    }
    return values;
}

}  // namespace qel
