#include "properties/basic/PropertyCaches.h"
#include "core/model/ModelResets.h"
#include "properties/basic/gases/UserIdealGas.h"

namespace qel {

std::array<Extended, 11> SteamStateCache{};
void* SteamCoefficientTable = nullptr;
std::array<void*, IdealGasCacheSize> IdealGasRecordCache{};

void InstallPropertyCacheResets() {
    RegisterModelReset(ModelResetEvent::ProgramStart, [](int32_t) {
        SteamCoefficientTable = nullptr;
        IdealGasRecordCache.fill(nullptr);
        ForgetUserGasRecords();
    });
    // The user gases' records belong to the entries of the table they were read for.
    RegisterModelReset(ModelResetEvent::SubstanceTableBuilt, [](int32_t) { ForgetUserGasRecords(); });
    // A compile may change any input: no last state can be reused.
    RegisterModelReset(ModelResetEvent::CompiledCodeCleared, [](int32_t) {
        for (int k = 1; k <= 10; ++k) SteamStateCache[k] = BlankValue;
    });
    // A new model: the inputs of the last state fail every comparison; entries 7-9
    // (results, not inputs) may stay.
    RegisterModelReset(ModelResetEvent::NewModel, [](int32_t) {
        for (int k = 1; k <= 6; ++k) SteamStateCache[k] = FailureValue;
        SteamStateCache[10] = 0;
    });
    // A newly registered fluid takes a record number whose cache entry must be empty.
    RegisterModelReset(ModelResetEvent::SubstanceAdded,
                       [](int32_t index) {
                           if (index >= 1 && index <= IdealGasCacheSize) IdealGasRecordCache[index - 1] = nullptr;
                           ForgetUserGasRecord(index);
                       });
}

}  // namespace qel
