// State kept by the water, steam and ideal-gas models between calls.
#pragma once
#include <array>
#include <vector>
#include "core/base/Types.h"

namespace qel {

// Last computed state of the Steam and Water models (entries 1..10; 0 unused).
extern std::array<Extended, 11> SteamStateCache;
// The Steam model's coefficient table; nullptr: not built yet.
extern void* SteamCoefficientTable;
// Ideal-gas coefficient records by record number (entry t-1 for record t), filled on first use.
inline constexpr int IdealGasCacheSize = 225;
extern std::array<void*, IdealGasCacheSize> IdealGasRecordCache;

// Registers the caches' resets with the model core (new model, compile, start-up,
// substance registration). Called once when the program starts.
void InstallPropertyCacheResets();

}  // namespace qel
