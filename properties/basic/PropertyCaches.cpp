#include "properties/basic/PropertyCaches.h"
#include "core/base/ModelEvents.h"
#include "properties/basic/gases/UserIdealGas.h"

namespace qel {

std::array<Extended, 11> SteamStateCache{};
void* SteamCoefficientTable = nullptr;
std::array<void*, IdealGasCacheSize> IdealGasRecordCache{};

void InstallPropertyCacheResets() {
    ListenToModelEvent(ModelEvent::ProgramStart, [](const TModelEventArgs&) {
        SteamCoefficientTable = nullptr;
        IdealGasRecordCache.fill(nullptr);
        ForgetUserGasRecords();
    });
    // The user gases' records belong to the entries of the table they were read for.
    ListenToModelEvent(ModelEvent::SubstanceTableBuilt, [](const TModelEventArgs&) { ForgetUserGasRecords(); });
    // A compile may change any input: no last state can be reused.
    ListenToModelEvent(ModelEvent::CompiledCodeCleared, [](const TModelEventArgs&) {
        for (int k = 1; k <= 10; ++k) SteamStateCache[k] = BlankValue;
    });
    // A new model: the inputs of the last state fail every comparison; entries 7-9
    // (results, not inputs) may stay.
    ListenToModelEvent(ModelEvent::NewModel, [](const TModelEventArgs&) {
        for (int k = 1; k <= 6; ++k) SteamStateCache[k] = FailureValue;
        SteamStateCache[10] = 0;
    });
    // A newly registered fluid takes a record number whose cache entry must be empty.
    ListenToModelEvent(ModelEvent::SubstanceAdded, [](const TModelEventArgs& args) {
        const int32_t index = args.Argument;
        if (index >= 1 && index <= IdealGasCacheSize) IdealGasRecordCache[index - 1] = nullptr;
        ForgetUserGasRecord(index);
    });
}

}  // namespace qel
