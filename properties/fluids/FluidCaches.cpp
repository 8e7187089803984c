#include "properties/fluids/FluidCaches.h"
#include "core/model/ModelResets.h"

namespace qel {

std::array<Extended, 11> MartinHouStateCache{};
std::array<void*, MartinHouCacheSize> MartinHouRecordCache{};
int32_t MartinHouCachedDataSet = 0;

void InstallFluidCacheResets() {
    RegisterModelReset(ModelResetEvent::ProgramStart, [](int32_t) { MartinHouRecordCache.fill(nullptr); });
    RegisterModelReset(ModelResetEvent::CompiledCodeCleared, [](int32_t) {
        for (int k = 1; k <= 10; ++k) MartinHouStateCache[k] = BlankValue;
    });
    RegisterModelReset(ModelResetEvent::NewModel, [](int32_t) {
        for (int k = 1; k <= 6; ++k) MartinHouStateCache[k] = FailureValue;
    });
    // Data-set numbers may mean other fluids once the table is rebuilt.
    RegisterModelReset(ModelResetEvent::SubstanceTableBuilt, [](int32_t) { MartinHouCachedDataSet = 0; });
    RegisterModelReset(ModelResetEvent::SubstanceAdded,
                       [](int32_t index) { if (index >= 1 && index <= MartinHouCacheSize) MartinHouRecordCache[index - 1] = nullptr; });
}

}  // namespace qel
