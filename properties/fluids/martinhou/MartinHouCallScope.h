// What the operations of the Martin-Hou property objects share around their inner
// calls: the input tests and the scope that puts the object and the shared state
// back as they were.
#pragma once
#include <array>
#include "core/functions/FluidObject.h"
#include "properties/fluids/martinhou/MartinHouCaches.h"

namespace qel::martinhou_object {

inline bool HasInput(const TFluidObject& object, TPropertyIndicator kind) {
    return object.InputKinds[0] == kind || object.InputKinds[1] == kind;
}

// Energy wanted by the derived operations: u, or h when u is an input.
inline int32_t EnergyWanted(const TFluidObject& object) { return HasInput(object, piIntEnergy) ? piEnthalpy : piIntEnergy; }

// Puts the object's inputs, its Checking flag and the shared state back as they were.
class TSavedCall {
public:
    explicit TSavedCall(TFluidObject& object)
        : object_(object), kinds_(object.InputKinds), numInputs_(object.NumInputs), checking_(object.Checking),
          state_(MartinHouState), lastSet_(LastStateDataSet) {}
    ~TSavedCall() {
        object_.InputKinds = kinds_;
        object_.NumInputs = numInputs_;
        object_.Checking = checking_;
        MartinHouState = state_;
        LastStateDataSet = lastSet_;
    }
    TSavedCall(const TSavedCall&) = delete;
    TSavedCall& operator=(const TSavedCall&) = delete;

private:
    TFluidObject& object_;
    std::array<TPropertyIndicator, 3> kinds_;
    int32_t numInputs_;
    uint8_t checking_;
    std::array<Extended, 11> state_;
    int32_t lastSet_;
};

}  // namespace qel::martinhou_object
