#include "properties/fluids/FluidCaches.h"

namespace qel {

std::array<Extended, 11> MartinHouStateCache{};
std::array<void*, MartinHouCacheSize> MartinHouRecordCache{};
int32_t MartinHouCachedDataSet = 0;

}  // namespace qel
