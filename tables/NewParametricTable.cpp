/*
 * Creates a Parametric table, or changes the columns of the open one, from two lists in
 * TNewTableModel: the variables on offer and those chosen. Activate fills the lists and makes the
 * undo copy, so it comes first; Include, Exclude and Drop then move entries, and OK applies the
 * chosen list. In insert/delete mode OK goes to ChangeColumns, otherwise to MakeNewTable, which
 * hands the choice to CreateParametricTable through the shared ParametricColumnVars. After either
 * succeeds, the equations that depend on tables are marked for a new compile.
 */
#include "tables/NewParametricTable.h"

#include <algorithm>
#include "core/base/MemoryBudget.h"
#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/functions/CodeLayout.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "tables/NewLookupTable.h"
#include "tables/OpenTables.h"
#include "tables/TableWindowShow.h"

namespace qel {

namespace {

constexpr char InternalNameMark = '@';

// Each cell of a column is its value and its entered flag; a column holds the runs,
// the sum and a spare entry.
bool ColumnsFit(int32_t runs, std::size_t columns) {
    // For 10 runs this asks for 12 entries a column. A run count below 1 fails with the same
    // error, before the sum is done.
    if (runs >= 1 && MemoryCanHold(static_cast<std::uintmax_t>(runs) + 2, columns * (sizeof(Extended) + 1))) return true;
    SetError(ErrOutOfMemory);
    return false;
}

std::string MainName(int32_t var) {
    const TVariableRecord* v = MainModule ? VariableAt(MainModule, var) : nullptr;
    return v ? v->Name : std::string();
}

// The selected entries of from go to to: at its end, or, with inPlace, each before
// the first entry of a later place.
void MoveSelected(std::vector<TNewTableEntry>& from, std::vector<TNewTableEntry>& to, bool inPlace) {
    for (TNewTableEntry& e : from) {
        if (!e.Selected) continue;
        // Keeps to in order of Place, provided it already is, as Activate leaves varList_: among
        // places 1, 4 and 6 an entry of place 5 goes before 6.
        auto at = inPlace ? std::find_if(to.begin(), to.end(), [&](const TNewTableEntry& t) { return t.Place > e.Place; })
                          : to.end();
        at = to.insert(at, e);
        // Only the copy loses its mark; the original keeps it, because the erase below finds the
        // moved entries by it.
        at->Selected = false;
    }
    from.erase(std::remove_if(from.begin(), from.end(), [](const TNewTableEntry& e) { return e.Selected; }), from.end());
}

void ShowMessage75() { ShowMessageDialog(LoadMessageText(ErrOutOfMemory), mkInformation, true); }

}  // namespace

// All checks come before the shared run range and counts are changed. An empty column list or a
// run count below 1 gives nullptr without an error code; lack of memory sets one.
std::unique_ptr<TTableForm> CreateParametricTable(int32_t runs) {
    if (runs < 1 || ParametricColumnVars.empty()) return nullptr;
    if (!ColumnsFit(runs, ParametricColumnVars.size())) return nullptr;
    for (const int16_t var : ParametricColumnVars) {
        if (!MainModule || !VariableAt(MainModule, var)) {
            ThrottledBeep();
            return nullptr;
        }
    }
    FirstRun = 1;
    LastRun = runs;
    TableRows[ParametricTableKind] = runs;
    TableCols[ParametricTableKind] = static_cast<int32_t>(ParametricColumnVars.size());
    std::unique_ptr<TTableForm> table = TTableForm::Create(ParametricTableKind);
    if (table) DocumentSaved = 0;
    return table;
}

std::string NewTableMacroLine(int32_t runs, const std::vector<std::string>& names) {
    std::string line = "NewTable Runs=" + std::to_string(runs) + " ";
    for (const std::string& name : names) line += name + " ";
    if (line.size() > NewTableMacroLineMax) line.resize(NewTableMacroLineMax);
    return line;
}

void RecompileTableDependents() {
    if (!CurrentModule) return;
    for (TEquationRecord* e = CurrentModule->FirstEquation; e; e = e->Next) {
        // An equation with an emptied Text is compiled anew at the next check, so code built for
        // the former table is not kept.
        if (e->IntegralCalls || CodeHasToken(e->Tokens, OpcodeIntegral) || CodeHasToken(e->Tokens, OpcodeTableValue))
            e->Text.clear();
    }
}

std::string TNewTableModel::Caption() const {
    return insertDeleteMode_ == 1 ? "Insert/Delete Variables" : "New Parametric Table";
}

void TNewTableModel::Activate() {
    TTableForm* table = TableFormOf(ParametricTableKind);
    if (table) table->MakeUndo();
    varList_.clear();
    tableList_.clear();
    const TModuleRecord* m = CurrentModule;
    // UsedList is read from index 1, so its last usable index is size - 1. For an empty list this
    // gives -1 and the loop does not run.
    const int32_t used = m ? std::min<int32_t>(m->NumUsed, static_cast<int32_t>(m->UsedList.size()) - 1) : 0;
    for (int32_t i = 1; i <= used; ++i) {
        const int32_t var = m->UsedList[static_cast<std::size_t>(i)];
        const TVariableRecord* v = VariableAt(m, var);
        // Internal variables are never offered.
        if (!v || v->Name.empty() || v->Name.front() == InternalNameMark) continue;
        // The position i is kept as Place, so Exclude can later put the variable back where it
        // stood.
        varList_.push_back({v->Name, var, false, i});
    }
    if (insertDeleteMode_ != 1 || !table) return;
    // A column the equations no longer use has its place after theirs.
    int32_t unused = used;
    for (const TTableColumn& c : table->Columns) {
        auto it = std::find_if(varList_.begin(), varList_.end(), [&](const TNewTableEntry& e) { return e.VarIndex == c.VarIndex; });
        if (it != varList_.end()) {
            tableList_.push_back(*it);
            // Taken off the offer, so a variable that is already a column cannot be included a
            // second time.
            varList_.erase(it);
        } else {
            tableList_.push_back({MainName(c.VarIndex), c.VarIndex, false, ++unused});
        }
    }
}

int32_t TNewTableModel::GetFirstSelection(const std::vector<TNewTableEntry>& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].Selected) return static_cast<int32_t>(i);
    return -1;
}

