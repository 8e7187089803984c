/*
 * Holds one pointer to the installed table, never freeing it, and hands it out only while that
 * table says it exists.
 */
#include "solver/ParametricTable.h"

#include "core/base/ProgramHooks.h"

namespace qel {

namespace {
ParametricTableAccess* installedTable = nullptr;

// The comma expression makes the registration run while this constant is initialised.
const bool tableSlotRegistered = (RegisterPlainHookSlot("ParametricTable", installedTable), true);
}  // namespace

ParametricTableAccess* ParametricTable() { return installedTable && installedTable->Exists() ? installedTable : nullptr; }

void InstallParametricTable(ParametricTableAccess* table) { installedTable = table; }

int32_t CountTableInputs(int32_t run) {
    const ParametricTableAccess* table = ParametricTable();
    // Runs outside 1..Runs() give 0 before any cell is asked for.
    if (!table || run < 1 || run > table->Runs()) return 0;
    int32_t count = 0;
    for (int32_t col = 1; col <= table->Columns(); ++col)
        if (table->Entered(run, col)) ++count;
    return count;
}

}  // namespace qel
