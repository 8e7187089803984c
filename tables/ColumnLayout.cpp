/*
 * Reorders and renumbers table columns and keeps what refers to them by number in step.
 * MoveTableColumn shifts the column, RenumberTableColumns records old and new numbers, and
 * FollowColumnNumbers passes the resulting map to the plot hook. The same maps are composed per
 * table kind in undoColumnMaps, which UndoColumnNumbers inverts to send the curves back.
 * StartColumnUndo must be called whenever a new undo copy is made, or the next Undo would also
 * reverse moves older than the copy.
 */
#include "tables/ColumnLayout.h"

#include <algorithm>
#include <map>
#include "core/base/ModelEvents.h"
#include "core/base/RunState.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"

namespace qel {

THook<void(int32_t, const std::vector<int32_t>&)> RemapPlotColumns{"RemapPlotColumns"};

namespace {

// INTERPOLATE and DIFFERENTIATE keep their columns as #c, the lookups theirs.
constexpr TTokenCode ColumnCallCodes[] = {OpcodeInterpolate, OpcodeLookup, OpcodeLookupCol, OpcodeLookupRow};

// Also decides in RenumberTableColumns whether VarIndex is a column number or, as in the
// Parametric table, a variable's index that must survive renumbering.
bool CurvesFollowColumns(int32_t kind) { return kind == LookupTableKind || kind == ArraysTableKind; }

// Per table kind: where the columns of the table's undo copy stand now (empty: where
// they stood), so that Undo can send the plot curves back.
std::map<int32_t, std::vector<int32_t>> undoColumnMaps;

}  // namespace

void StartColumnUndo(int32_t tableKind) { undoColumnMaps.erase(tableKind); }

void UndoColumnNumbers(int32_t tableKind) {
    const auto found = undoColumnMaps.find(tableKind);
    if (found == undoColumnMaps.end()) return;
    const std::vector<int32_t> forward = found->second;
    // Inverts the map. With column 1 moved to the end of three, forward is {0, 3, 1, 2} and back
    // becomes {0, 2, 3, 1}. Columns that went, marked 0, have no present number and are skipped.
    std::vector<int32_t> back;
    for (std::size_t old = 1; old < forward.size(); ++old) {
        const int32_t now = forward[old];
        if (now <= 0) continue;
        if (back.size() <= static_cast<std::size_t>(now)) back.resize(static_cast<std::size_t>(now) + 1, 0);
        back[static_cast<std::size_t>(now)] = static_cast<int32_t>(old);
    }
    // A gap is a number held by a column that came after the copy. It maps to itself, so its
    // curves keep their source.
    for (std::size_t now = 1; now < back.size(); ++now)
        if (back[now] == 0) back[now] = static_cast<int32_t>(now);
    // This call also composes the stored map with back; the entry is then overwritten, since the
    // undo copy now holds the state from before this Undo.
    FollowColumnNumbers(tableKind, back);
    // A second Undo gives the change back, and the curves follow it again.
    undoColumnMaps[tableKind] = back;
}

void DiscardLookupCalls(bool withTableValue) {
    if (!CurrentModule) return;
    for (TEquationRecord* e = CurrentModule->FirstEquation; e; e = e->Next) {
        bool calls = withTableValue && CodeHasToken(e->Tokens, OpcodeTableValue);
        for (TTokenCode code : ColumnCallCodes) calls = calls || CodeHasToken(e->Tokens, code);
        // An equation is marked by its empty Text alone; its Tokens stay as they are.
        if (calls) e->Text.clear();
    }
}

void RenumberTableColumns(TTableForm& table) {
    const int32_t kind = table.Kind();
    int32_t number = 0;
    for (TTableColumn& c : table.Columns) {
        c.Number = ++number;
        if (CurvesFollowColumns(kind)) {
            // The old number is saved before it is overwritten. A second renumbering would replace
            // it, so OldVarIndex must be used before the next call.
            c.OldVarIndex = c.VarIndex;
            c.VarIndex = number;
        } else {
            c.OldVarIndex = 0;
        }
    }
    if (kind == ParametricTableKind) {
        // Rebuilt in full from the list, so that its order matches the columns again.
        ParametricColumnVars.clear();
        for (const TTableColumn& c : table.Columns) ParametricColumnVars.push_back(static_cast<int16_t>(c.VarIndex));
    }
}

void FollowColumnNumbers(int32_t tableKind, const std::vector<int32_t>& newNumber) {
    if (!CurvesFollowColumns(tableKind)) return;
    // Composed with what came before since the undo copy was made.
    std::vector<int32_t>& sinceCopy = undoColumnMaps[tableKind];
    // An empty entry, perhaps just created by the lookup above, means the columns still stood as
    // in the copy, so the new map is the whole change.
    if (sinceCopy.empty()) {
        sinceCopy = newNumber;
    } else {
        // Follows each copied column one step further: if column 1 had gone to 2 and 2 now goes to
        // 3, entry 1 becomes 3. A column that went stays 0.
        for (std::size_t old = 1; old < sinceCopy.size(); ++old) {
            const int32_t now = sinceCopy[old];
            sinceCopy[old] = now > 0 && static_cast<std::size_t>(now) < newNumber.size() ? newNumber[static_cast<std::size_t>(now)] : 0;
        }
    }
    // The map above is kept even with no hook installed. An unchanged numbering does not reach the
    // hook.
    if (!RemapPlotColumns) return;
    bool moved = false;
    for (std::size_t old = 1; old < newNumber.size(); ++old) moved = moved || newNumber[old] != static_cast<int32_t>(old);
    if (moved) RemapPlotColumns(tableKind, newNumber);
}

// With four columns, moving 2 to 4 erases one, leaving three, and inserts at index 3, the end. The
// columns from the old list 1, 2, 3, 4 then have the numbers 1, 4, 2, 3.
void MoveTableColumn(TTableForm& table, int32_t from, int32_t to) {
    const auto count = static_cast<int32_t>(table.Columns.size());
    if (from < 1 || from > count || to < 1 || to > count || from == to) return;
    const auto it = std::find_if(table.Columns.begin(), table.Columns.end(),
                                 [&](const TTableColumn& c) { return c.Number == from; });
    if (it == table.Columns.end()) return;
    TTableColumn moving = std::move(*it);
    table.Columns.erase(it);
    // Before the column that now holds position to, or at the end when none does.
    const auto place = std::min<std::size_t>(static_cast<std::size_t>(to) - 1, table.Columns.size());
    table.Columns.insert(table.Columns.begin() + static_cast<std::ptrdiff_t>(place), std::move(moving));
    // Must come before the map is built, as it fills the OldVarIndex and VarIndex pairs read
    // there.
    RenumberTableColumns(table);
    const int32_t kind = table.Kind();
    if (CurvesFollowColumns(kind)) {
        std::vector<int32_t> newNumber(static_cast<std::size_t>(count) + 1, 0);
        for (const TTableColumn& c : table.Columns)
            if (c.OldVarIndex >= 1 && c.OldVarIndex <= count) newNumber[static_cast<std::size_t>(c.OldVarIndex)] = c.VarIndex;
        FollowColumnNumbers(kind, newNumber);
    }
    // Parametric columns are also addressed by TABLEVALUE, hence the wider search than for a
    // Lookup table.
    if (kind == ParametricTableKind) DiscardLookupCalls(true);
    if (kind == LookupTableKind) DiscardLookupCalls();
    DocumentSaved = 0;
    table.Repaint();
    RaiseModelEvent(ModelEvent::TableCellsChanged, kind);
}

}  // namespace qel
