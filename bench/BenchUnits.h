#pragma once
// The unit system the property benchmarks call in: SI with K, kPa and kJ/kg.

#include "core/base/RunState.h"
#include "core/settings/Settings.h"

namespace qel {

inline void UseKelvinAndKilopascal() {
    UnitSettings.UnitSystem = 0;           // SI
    UnitSettings.AbsoluteTemperature = 1;  // K
    UnitSettings.PressureUnit = 0;         // kPa
    ConvertPropertyUnits = 1;
}

}  // namespace qel
