// Lookup tables for tests: one whose every cell tells where it stands, and one of
// squares and names that the table functions read.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "core/model/TableWindows.h"
#include "core/text/StringPool.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"

namespace qel::test {

// Columns named A, B, C ... and cell (row r, column c) holding 10 c + r, so that a
// moved, inserted or deleted row or column shows at once. It is the open Lookup table
// until freed.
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

// A Lookup table of six rows, not kept open: x = 0..5, y = x^2, z = 10, 20, ..., 60,
// and a column of substance names (Water, Air, R134a, Steam, Nitrogen, Argon).
inline std::unique_ptr<TTableForm> MakeSquaresLookupTable() {
    TableRows[LookupTableKind] = 6;
    TableCols[LookupTableKind] = 4;
    std::unique_ptr<TTableForm> lookup = TTableForm::Create(LookupTableKind);
    if (!lookup) return lookup;
    const char* names[] = {"x", "y", "z", "Fluid"};
    for (int c = 0; c < 4; ++c) lookup->Columns[static_cast<std::size_t>(c)].Name = names[c];
    lookup->Columns[3].Format.Kind = FormatString;
    const char* fluids[] = {"Water", "Air", "R134a", "Steam", "Nitrogen", "Argon"};
    for (int r = 1; r <= 6; ++r) {
        const Extended x = r - 1;
        lookup->SetmyCell(LookupTableKind, r, 1, x, 1);
        lookup->SetmyCell(LookupTableKind, r, 2, x * x, 1);
        lookup->SetmyCell(LookupTableKind, r, 3, 10 * r, 1);
        lookup->SetmyCell(LookupTableKind, r, 4, PoolString(fluids[r - 1]), 1);
    }
    return lookup;
}

}  // namespace qel::test
