#include "properties/fluids/martinhou/MartinHouCaches.h"
#include "core/base/ModelEvents.h"

namespace qel {

std::array<Extended, 11> MartinHouState{};
int32_t LastStateDataSet = 0;
std::array<TMartinHouCoefficients*, MartinHouCacheSize + 1> MartinHouCoefficientCache{};
int32_t CurrentDataSet = 0;
std::array<double, martinhou::MartinHouCurrentElements> CurrentCoefficients{};
int32_t CurrentSubstance = 0;

TMartinHouCoefficients* FillMartinHouCoefficients(int32_t dataSet) {
    if (dataSet < 1 || dataSet > martinhou::MartinHouBuiltinSets) return nullptr;
    TMartinHouCoefficients*& slot = MartinHouCoefficientCache[dataSet];
    if (!slot) slot = new TMartinHouCoefficients(martinhou::BuiltinMartinHouRecord(dataSet));
    return slot;
}

void FreeMartinHouCoefficients(int32_t lastSlot) {
    for (int32_t i = 1; i <= lastSlot && i <= MartinHouCacheSize; ++i) {
        delete MartinHouCoefficientCache[i];
        MartinHouCoefficientCache[i] = nullptr;
    }
}

void BlankMartinHouState() {
    for (int k = 1; k <= 10; ++k) MartinHouState[k] = BlankValue;
}

void InstallMartinHouCacheResets() {
    ListenToModelEvent(ModelEvent::ProgramStart, [](const TModelEventArgs&) { FreeMartinHouCoefficients(); });
    // Also after OK of the Unit System dialog, which drops the compiled code: a state
    // cached in the old units is never served in the new ones.
    ListenToModelEvent(ModelEvent::CompiledCodeCleared, [](const TModelEventArgs&) { BlankMartinHouState(); });
    ListenToModelEvent(ModelEvent::NewModel, [](const TModelEventArgs&) {
        for (int k = 1; k <= 6; ++k) MartinHouState[k] = FailureValue;
    });
    // Data-set numbers may mean other fluids once the table is rebuilt.
    ListenToModelEvent(ModelEvent::SubstanceTableBuilt, [](const TModelEventArgs&) { LastStateDataSet = 0; });
    ListenToModelEvent(ModelEvent::SubstanceAdded, [](const TModelEventArgs& args) {
        const int32_t index = args.Argument;
        if (index < 1 || index > MartinHouCacheSize) return;
        // The new substance's file is read again on first use.
        delete MartinHouCoefficientCache[index];
        MartinHouCoefficientCache[index] = nullptr;
    });
}

}  // namespace qel
