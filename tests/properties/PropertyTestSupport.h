// Calls of property objects as a compiled property call makes them: the inputs'
// kinds set on the object and the conversion flag on, in a chosen unit system.
#pragma once
#include <initializer_list>
#include <memory>
#include <utility>
#include "core/base/RunState.h"
#include "core/functions/FluidFactory.h"
#include "core/settings/Settings.h"

namespace qel::test {

using PropertyOperation = Extended (TFluidObject::*)(const TPropertyInputs&);

// SI with kelvin (absolute) or Celsius, mass or molar basis.
inline void UseSIUnits(bool kelvin, bool molar = false) {
    UnitSettings = TUnitSettings{};
    UnitSettings.AbsoluteTemperature = kelvin ? 1 : 0;
    UnitSettings.MolarBasis = molar ? 1 : 0;
}

// The operation op of object for inputs given as (kind, value) pairs in the order
// written; Checking cleared as the evaluator finds it after the compile.
inline Extended CallProperty(TFluidObject& object, PropertyOperation op,
                             std::initializer_list<std::pair<TPropertyIndicator, Extended>> inputs) {
    TPropertyInputs values{};
    object.NumInputs = static_cast<int32_t>(inputs.size());
    int k = 0;
    for (const auto& [kind, value] : inputs) {
        object.InputKinds[k] = kind;
        values[k++] = value;
    }
    object.Checking = 0;
    ConvertPropertyUnits = 1;
    return (object.*op)(values);
}

// The compiler's trial call: the kinds of the call with three inputs of 1.
inline void TrialCall(TFluidObject& object, PropertyOperation op, std::initializer_list<TPropertyIndicator> kinds) {
    object.NumInputs = static_cast<int32_t>(kinds.size());
    int k = 0;
    for (TPropertyIndicator kind : kinds) object.InputKinds[k++] = kind;
    object.Checking = 1;
    ConvertPropertyUnits = 1;
    (object.*op)(TPropertyInputs{1, 1, 1});
    object.Checking = 0;
}

}  // namespace qel::test
