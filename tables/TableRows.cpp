/*
 * Inserts and deletes table rows by building new column contents and swapping them in. InsertRows
 * describes the change as a mapping from new row numbers to old ones, DeleteTableRows reduces to
 * it, and Rebuild applies the mapping to values, entered flags and run uncertainties. The row
 * count, sums and run range are brought up to date after the swap. A sum row lies one place below
 * the data and is recomputed rather than moved.
 */
#include "tables/TableRows.h"

#include <algorithm>
#include <new>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/settings/Settings.h"
#include "tables/SolveTable.h"

namespace qel {

namespace {

// Rebuilds every column with the rows keep(r) says to keep (old row number or 0 for
// a blank new row) for new rows 1..n; false after message 75.
template <class KeepFn>
bool Rebuild(TTableForm& table, int64_t n, KeepFn keep) {
    const int32_t kind = table.Kind();
    if (n < 0) n = 0;
    // Checked before anything is allocated, so a refusal costs nothing and leaves the table alone.
    if (!TableStorageFits(n, static_cast<int64_t>(table.Columns.size()))) {
        ShowMessageDialog(LoadMessageText(ErrOutOfMemory), mkError, true);
        return false;
    }
    // Taken before SetRowCount below, because the mapping speaks of the rows as they were.
    const auto oldRows = static_cast<int64_t>(std::max(TableRows[static_cast<std::size_t>(kind)], 0));
    const uint8_t blankFlag = kind == ParametricTableKind ? 0 : 1;
    // The new contents grow beside the old ones; if memory runs out in the loop, the columns still
    // hold what they had.
    std::vector<std::vector<Extended>> values(table.Columns.size());
    std::vector<std::vector<uint8_t>> flags(table.Columns.size());
    try {
        for (std::size_t i = 0; i < table.Columns.size(); ++i) {
            const TTableColumn& c = table.Columns[i];
            // Rows count from 1, so index 0 is unused and n + 1 is the sum row's place.
            values[i].assign(static_cast<std::size_t>(n) + 2, BlankValue);
            flags[i].assign(static_cast<std::size_t>(n) + 2, blankFlag);
            for (int64_t r = 1; r <= n; ++r) {
                const int64_t from = keep(r);
                // A new row maps to 0 and stays blank, as does a row that a short column does not
                // hold.
                if (from < 1 || from > oldRows || static_cast<std::size_t>(from) >= c.Values.size()) continue;
                values[i][static_cast<std::size_t>(r)] = c.Values[static_cast<std::size_t>(from)];
                flags[i][static_cast<std::size_t>(r)] = c.Entered[static_cast<std::size_t>(from)];
            }
        }
    } catch (const std::bad_alloc&) {
        ShowMessageDialog(LoadMessageText(ErrOutOfMemory), mkError, true);
        return false;
    }
    for (std::size_t i = 0; i < table.Columns.size(); ++i) {
        table.Columns[i].Values = std::move(values[i]);
        table.Columns[i].Entered = std::move(flags[i]);
    }
    // Each run's uncertainty moves with its run; a new run has none.
    if (!table.RunUncertainties.empty()) {
        // Uncertainties count from 0, unlike the columns' values: run r lies at r - 1.
        std::vector<Extended> uncertainties(static_cast<std::size_t>(n), BlankValue);
        for (int64_t r = 1; r <= n; ++r) {
            const int64_t from = keep(r);
            if (from >= 1 && static_cast<std::size_t>(from) <= table.RunUncertainties.size())
                uncertainties[static_cast<std::size_t>(r - 1)] = table.RunUncertainties[static_cast<std::size_t>(from - 1)];
        }
        table.RunUncertainties = std::move(uncertainties);
    }
    // The new count must stand before the sums are filled and the run range is clamped, since both
    // concern the runs the table now has.
    table.SetRowCount(static_cast<int32_t>(n));
    FillAllSums(table);
    if (kind == ParametricTableKind) ClampRunRange();
    DocumentSaved = 0;
    table.Repaint();
    return true;
}

}  // namespace

bool InsertRows(TTableForm& table, int32_t after, int32_t count) {
    const int64_t rows = std::max(TableRows[static_cast<std::size_t>(table.Kind())], 0);
    const int64_t a = std::clamp<int64_t>(after, 0, rows);
    const int64_t b = count;
    // With 10 rows, after 3, a count of 2 makes rows 4 and 5 new and takes row 6 from old 4. A
    // count of -2 takes row 4 from old 6. The caller must not ask to delete more rows than follow
    // after, since the new size is simply rows + count.
    return Rebuild(table, rows + b, [&](int64_t r) -> int64_t {
        if (r <= a) return r;
        if (b > 0 && r <= a + b) return 0;
        return r - b;
    });
}

bool DeleteTableRows(TTableForm& table, int32_t first, int32_t last) {
    const int32_t rows = std::max(TableRows[static_cast<std::size_t>(table.Kind())], 0);
    first = std::max(first, 1);
    last = std::min(last, rows);
    // An empty range, such as the sum row alone, is a success with nothing done.
    if (last < first) return true;
    // Rows 4 to 6 become a count of -3 after row 3.
    return InsertRows(table, first - 1, -(last - first + 1));
}

void FillAllSums(TTableForm& table) {
    if (table.Kind() != ParametricTableKind || !table.HasSumRow) return;
    for (const TTableColumn& c : table.Columns) table.FillSumAvg(c.Number);
}

void FollowSumRowPreference() {
    TTableForm* table = TableFormOf(ParametricTableKind);
    const uint8_t on = Preferences.TableSumRow ? 1 : 0;
    if (!table || table->HasSumRow == on) return;
    table->HasSumRow = on;
    const int32_t rows = std::max(TableRows[ParametricTableKind], 0);
    // The number of data rows is the same; the call is repeated because HasSumRow has changed.
    table->SetRowCount(rows);
    // The sums leave with their row, so that nothing of them is kept as a value.
    if (!on)
        for (TTableColumn& c : table->Columns) c.Values[static_cast<std::size_t>(rows) + 1] = BlankValue;
    // Does nothing when the sum row has just gone, as FillAllSums tests HasSumRow itself.
    FillAllSums(*table);
    table->Repaint();
}

}  // namespace qel