void TNewTableModel::Include() { MoveSelected(varList_, tableList_, false); }
void TNewTableModel::Exclude() { MoveSelected(tableList_, varList_, true); }

void TNewTableModel::Clicked(NewTableList list) {
    // Clears the marks of the list that was not clicked, so a selection does not linger there.
    for (TNewTableEntry& e : list == NewTableList::Variables ? tableList_ : varList_) e.Selected = false;
}

// Only a drop within the table list reorders it. A variable dropped back on its own list also ends
// in Exclude, which moves nothing unless table entries are marked.
void TNewTableModel::Drop(NewTableList from, NewTableList on, int32_t target, int32_t focused) {
    if (on == NewTableList::Variables) {
        Exclude();
        return;
    }
    if (from == NewTableList::Variables) {
        Include();
        return;
    }
    if (tableList_.empty()) return;
    int32_t moving = -1;
    const auto selected = std::count_if(tableList_.begin(), tableList_.end(), [](const TNewTableEntry& e) { return e.Selected; });
    if (selected == 0) return;
    // With several entries marked, just the focused one moves.
    moving = selected == 1 ? GetFirstSelection(tableList_) : focused;
    if (moving < 0 || moving >= static_cast<int32_t>(tableList_.size())) return;
    target = std::clamp(target, 0, static_cast<int32_t>(tableList_.size()) - 1);
    if (target == moving) return;
    TNewTableEntry entry = tableList_[static_cast<std::size_t>(moving)];
    // Erasing before inserting makes target the final index in both directions: in A B C D, moving
    // 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C.
    tableList_.erase(tableList_.begin() + moving);
    tableList_.insert(tableList_.begin() + target, entry);
}

