#include "properties/basic/PropertyCaches.h"

namespace qel {

std::array<Extended, 11> SteamStateCache{};
void* SteamCoefficientTable = nullptr;
std::array<void*, IdealGasCacheSize> IdealGasRecordCache{};

}  // namespace qel
