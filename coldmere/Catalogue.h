// The built-in catalogue: 45 fluids by number, each row with its texts and the
// factory of its class. A row whose class has not been built yet has no factory
// and creates a pending fluid (fluids/PendingFluid.h) whose properties are all
// ErrorValue.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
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

// The number of the row whose factory is `create`; 0 when none is.
int32_t CatalogueNumberOf(TRefrigerantFactory create);
// The catalogue number of a fluid class: CatalogueNumber<TRefrigR12>().
template <class TFluid>
int32_t CatalogueNumber() {
    return CatalogueNumberOf(&MakeFluid<TFluid>);
}

// The catalogue's spelling of a fluid's name given in any case ("Rc318": "RC318"), or
// the name as given when no row has it.
std::string CatalogueSpelling(const std::string& name);

// A new object of the row's class (or a pending fluid with the row's texts).
std::unique_ptr<TRefrigerant> CreateBuiltInFluid(int32_t number);

}  // namespace coldmere
