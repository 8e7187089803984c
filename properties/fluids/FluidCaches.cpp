/*
 * Holds the Martin-Hou models' state between calls and registers the event handlers that reset it,
 * each event clearing only its own part.
 */
#include "properties/fluids/FluidCaches.h"
#include "core/base/ModelEvents.h"

namespace qel {

std::array<Extended, 11> MartinHouStateCache{};
std::array<void*, MartinHouCacheSize> MartinHouRecordCache{};
int32_t MartinHouCachedDataSet = 0;

void InstallFluidCacheResets() {
    ListenToModelEvent(ModelEvent::ProgramStart, [](const TModelEventArgs&) { MartinHouRecordCache.fill(nullptr); });
    ListenToModelEvent(ModelEvent::CompiledCodeCleared, [](const TModelEventArgs&) {
        // Clears all ten used entries to blank, whereas a new model marks only 1 to 6 as failed
        // and leaves 7 to 10 as they were.
        for (int k = 1; k <= 10; ++k) MartinHouStateCache[k] = BlankValue;
    });
    ListenToModelEvent(ModelEvent::NewModel, [](const TModelEventArgs&) {
        for (int k = 1; k <= 6; ++k) MartinHouStateCache[k] = FailureValue;
    });
    // Data-set numbers may mean other fluids once the table is rebuilt.
    ListenToModelEvent(ModelEvent::SubstanceTableBuilt, [](const TModelEventArgs&) { MartinHouCachedDataSet = 0; });
    ListenToModelEvent(ModelEvent::SubstanceAdded, [](const TModelEventArgs& args) {
        const int32_t index = args.Argument;
        // Data set 140 clears slot 139; 0 or 141 is ignored, which keeps the write inside the
        // array.
        if (index >= 1 && index <= MartinHouCacheSize) MartinHouRecordCache[index - 1] = nullptr;
    });
}

}  // namespace qel
