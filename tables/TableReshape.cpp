/*
 * Changes the size of an open table from the texts typed in a dialog. ReadChange turns a request
 * into a start p and a signed count n, positive to insert and negative to delete, and a change
 * that would empty the table becomes a question about deleting it instead. Rows are then handed to
 * InsertRows, while columns are moved here by ChangeLookupColumns, which also renumbers what
 * refers to them. A pending cell edit is registered before sizes are read. The outcome tells the
 * dialog whether to close.
 */
#include "tables/TableReshape.h"

#include <algorithm>
#include "core/base/ModelEvents.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "platform/Platform.h"
#include "tables/ColumnLayout.h"
#include "tables/NewLookupTable.h"
#include "tables/OpenTables.h"
#include "tables/TableRows.h"

namespace qel {

namespace {

// Limits the columns a table has after the change, not the number added: 498 columns plus 3 is
// refused.
constexpr int32_t MaxLookupColumns = 500;

// A count of at least 1 (a negative or zero count would copy rows from before the
// change point).
bool ReadCount(const std::string& text, int32_t& count) { return WholeNumberEntry(text, count) && count >= 1; }

// The start p and the signed count n for a table of size items; false when an entry
// is refused (outcome set).
bool ReadChange(const TReshapeRequest& request, int32_t size, int32_t& p, int32_t& n, TReshapeResult& result) {
    // Stays 0 unless the entry is a whole number of at least 1, so a refused entry leaves p and n
    // as the caller set them.
    int32_t count = 0;
    if (!ReadCount(request.CountText, count)) {
        result.Outcome = TReshapeOutcome::CountRefused;
        return false;
    }
    // The sign carries the direction from here on; the callers no longer look at Insert.
    n = request.Insert ? count : -count;
    switch (request.Position) {
        case ReshapeAtTop: p = 0; break;
        // Deleting 3 of 10 at the bottom starts after item 7. Deleting 12 of 10 starts at 0, and
        // the cut below then turns -12 into -10.
        case ReshapeAtBottom: p = request.Insert ? size : std::max(size - count, 0); break;
        default: {
            int32_t after = 0;
            // 0 is accepted and means before the first item; size itself is accepted too, and
            // there an insertion appends.
            if (!WholeNumberEntry(request.AfterText, after) || after < 0 || after > size) {
                result.Outcome = TReshapeOutcome::AfterRefused;
                return false;
            }
            p = after;
            // Set for ReshapeAfter alone; the other two positions leave the result's 0.
            result.AfterNumber = after;
            break;
        }
    }
    // A deletion ends at the last item.
    if (static_cast<int64_t>(n) - p < -static_cast<int64_t>(size)) n = p - size;
    // With 10 items, p = 8 and 5 to delete, -5 - 8 is below -10, so n becomes 8 - 10 = -2. After
    // the last item n becomes 0 and nothing is removed.
    return true;
}

// True on OK alone, so closing the question in another way keeps the table.
bool AskDeleteTable() {
    return ShowMessageDialog(LoadMessageText(MsgDeleteWholeTable), mkWarningOKCancel, false) == platform::mrOK;
}

}  // namespace

// A kind other than Lookup gets the texts about runs.
TInsertRowsTexts InsertRowsTextsOf(int32_t tableKind) {
    if (tableKind == LookupTableKind)
        return {"Insert or Delete Lookup Table Rows", "Insert Rows", "Delete Rows", "After row", "No. of rows"};
    return {"Insert or Delete Parametric Table Runs", "Insert Runs", "Delete Runs", "After run", "No. of runs"};
}

// Kinds other than Parametric and Lookup are refused as Failed before anything is read or changed.
TReshapeResult InsertDeleteRows(int32_t tableKind, const TReshapeRequest& request) {
    TReshapeResult result;
    TTableForm* table = TableFormOf(tableKind);
    if (!table || (tableKind != ParametricTableKind && tableKind != LookupTableKind)) {
        result.Outcome = TReshapeOutcome::Failed;
        return result;
    }
    // Pending text is held by its row number, so it has to reach its cell before the rows shift.
    table->RegisterEdit();
    const int32_t rows = std::max(TableRows[static_cast<std::size_t>(tableKind)], 0);
    int32_t p = 0, n = 0;
    if (!ReadChange(request, rows, p, n, result)) return result;
    // ReadChange cuts a deletion to the items after p, so this holds just when the deletion starts
    // at 0 and takes everything. An insertion has n of at least 1 and cannot match.
    if (n == -rows) {
        result.Outcome = AskDeleteTable() ? TReshapeOutcome::TableDeleted : TReshapeOutcome::TableKept;
        if (result.Outcome == TReshapeOutcome::TableDeleted) {
            DocumentSaved = 0;
            FreeKeptTable(table);
        }
        return result;
    }
    // Nothing changes when memory cannot hold the new rows (message 75 shown).
    if (!InsertRows(*table, p, n)) {
        result.Outcome = TReshapeOutcome::Failed;
        return result;
    }
    // The run range follows the Parametric table only; a Lookup change leaves it.
    if (tableKind == ParametricTableKind) {
        // The range is stretched to the last run, not shifted: with runs 3 to 5 marked in a table
        // of 10, inserting 2 gives 3 to 12.
        LastRun = std::max(TableRows[ParametricTableKind], 1);
        FirstRun = std::clamp(FirstRun, 1, LastRun);
        // The window shows the new range under its run marker.
        table->Repaint();
    }
    DocumentSaved = 0;
    RaiseModelEvent(ModelEvent::TableCellsChanged, tableKind);
    return result;
}

int32_t ChangeLookupColumns(TTableForm& table, int32_t after, int32_t count) {
    const auto columns = static_cast<int32_t>(table.Columns.size());
    // Added in 64 bits, so a huge typed count cannot wrap round and slip under the limit.
    const int64_t total = static_cast<int64_t>(columns) + count;
    if (total > MaxLookupColumns) {
        SetMessageParam(1, std::to_string(MaxLookupColumns));
        ShowMessageDialog(LoadMessageText(ErrColumnLimit), mkError, true);
        return 1;
    }
    after = std::clamp(after, 0, columns);
    // Cuts a deletion to the columns there are: of 5 columns, after 3, a count of -4 becomes -2.
    // The erase below would otherwise run past the end.
    if (count < 0) count = std::max(count, after - columns);
    const int32_t rows = std::max(TableRows[LookupTableKind], 0);
    if (!TableStorageFits(rows, total)) {
        ShowMessageDialog(LoadMessageText(ErrOutOfMemory), mkError, true);
        return 1;
    }
    // Where each old column goes (0: it went).
    std::vector<int32_t> newNumber(static_cast<std::size_t>(columns) + 1, 0);
    // With 5 columns, after 2, a count of -2 keeps 1 and 2, leaves 0 for 3 and 4, and sends 5 to
    // 3. A count of 2 sends 3 to 5.
    for (int32_t old = 1; old <= columns; ++old) {
        if (old <= after) newNumber[static_cast<std::size_t>(old)] = old;
        else if (count > 0 || old > after - count) newNumber[static_cast<std::size_t>(old)] = old + count;
    }
    const auto at = table.Columns.begin() + after;
    if (count > 0) {
        std::vector<TTableColumn> added(static_cast<std::size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            TTableColumn& c = added[static_cast<std::size_t>(i)];
            c.Name = "New " + std::to_string(after + i + 1);
            c.Format = {FormatAutomatic, 3};
            c.IsString = 0;
            // Index 0 is unused, 1 to rows hold the data, and one place is kept for a row below
            // them.
            c.Values.assign(static_cast<std::size_t>(rows) + 2, BlankValue);
            c.Entered.assign(c.Values.size(), 1);
        }
        table.Columns.insert(at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    } else {
        // count is negative here, so at - count lies behind at; a count of 0 erases nothing.
        table.Columns.erase(at, at - count);
    }
    // The columns must already stand in their new order here, while newNumber still speaks of the
    // old numbers that FollowColumnNumbers has to translate.
    RenumberTableColumns(table);
    for (TTableColumn& c : table.Columns) c.OldVarIndex = 0;
    table.SetColumnCount();
    FollowColumnNumbers(LookupTableKind, newNumber);
    DiscardLookupCalls();
    DocumentSaved = 0;
    table.Repaint();
    RaiseModelEvent(ModelEvent::TableCellsChanged, LookupTableKind);
    return 0;
}

TReshapeResult InsertDeleteLookupColumns(const TReshapeRequest& request) {
    TReshapeResult result;
    TTableForm* table = TableFormOf(LookupTableKind);
    if (!table) {
        result.Outcome = TReshapeOutcome::Failed;
        return result;
    }
    table->RegisterEdit();
    const auto columns = static_cast<int32_t>(table->Columns.size());
    int32_t p = 0, n = 0;
    if (!ReadChange(request, columns, p, n, result)) return result;
    if (columns + n == 0) {
        result.Outcome = AskDeleteTable() ? TReshapeOutcome::TableDeleted : TReshapeOutcome::TableKept;
        if (result.Outcome == TReshapeOutcome::TableDeleted) {
            DocumentSaved = 0;
            FreeKeptTable(table);
        }
        return result;
    }
    // The table is unchanged and the message has been shown, so the dialog stays open for another
    // count.
    if (ChangeLookupColumns(*table, p, n) != 0) result.Outcome = TReshapeOutcome::CountRefused;
    return result;
}

}  // namespace qel
