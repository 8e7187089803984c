// What a table line's source holds now: the table, the X and Y columns the line
// names, and the values of the rows it names, read without changing the table (a line
// of the Integral table reads the copy of its own run). Automatic update takes a
// line's points from here, and the stale-line check compares them with it.
#pragma once
#include <array>
#include <cstdint>
#include <vector>
#include "core/base/Types.h"
#include "plots/model/PlotCurve.h"

namespace qel {

class TTableForm;
struct TTableColumn;

struct TLineSource {
    enum class Found {
        NotTableLine,  // a property or fitted line: no table kind 1 to 4
        NoTable,       // the table the line names does not exist
        NoColumn,      // one of its columns is not in that table
        NoRows,        // the table has not the rows the line names
        Values,
    };
    Found What = Found::NotTableLine;
    const TTableForm* Table = nullptr;
    std::array<const TTableColumn*, 2> Columns{};
    // The rows whose X and Y cells are both filled, in row order, and their values.
    std::vector<int32_t> Rows;
    std::array<std::vector<Extended>, 2> Values;
};

// A line drawn from table cells: a table kind 1 to 4.
bool IsTableLine(const TPlotCurve& line);

TLineSource ReadLineSource(const TPlotCurve& line);

// The error value of a line's point on axis slot s (0 X, 1 Y) at a row: the run
// uncertainty of an uncertainty propagation's calculated variable (times the value
// when relative), 0 for every other column. False when the column's variable cannot
// be had (the error bars of that axis then go).
bool LineErrorValue(const TLineSource& source, int32_t tableKind, std::size_t slot, int32_t row, Extended value,
                    Extended& u);

}  // namespace qel
