// State kept by the Martin-Hou refrigerant models between calls: the coefficient
// records by data set, the current fluid and the one-state cache.
#pragma once
#include <array>
#include <cstdint>
#include "core/base/Types.h"
#include "properties/fluids/kernel/martinhou/MartinHouCoefficientSets.h"
#include "properties/fluids/kernel/martinhou/MartinHouContext.h"

namespace qel {

using martinhou::TMartinHouCoefficients;

// Last computed state in the user's units, entries 1..10 (0 unused): T, P, h, u, s,
// v, x, the saturation pressure of a transport request, two always blank.
extern std::array<Extended, 11> MartinHouState;
// The data set whose state MartinHouState holds; 0 = none, -99 after a transport request.
extern int32_t LastStateDataSet;

// Coefficient records by data set, slots 1..140 (slot 0 unused): built-in sets 1 to
// 23, user fluids by substance index. The cache owns the records.
inline constexpr int MartinHouCacheSize = 140;
extern std::array<TMartinHouCoefficients*, MartinHouCacheSize + 1> MartinHouCoefficientCache;

// The fluid the Martin-Hou routines work on: its data set and elements 0..65.
extern int32_t CurrentDataSet;
extern std::array<double, martinhou::MartinHouCurrentElements> CurrentCoefficients;
// The substance index of the object that selected the current fluid, which messages
// about its inputs name.
extern int32_t CurrentSubstance;

// The record of a built-in data set (1..23), built on first use and shared.
TMartinHouCoefficients* FillMartinHouCoefficients(int32_t dataSet);
// Frees the records of slots 1..lastSlot (the main window's end).
void FreeMartinHouCoefficients(int32_t lastSlot = MartinHouCacheSize);
// Every entry of MartinHouState blank, so that no stored state is served again.
void BlankMartinHouState();

// Registers the caches' resets with the model core. Called once when the program starts.
void InstallMartinHouCacheResets();

}  // namespace qel
