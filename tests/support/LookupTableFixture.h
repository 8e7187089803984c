// A Lookup table for tests whose every cell tells where it stands: columns named A,
// B, C ... and cell (row r, column c) holding 10 c + r, so that a moved, inserted or
// deleted row or column shows at once. It is the open Lookup table until freed.
#pragma once
#include <cstdint>
#include <string>
#include "core/model/TableWindows.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"

namespace qel::test {

inline TTableForm& KeepLabelledLookupTable(int32_t rows, int32_t cols) {
    TableRows[LookupTableKind] = rows;
    TableCols[LookupTableKind] = cols;
    TTableForm& t = *KeepTableForm(TTableForm::Create(LookupTableKind));
    for (int32_t c = 1; c <= cols; ++c) {
        t.FindColumn(c)->Name = std::string(1, static_cast<char>('A' + (c - 1) % 26));
        for (int32_t r = 1; r <= rows; ++r) t.SetmyCell(LookupTableKind, r, c, 10.0L * c + r, 1);
    }
    return t;
}

}  // namespace qel::test
