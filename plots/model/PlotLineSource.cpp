/*
 * Looks up the live table behind a plot line and collects the rows that can be plotted.
 * ReadLineSource checks table, columns and rows in that order and stops at the first that fails,
 * so What tells how far the result is filled. LineErrorValue then works on that result, one point
 * at a time.
 */
#include "plots/model/PlotLineSource.h"

#include <algorithm>
#include "core/base/NumericHelpers.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "tables/TableForm.h"

namespace qel {

namespace {

// The result points into t.Columns, so it holds only while that list is unchanged.
const TTableColumn* ColumnOfSource(const TTableForm& t, int32_t source) {
    for (const TTableColumn& c : t.Columns)
        if (c.VarIndex == source) return &c;
    return nullptr;
}

// The cells of a column as the line reads them: an Integral line with a run reads
// that run's copy while the table keeps it, else what the table shows.
const std::vector<Extended>& CellsOf(const TTableForm& t, const TTableColumn& c, const TPlotCurve& line) {
    // A run of -999.9, set for older documents, fails the last test and reads the shown cells.
    if (line.TableKind != IntegralTableKind || c.RunValues.empty() || !(line.IntegralRun > 0.999L)) return c.Values;
    const int64_t run = static_cast<int64_t>(RoundToWhole(line.IntegralRun));
    if (run > t.RunSelector.Maximum) return c.Values;
    // Runs below the selector's minimum are raised to it. With minimum and first run both 3, run 5
    // reads copy 2 and run 1 reads copy 0.
    const int64_t position = std::max<int64_t>(run, t.RunSelector.Minimum) - t.IntegralFirstRun;
    if (position < 0 || position >= static_cast<int64_t>(c.RunValues.size())) return c.Values;
    return c.RunValues[static_cast<std::size_t>(position)];
}

}  // namespace

bool IsTableLine(const TPlotCurve& line) {
    return line.TableKind >= PlotTableParametric && line.TableKind <= PlotTableIntegral;
}

TLineSource ReadLineSource(const TPlotCurve& line) {
    TLineSource s;
    if (!IsTableLine(line)) return s;
    s.Table = TableFormOf(line.TableKind);
    if (!s.Table) {
        s.What = TLineSource::Found::NoTable;
        return s;
    }
    s.Columns = {ColumnOfSource(*s.Table, line.Source[0]), ColumnOfSource(*s.Table, line.Source[1])};
    if (!s.Columns[0] || !s.Columns[1]) {
        s.What = TLineSource::Found::NoColumn;
        return s;
    }
    // IsTableLine has already limited the kind, which serves as the index here.
    const int32_t rows = TableRows[static_cast<std::size_t>(line.TableKind)];
    if (rows < line.LastRow || line.LastRow < line.FirstRow) {
        s.What = TLineSource::Found::NoRows;
        return s;
    }
    const std::vector<Extended>* cells[2] = {&CellsOf(*s.Table, *s.Columns[0], line), &CellsOf(*s.Table, *s.Columns[1], line)};
    for (int32_t r = line.FirstRow; r <= line.LastRow; ++r) {
        Extended values[2];
        bool blank = false;
        for (std::size_t k = 0; k < 2; ++k) {
            const std::vector<Extended>& v = *cells[k];
            // Cells are indexed by the row number itself; a row past the end of a column counts as
            // blank.
            values[k] = r >= 0 && static_cast<std::size_t>(r) < v.size() ? v[static_cast<std::size_t>(r)] : BlankValue;
            blank = blank || values[k] == BlankValue;
        }
        // A row is dropped for both axes together, which keeps Rows and the two value lists in
        // step.
        if (blank) continue;
        s.Rows.push_back(r);
        for (std::size_t k = 0; k < 2; ++k) s.Values[k].push_back(values[k]);
    }
    s.What = TLineSource::Found::Values;
    return s;
}

bool LineErrorValue(const TLineSource& source, int32_t tableKind, std::size_t slot, int32_t row, Extended value,
                    Extended& u) {
    const TTableColumn* column = source.Columns[slot];
    const TVariableRecord* v = column ? VariableAt(MainModule, column->VarIndex) : nullptr;
    if (!v || !source.Table) return false;
    // From here on the answer is true, with 0 unless the run has an uncertainty; a false return
    // leaves u untouched.
    u = 0;
    const TTableForm& t = *source.Table;
    if (tableKind == ParametricTableKind && column->Number == t.UncertaintyColumn && row >= 1 &&
        static_cast<std::size_t>(row) <= t.RunUncertainties.size() && v->Uncertainty != BlankValue) {
        // Uncertainties start at row 1, hence the minus 1. A relative 0.05 at value 200 gives 10.
        u = t.RunUncertainties[static_cast<std::size_t>(row) - 1];
        if (u == BlankValue) u = 0;
        if (v->UncertaintyRelative) u *= value;
    }
    return true;
}

}  // namespace qel
