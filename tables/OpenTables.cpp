#include "tables/OpenTables.h"

#include <array>
#include "solver/integrals/Integrals.h"

namespace qel {

THook<void(TTableForm& table)> MakeTableView{"MakeTableView", [](TTableForm&) {}};

namespace {

// Never destroyed: tables are freed explicitly before the program ends, and a table's
// destructor must not run after the globals it clears are gone.
std::array<std::unique_ptr<TTableForm>, 5>& Kept() {
    static auto* tables = new std::array<std::unique_ptr<TTableForm>, 5>();
    return *tables;
}

}  // namespace

TTableForm* KeepTableForm(std::unique_ptr<TTableForm> form) {
    if (!form) return nullptr;
    const int32_t kind = form->Kind();
    if (kind < ParametricTableKind || kind > IntegralTableKind) return nullptr;
    auto& slot = Kept()[static_cast<std::size_t>(kind)];
    // The old table goes first, while the new one is not yet in TableForms.
    TTableForm* table = form.get();
    slot.reset();
    slot = std::move(form);
    TableForms[static_cast<std::size_t>(kind)] = table;
    if (MakeTableView) MakeTableView(*table);
    return table;
}

void FreeTableForm(int32_t kind) {
    if (kind < ParametricTableKind || kind > IntegralTableKind) return;
    Kept()[static_cast<std::size_t>(kind)].reset();
    if (kind == IntegralTableKind) IntegralTable = TIntegralTableData{};
}

bool FreeKeptTable(const TTableForm* table) {
    if (!table) return false;
    const int32_t kind = table->Kind();
    if (kind < ParametricTableKind || kind > IntegralTableKind || Kept()[static_cast<std::size_t>(kind)].get() != table)
        return false;
    FreeTableForm(kind);
    return true;
}

void FreeTableForms() {
    for (int32_t kind = ParametricTableKind; kind <= IntegralTableKind; ++kind) FreeTableForm(kind);
}

}  // namespace qel
