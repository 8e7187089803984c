#include "shell/macros/MacroHost.h"

namespace qel {

void MacroHost::AdoptTable(std::unique_ptr<TTableForm> table) {
    if (!table) return;
    const auto kind = static_cast<std::size_t>(table->Kind());
    if (kind >= tables_.size()) return;
    // The older table goes first: its destructor leaves a newer table's registration alone.
    tables_[kind] = std::move(table);
}

}  // namespace qel
