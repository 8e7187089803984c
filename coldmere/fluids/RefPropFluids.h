// The fluids of the reference-fluid mode: 63 rows, each a refrigerant number, the outside
// library's fluid-file stems (".fld" is appended) with a composition as fractions of 1
// in the same order, and the catalogue texts.
#pragma once
#include <cstdint>
#include <vector>

namespace coldmere {

struct TRefPropFluid {
    const char* RNumber;
    std::vector<const char*> Files;
    std::vector<double> Composition;
    const char* Formula;  // empty where the row has none
    const char* ChemicalName;
    uint8_t Category;
};

inline constexpr int32_t RefPropFluidCount = 63;

// Row 1 to RefPropFluidCount.
const TRefPropFluid& RefPropFluidRow(int32_t row);

}  // namespace coldmere