bool TNewTableModel::MakeNewTable(int32_t runs) {
    // The list is overwritten before the table exists, since CreateParametricTable reads it; this
    // copy restores it when no table comes back.
    const std::vector<int16_t> kept = ParametricColumnVars;
    ParametricColumnVars.clear();
    std::vector<std::string> names;
    for (const TNewTableEntry& e : tableList_) {
        ParametricColumnVars.push_back(static_cast<int16_t>(e.VarIndex));
        names.push_back(MainName(e.VarIndex));
    }
    // Cleared so that the test after a failure sees only a code set by this attempt.
    ErrorCode = 0;
    std::unique_ptr<TTableForm> table = CreateParametricTable(runs);
    if (!table) {
        ParametricColumnVars = kept;
        if (ErrorCode == ErrOutOfMemory) ShowMessage75();
        ErrorCode = 0;
        return false;
    }
    KeepTableForm(std::move(table));
    RecordMacroLine(NewTableMacroLine(runs, names));
    ShowTableWindow(ParametricTableKind);
    return true;
}

bool TNewTableModel::ChangeColumns() {
    TTableForm* table = TableFormOf(ParametricTableKind);
    if (!table) return false;
    const int32_t rows = std::max(TableRows[ParametricTableKind], 0);
    std::size_t added = 0;
    // OldVarIndex serves as a claim here: 0 is free, otherwise it is the 1-based place in
    // tableList_. For the chosen list Y, X over columns X, Y, column Y gets 1 and X gets 2. A
    // claimed column is not matched again, so one variable listed twice needs two columns.
    for (TTableColumn& c : table->Columns) c.OldVarIndex = 0;
    for (std::size_t i = 0; i < tableList_.size(); ++i) {
        auto it = std::find_if(table->Columns.begin(), table->Columns.end(), [&](const TTableColumn& c) {
            return c.OldVarIndex == 0 && c.VarIndex == tableList_[i].VarIndex;
        });
        if (it != table->Columns.end()) it->OldVarIndex = static_cast<int32_t>(i) + 1;
        else ++added;
    }
    // The new columns must fit before the old list is touched: otherwise it stays.
    if (added && !ColumnsFit(rows, added)) {
        ShowMessage75();
        ErrorCode = 0;
        return false;
    }
    std::vector<TTableColumn> columns;
    for (std::size_t i = 0; i < tableList_.size(); ++i) {
        const int32_t number = static_cast<int32_t>(i) + 1;
        auto it = std::find_if(table->Columns.begin(), table->Columns.end(),
                               [&](const TTableColumn& c) { return c.OldVarIndex == number; });
        TTableColumn c;
        if (it != table->Columns.end()) {
            // Moves the claimed column with its values and entered flags. Columns that were not
            // claimed are left behind and do not reach the new list.
            c = std::move(*it);
        } else {
            const int32_t var = tableList_[i].VarIndex;
            const TVariableRecord* v = MainModule ? VariableAt(MainModule, var) : nullptr;
            c.VarIndex = var;
            c.Name = MainName(var).substr(0, MaxNameLength);
            if (v) {
                c.Format = v->Format;
                c.IsString = v->IsString;
            }
            // The same rows + 2 that ColumnsFit reckoned with, all blank and flagged as not
            // entered.
            c.Values.assign(static_cast<std::size_t>(rows) + 2, BlankValue);
            c.Entered.assign(c.Values.size(), 0);
        }
        c.Number = number;
        c.OldVarIndex = 0;
        columns.push_back(std::move(c));
    }
    table->ReplaceColumns(std::move(columns));
    ShowTableWindow(ParametricTableKind);
    return true;
}

bool TNewTableModel::OK() {
    if (tableList_.empty()) return false;
    if (insertDeleteMode_ == 1) {
        if (!ChangeColumns()) return false;
    } else {
        // Runs is checked only for a new table; in insert/delete mode the row count stays as it
        // is.
        int32_t runs = 0;
        if (!WholeNumberEntry(Runs, runs) || runs < 1) {
            ThrottledBeep();
            return false;
        }
        if (!MakeNewTable(runs)) return false;
    }
    RecompileTableDependents();
    return true;
}

void TNewTableModel::Cancel() {
    // The list moves never touched the table itself, so there are no columns to restore and the
    // copy made by Activate can go.
    if (TTableForm* table = TableFormOf(ParametricTableKind)) table->DisposeUndo();
}

}  // namespace qel
