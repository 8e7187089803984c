/*
 * Connects the compiler's directive hooks and the solver's dispatch hooks to the table forms, so
 * that those parts can open, save, rebuild and free tables through function pointers. The handlers
 * look up the form when they are called, so installation does not need an open table.
 */
#include "tables/TableHooks.h"

#include <memory>
#include <string>
#include "core/compiler/Directives.h"
#include "solver/SolveDispatcher.h"
#include "tables/ArraysTable.h"
#include "tables/IntegralTableSetup.h"
#include "tables/LookupTableFiles.h"
#include "tables/OpenTables.h"
#include "tables/ParametricTableAdapter.h"
#include "tables/TableForm.h"
#include "tables/TableModelEvents.h"

namespace qel {

void InstallTableHooks() {
    DirectiveWindowHooks.LookupWindowFile = [](std::string& fileName) {
        const TTableForm* table = TableFormOf(LookupTableKind);
        // Without a Lookup form the caller's fileName is left untouched and false is returned.
        if (!table) return false;
        fileName = table->LookupFile;
        return true;
    };
    DirectiveWindowHooks.CloseLookupWindow = [] { FreeTableForm(LookupTableKind); };
    // The table stands in for the window until the grid shows it.
    DirectiveWindowHooks.OpenLookupFile = [](const std::string& path) { KeepTableForm(OpenLookupTable(path)); };
    DirectiveWindowHooks.FreeArraysWindow = [] { FreeTableForm(ArraysTableKind); };
    // Both conditions are read at each call, since the flag and the form can change between
    // solves.
    SolveDispatchHooks.LookupSavePending = [] { return SaveLookupAfterSolve != 0 && TableFormOf(LookupTableKind) != nullptr; };
    SolveDispatchHooks.SaveLookupTableFile = SaveLookupTableAfterSolve;
    SolveDispatchHooks.MakeArraysTable = MakeArraysTable;
    InstallParametricTableAdapter();
    InstallIntegralTableSetup();
    InstallTableEventListeners();
}

}  // namespace qel
