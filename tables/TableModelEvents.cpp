#include "tables/TableModelEvents.h"

#include <utility>
#include "core/base/ModelEvents.h"
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"

namespace qel {

namespace {

void TakeNewVariableName(const TModelEventArgs& args) {
    if (!args.Module || args.Module != MainModule) return;
    for (const int32_t kind : {ParametricTableKind, IntegralTableKind}) {
        TTableForm* table = TableFormOf(kind);
        if (!table) continue;
        bool renamed = false;
        for (TTableColumn& c : table->Columns) {
            if (c.VarIndex != args.Argument) continue;
            c.Name = args.NewName;
            renamed = true;
        }
        if (renamed) table->Repaint();
    }
}

void ShowNewVariableInfo(const TModelEventArgs& /*args*/) {
    if (TTableForm* table = TableFormOf(ParametricTableKind)) table->Repaint();
}

// Whatever changed the cells (an edit, a macro line, an equation assigning a Lookup
// cell, a Solve Table), the table's window shows them.
void RedrawChangedTable(const TModelEventArgs& args) {
    if (TTableForm* table = TableFormOf(args.Argument)) table->Repaint();
}

// The tables go before the variables their columns name; a document being read
// brings its own tables and closes these itself.
void FreeTablesOfTheOldModel(const TModelEventArgs& /*args*/) {
    if (!LoadingFile) FreeTableForms();
}

constexpr std::pair<ModelEvent, ModelEventListener> Listeners[] = {
    {ModelEvent::VariableRenamed, TakeNewVariableName},
    {ModelEvent::VariableInfoChanged, ShowNewVariableInfo},
    {ModelEvent::ModelResetting, FreeTablesOfTheOldModel},
    {ModelEvent::TableCellsChanged, RedrawChangedTable},
};

}  // namespace

void InstallTableEventListeners() {
    for (const auto& [event, listener] : Listeners) ListenToModelEvent(event, listener);
}

void RemoveTableEventListeners() {
    for (const auto& [event, listener] : Listeners) StopListeningToModelEvent(event, listener);
}

}  // namespace qel
