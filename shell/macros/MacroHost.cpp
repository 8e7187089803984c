#include "shell/macros/MacroHost.h"

#include "tables/OpenTables.h"

namespace qel {

void MacroHost::AdoptTable(std::unique_ptr<TTableForm> table) {
    // Kept with the program's other open tables, so that it outlives the macro run
    // and gets its window on the desktop.
    KeepTableForm(std::move(table));
}

}  // namespace qel
