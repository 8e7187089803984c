/*
 * Keeps the state shared by the open tables in arrays indexed by kind 1..4, and finds a window by
 * kind or a column by name.
 */
#include "core/model/TableWindows.h"

#include "core/text/TextCase.h"

namespace qel {

std::array<TTableWindow*, 5> TableForms{};
std::array<int32_t, 5> TableRows{NoTableRows, NoTableRows, NoTableRows, NoTableRows, NoTableRows};
std::array<int32_t, 5> TableCols{};
std::vector<int16_t> ParametricColumnVars;
TNumberFormat DefaultColumnFormat{FormatAutomatic, 3};

TTableWindow* TableWindowOf(int32_t kind) {
    if (kind < ParametricTableKind || kind > IntegralTableKind) return nullptr;
    return TableForms[static_cast<std::size_t>(kind)];
}

int32_t FindTableColumnByName(TTableWindow& window, const std::string& name) {
    const std::string wanted = UpperCaseAscii(name);
    // The count comes from TableCols, so it must match the window. When two columns share a name,
    // the lowest number wins.
    const int32_t columns = TableCols[static_cast<std::size_t>(window.Kind())];
    for (int32_t c = 1; c <= columns; ++c) {
        if (UpperCaseAscii(window.ColumnName(c)) == wanted) return c;
    }
    return 0;
}

}  // namespace qel
