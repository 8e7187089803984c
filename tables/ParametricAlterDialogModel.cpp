/*
 * Clears or fills a range of runs in one column of the Parametric table. The constructor takes the
 * undo copy and chooses the first column, and Choose loads that column's first value. FillTable
 * checks the typed texts, stores the range in the shared FirstRun and LastRun, and only then calls
 * ClearColumnValues or SetColumnValues, which read their range from there. Cancel goes back to the
 * undo copy.
 */
#include "tables/ParametricAlterDialogModel.h"

#include <algorithm>
#include "core/base/ModelEvents.h"
#include "core/base/RunState.h"
#include "core/text/TextNumbers.h"
#include "tables/TableRows.h"

namespace qel {

namespace {

bool ReadRun(const std::string& text, int32_t& run) {
    bool ok = false;
    ParseIntegerText(text, run, ok);
    return ok;
}

}  // namespace

void ClearColumnValues(TTableForm& table, int32_t column) {
    TTableColumn* c = table.FindColumn(column);
    if (!c) return;
    for (int32_t run = FirstRun; run <= LastRun; ++run) {
        const auto r = static_cast<std::size_t>(run);
        if (r >= c->Values.size()) break;
        // Only an entered cell takes its run's results with it, since they were solved from that
        // input; a calculated cell just goes blank by itself.
        if (c->Entered[r]) {
            c->Entered[r] = 0;
            table.ClearTableRun(run);
        }
        c->Values[r] = BlankValue;
    }
    FillAllSums(table);
}

void SetColumnValues(TTableForm& table, int32_t column, TSeriesMode mode, Extended first, Extended second) {
    TTableColumn* c = table.FindColumn(column);
    if (!c) return;
    // Values is indexed by run, and its last element is kept out of the series: with 12 elements
    // the last run filled is at most 10.
    const int32_t last = std::min<int32_t>(LastRun, static_cast<int32_t>(c->Values.size()) - 2);
    FillSeries(FirstRun, last, first, second, mode, [&](int32_t run, Extended value) {
        c->Values[static_cast<std::size_t>(run)] = value;
        c->Entered[static_cast<std::size_t>(run)] = 1;
        table.ClearTableRun(run);
    });
    FillAllSums(table);
}

TParametricAlterDialogModel::TParametricAlterDialogModel(TTableForm& table) : table_(table) {
    table_.MakeUndo();
    for (const TTableColumn& c : table_.Columns) ColumnTitles.push_back(c.Name);
    FirstRunText = std::to_string(FirstRun);
    LastRunText = std::to_string(LastRun);
    if (!ColumnTitles.empty()) Choose(0);
}

void TParametricAlterDialogModel::Choose(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(ColumnTitles.size())) return;
    chosen_ = index;
    FirstValueText.clear();
    const int32_t column = index + 1;
    if (TableRows[ParametricTableKind] >= 1) table_.GetMyCell(1, column, CellWantsEither, &FirstValueText);
    setValuesEnabled_ = !table_.StrVarType(column);
    // Set on every choice, so going from a string column to a numeric one switches clearing off
    // again.
    ClearValues = !setValuesEnabled_;
}

TAlterEntry TParametricAlterDialogModel::FillTable() {
    int32_t first = 0, last = 0;
    if (!ReadRun(FirstRunText, first)) return TAlterEntry::FirstRow;
    if (!ReadRun(LastRunText, last)) return TAlterEntry::LastRow;
    const int32_t runs = std::max(TableRows[ParametricTableKind], 0);
    first = std::max(first, 1);
    // A first run beyond the table names no run that could change.
    if (first > runs) return TAlterEntry::FirstRow;
    // In a table of 10 runs, 0 to 25 becomes 1 to 10, and 8 to 3 becomes the single run 8.
    last = std::max(std::min(last, runs), first);
    Extended v = 0, q = 0;
    if (!ClearValues) {
        bool ok = false;
        v = ParseValueText(FirstValueText, ok);
        if (!ok) return TAlterEntry::FirstValue;
        q = ParseValueText(SecondText, ok);
        if (!ok) return TAlterEntry::SecondValue;
    }
    if (chosen_ < 0) return TAlterEntry::Column;
    // Every refusal has returned by now, so a refused entry changes neither the range nor the
    // table.
    FirstRun = first;
    LastRun = last;
    if (ClearValues) ClearColumnValues(table_, chosen_ + 1);
    else SetColumnValues(table_, chosen_ + 1, Mode, v, q);
    applied_ = true;
    table_.Repaint();
    RaiseModelEvent(ModelEvent::TableCellsChanged, ParametricTableKind);
    return TAlterEntry::None;
}

TAlterEntry TParametricAlterDialogModel::Apply() {
    const TAlterEntry refused = FillTable();
    DocumentSaved = 0;
    return refused;
}

void TParametricAlterDialogModel::Cancel() {
    // One Undo takes back any number of fills, because the copy is made only in the constructor.
    if (applied_) table_.Undo();
    table_.DisposeUndo();
}

}  // namespace qel
