// State kept by the Martin-Hou refrigerant models between calls.
#pragma once
#include <array>
#include <cstdint>
#include "core/base/Types.h"

namespace qel {

// Last computed state of the Martin-Hou models (entries 1..10; 0 unused).
extern std::array<Extended, 11> MartinHouStateCache;
// Coefficient records by data set (entry n-1 for data set n), filled on first use.
inline constexpr int MartinHouCacheSize = 140;
extern std::array<void*, MartinHouCacheSize> MartinHouRecordCache;
// The data set whose saturation table the model holds; 0 = none.
extern int32_t MartinHouCachedDataSet;

// Registers the caches' resets with the model core. Called once when the program starts.
void InstallFluidCacheResets();

}  // namespace qel
