// A Parametric table for tests, made as the table dialog makes one: its columns are
// variables of the main program, compiled beforehand, and its cells start blank.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "tables/TableForm.h"

namespace qel::test {

// The table of runs rows whose columns are the named variables, in order; it is the
// open Parametric table until it is destroyed. nullptr when a name is no variable.
inline std::unique_ptr<TTableForm> MakeParametricTable(const std::vector<std::string>& columns, int32_t runs) {
    ParametricColumnVars.clear();
    for (const std::string& name : columns) ParametricColumnVars.push_back(static_cast<int16_t>(FindVariable(name)));
    TableRows[ParametricTableKind] = runs;
    TableCols[ParametricTableKind] = static_cast<int32_t>(columns.size());
    return TTableForm::Create(ParametricTableKind);
}

}  // namespace qel::test
