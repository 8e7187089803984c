// The built-in catalogue: 45 fluids by number, each row with its texts and the
// factory of its class. A row whose class has not been built yet has no factory
// and creates a pending fluid (fluids/PendingFluid.h) whose properties are all
// ErrorValue.
#pragma once
#include <cstdint>
#include <memory>
#include "coldmere/fluids/Refrigerant.h"

namespace coldmere {

using TRefrigerantFactory = std::unique_ptr<TRefrigerant> (*)();

// The factory of a fluid class, for a catalogue row: &MakeFluid<TRefrigR12>.
template <class TFluid>
std::unique_ptr<TRefrigerant> MakeFluid() {
    return std::make_unique<TFluid>();
}

struct TCatalogueRow {
    const char* RNumber;
    const char* Formula;
    const char* ChemicalName;
    uint8_t Category;
    TRefrigerantFactory Create;  // null while the row's class is pending
};

inline constexpr int32_t BuiltInFluidCount = 45;

// The row of a catalogue number, 1 to BuiltInFluidCount.
const TCatalogueRow& BuiltInRow(int32_t number);

// A new object of the row's class (or a pending fluid with the row's texts).
std::unique_ptr<TRefrigerant> CreateBuiltInFluid(int32_t number);

}  // namespace coldmere
