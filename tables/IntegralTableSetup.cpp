/*
 * Turns the text in IntegralTableSpec into a table window and the row storage behind it, and later
 * copies the stored rows into the window. SetupIntegralTable parses the text, finds the integral
 * entry of the named variable and hands each listed item to AddIntegralColumn, which reaches that
 * entry through settingUp; MakeTable then builds both from the finished entry. For a series of
 * runs StartIntegralTableRuns comes first, since it does the set-up and empties the run copies,
 * then KeepIntegralTableRun adds a copy per call and FinishIntegralTableRuns sets the selector's
 * limits. Problems that must stop the work travel through ErrorCode.
 */
#include "tables/IntegralTableSetup.h"

#include <algorithm>
#include <vector>
#include "core/compiler/CompileDriver.h"
#include "core/compiler/Directives.h"
#include "core/errors/ErrorState.h"
#include "core/base/ModelEvents.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/TextNumbers.h"
#include "platform/Platform.h"
#include "solver/ExportFiles.h"
#include "solver/integrals/Integrals.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"

namespace qel {

namespace {

// Rows of a new table, before the integration sizes it from its limits.
constexpr int32_t kFirstRows = 21;

// The entry whose table is being set up; nullptr outside the set-up.
TIntegralEntry* settingUp = nullptr;

std::string Trimmed(std::string s) {
    TrimText(s, static_cast<int32_t>(s.size()));
    return s;
}

int32_t MainVariableIndex(const std::string& name) {
    return FindVariableIn(MainModule, name);
}

// A box about the directive; true when it was answered OK.
bool Tell(int32_t id, const std::string& param, TMessageKind kind) {
    SetMessageParam(1, param);
    return ShowMessageDialog(LoadMessageText(id), kind, true) == platform::mrOK;
}

void StopSilently() { ErrorCode = ErrCancelled; }

// The table window and the loops' rows for the entry: the integration variable and
// the listed columns, each with the variable's name and display format.
void MakeTable(int32_t entryNumber, const TIntegralEntry& entry) {
    FreeTableForm(IntegralTableKind);
    // One more than NumColumns, because Columns[0] holds the integration variable, which
    // NumColumns leaves out: two listed columns give 3.
    const auto count = static_cast<std::size_t>(entry.NumColumns) + 1;
    TableCols[IntegralTableKind] = static_cast<int32_t>(count);
    TableRows[IntegralTableKind] = kFirstRows;
    TTableForm* window = KeepTableForm(TTableForm::Create(IntegralTableKind));
    TIntegralTableData data;
    data.Exists = true;
    data.Entry = entryNumber;
    data.Rows = kFirstRows;
    for (std::size_t i = 0; i < count && i < entry.Columns.size(); ++i) {
        const TVariableRecord* v = VariableAt(MainModule, entry.Columns[i]);
        TIntegralTableColumn column;
        column.Variable = entry.Columns[i];
        // Rows count from 1, so 21 rows take 22 entries and entry 0 is not shown.
        column.Values.assign(kFirstRows + 1, BlankValue);
        column.Entered.assign(kFirstRows + 1, 1);
        data.Columns.push_back(std::move(column));
        if (window && i < window->Columns.size() && v) {
            TTableColumn& c = window->Columns[i];
            c.VarIndex = entry.Columns[i];
            c.Name = v->Name;
            c.Format = v->Format;
        }
    }
    IntegralTable = std::move(data);
}

}  // namespace

// Also serves as the callback of ExpandArrayRange, which passes just a name; that is why the entry
// comes from settingUp.
void AddIntegralColumn(const std::string& name) {
    if (!settingUp) return;
    if (name.find_first_of("+-*/") != std::string::npos) {
        Tell(MsgIntegralTableSyntax, name, mkError);
        StopSilently();
        return;
    }
    const int32_t index = MainVariableIndex(name);
    if (index <= 0) {
        // OK drops this column alone and leaves ErrorCode as it was, so the list goes on; any
        // other answer ends it.
        if (!Tell(MsgIntegralTableColumn, name, mkWarningOKCancel)) StopSilently();
        return;
    }
    // Both grow together, so Columns stays one longer than NumColumns, the relation MakeTable
    // sizes from.
    settingUp->NumColumns += 1;
    settingUp->Columns.push_back(static_cast<int16_t>(index));
}

void SetupIntegralTable() {
    // A table left from an earlier set-up is not written by this model's integrals.
    IntegralTable.Entry = 0;
    if (IntegralTableSpec.empty() || !MainModule) return;
    // A reference, not a copy: clearing IntegralTableSpec empties spec too, so the parts used
    // later are copied out first.
    const std::string& spec = IntegralTableSpec;
    std::string name;
    std::string rest;
    Extended step = 0;
    const std::size_t colon = spec.find(':');
    // With "t:0.5 x, y" the colon gives the name t, the step 0.5 and the rest "x, y". Without a
    // colon the step stays 0.
    if (colon != std::string::npos) {
        name = Trimmed(spec.substr(0, colon));
        const std::string after = Trimmed(spec.substr(colon + 1));
        const std::size_t end = FindItemEnd(after);
        const std::string stepItem = after.substr(0, end);
        rest = end < after.size() ? after.substr(end + 1) : std::string();
        bool ok = false;
        step = ParseValueText(stepItem, ok);
        if (!ok) {
            const bool answeredOK = Tell(MsgIntegralTableStep, stepItem, mkWarning);
            // With the text cleared, a later call returns at the empty test and does not show this
            // box again.
            IntegralTableSpec.clear();
            if (!answeredOK) StopSilently();
            return;
        }
    } else {
        const std::size_t end = FindItemEnd(spec);
        name = Trimmed(spec.substr(0, end));
        rest = end < spec.size() ? spec.substr(end + 1) : std::string();
    }

    const int32_t variable = MainVariableIndex(name);
    AssignModuleIntegrationVariables(MainModule);
    int32_t entryNumber = 0;
    // The loop does not stop at a match, so of several integrals over one variable the last gets
    // the table. An unknown name skips the loop and ends in the box below.
    for (int32_t k = 1; variable > 0 && k <= MainModule->NumIntegrals; ++k)
        if (const TIntegralEntry* e = IntegralEntryOf(MainModule, k); e && e->Variable == variable) entryNumber = k;
    if (entryNumber == 0) {
        Tell(MsgIntegralTableVariable, name, mkWarning);
        IntegralTableSpec.clear();
        return;
    }
    TIntegralEntry& entry = *IntegralEntryOf(MainModule, entryNumber);
    // Starting again from the integration variable alone keeps a repeated set-up from adding to
    // the columns of the one before.
    entry.NumColumns = 0;
    entry.Columns.assign(1, static_cast<int16_t>(variable));
    entry.OutputStep = step;

    // Must point at the entry while the items are added. The loop is left by break, not return, so
    // the reset after it is reached.
    settingUp = &entry;
    for (const std::string& item : SplitListItems(Trimmed(rest))) {
        if (item.empty()) {
            // Two item ends in a row are allowed between columns, not before the first.
            if (entry.NumColumns > 0) continue;
            Tell(MsgIntegralTableSyntax, std::string(), mkWarning);
            StopSilently();
            break;
        }
        if (item.find("..") != std::string::npos) ExpandArrayRange(item, AddIntegralColumn);
        else AddIntegralColumn(item);
        if (ErrorCode > 0) break;
    }
    settingUp = nullptr;
    // MakeTable frees the old window, so it is called only once the list has given a column and no
    // error is set.
    if (entry.NumColumns > 0 && ErrorCode <= 0) MakeTable(entryNumber, entry);
}

void ShowIntegralTableRows() {
    TTableForm* window = TableFormOf(IntegralTableKind);
    if (!window || !IntegralTable.Exists) return;
    window->SetRowCount(IntegralTable.Rows);
    for (std::size_t i = 0; i < window->Columns.size() && i < IntegralTable.Columns.size(); ++i) {
        std::vector<Extended>& shown = window->Columns[i].Values;
        const std::vector<Extended>& rows = IntegralTable.Columns[i].Values;
        // Stored rows may be fewer than the shown ones: with 22 stored entries and 24 shown,
        // entries 22 and 23 turn blank.
        for (std::size_t r = 1; r < shown.size(); ++r) shown[r] = r < rows.size() ? rows[r] : BlankValue;
    }
    window->Repaint();
    RaiseModelEvent(ModelEvent::TableCellsChanged, IntegralTableKind);
}

void StartIntegralTableRuns(int32_t firstRun) {
    SetupIntegralTable();
    // Looked up after the set-up, which may have freed the former window and made another.
    TTableForm* window = TableFormOf(IntegralTableKind);
    if (!window) return;
    window->IntegralFirstRun = firstRun;
    window->RunSelector.Visible = true;
    for (TTableColumn& c : window->Columns) c.RunValues.clear();
}

void FinishIntegralTableRuns(int32_t firstRun, int32_t lastDone) {
    TTableForm* window = TableFormOf(IntegralTableKind);
    if (!window) return;
    window->RunSelector.Minimum = firstRun;
    // Keeps the limits in order when no run was finished: firstRun 3 and lastDone 2 give 3 to 3.
    window->RunSelector.Maximum = std::max(firstRun, lastDone);
    window->SelectRun(lastDone);
}

void KeepIntegralTableRun() {
    TTableForm* window = TableFormOf(IntegralTableKind);
    if (!window) return;
    // The copies stand in the order of the calls, counted from the list StartIntegralTableRuns
    // emptied.
    for (TTableColumn& c : window->Columns) c.RunValues.push_back(c.Values);
}

void InstallIntegralTableSetup() {
    CompileHooks.SetupIntegralTable = SetupIntegralTable;
    IntegralTableChanged = ShowIntegralTableRows;
    // The table belongs to the model's integrals: a new model, loaded or not, has none.
    ListenToModelEvent(ModelEvent::NewModel, [](const TModelEventArgs&) { FreeTableForm(IntegralTableKind); });
}

}  // namespace qel
