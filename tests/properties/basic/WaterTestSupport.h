// Calls a water or steam property object as a compiled property call does: the input
// kinds on the object, the values in the user's units.
#pragma once
#include <cmath>
#include <string>
#include <gtest/gtest.h>
#include "properties/basic/PropertyCaches.h"
#include "properties/basic/water/WaterFluid.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/functions/FluidObject.h"
#include "core/settings/Settings.h"
#include "support/QelTest.h"

namespace qel::test {

using TOperation = Extended (TFluidObject::*)(const TPropertyInputs&);

inline Extended CallProperty(TFluidObject& object, TOperation op, TPropertyIndicator kind1, Extended value1,
                             TPropertyIndicator kind2, Extended value2) {
    object.NumInputs = 2;
    object.InputKinds = {kind1, kind2, 0};
    return (object.*op)({value1, value2, 0});
}

inline Extended CallProperty(TFluidObject& object, TOperation op, TPropertyIndicator kind, Extended value) {
    object.NumInputs = 1;
    object.InputKinds = {kind, 0, 0};
    return (object.*op)({value, 0, 0});
}

// The operation that answers for a property kind (T .. x).
inline TOperation OperationOf(TPropertyIndicator kind) {
    switch (kind) {
        case piTemperature: return &TFluidObject::Temperature;
        case piPressure: return &TFluidObject::Pressure;
        case piEnthalpy: return &TFluidObject::Enthalpy;
        case piIntEnergy: return &TFluidObject::IntEnergy;
        case piEntropy: return &TFluidObject::Entropy;
        case piVolume: return &TFluidObject::Volume;
        default: return &TFluidObject::Quality;
    }
}

// English units: F, psia, Btu/lb; SI: C or K, kPa, kJ/kg.
inline void UseUnits(bool english, bool absolute, bool molar = false) {
    UnitSettings.UnitSystem = english ? 1 : 0;
    UnitSettings.AbsoluteTemperature = absolute ? 1 : 0;
    UnitSettings.PressureUnit = 0;
    UnitSettings.MolarBasis = molar ? 1 : 0;
    ConvertPropertyUnits = 1;
}

// One call with two inputs and the message it must give.
struct TMessageCase {
    TOperation Op;
    TPropertyIndicator Kind1;
    Extended Value1;
    TPropertyIndicator Kind2;
    Extended Value2;
    int32_t Message;
};

// A state given by two inputs, from which every other pair must find it again.
struct TRoundTripReference {
    const char* Name;
    TPropertyIndicator Kind1;
    Extended Value1;
    TPropertyIndicator Kind2;
    Extended Value2;
};

// Every pair of two independent inputs, smaller kind first.
inline constexpr TPropertyIndicator RoundTripPairs[][2] = {
    {piTemperature, piPressure}, {piTemperature, piEnthalpy}, {piTemperature, piIntEnergy},
    {piTemperature, piEntropy},  {piTemperature, piVolume},   {piTemperature, piQuality},
    {piPressure, piEnthalpy},    {piPressure, piIntEnergy},   {piPressure, piEntropy},
    {piPressure, piVolume},      {piPressure, piQuality},     {piEnthalpy, piEntropy},
    {piIntEnergy, piEntropy},    {piEnthalpy, piVolume},      {piIntEnergy, piVolume},
    {piEntropy, piVolume},       {piEnthalpy, piQuality},     {piIntEnergy, piQuality},
    {piEntropy, piQuality},      {piVolume, piQuality}};

// Solves the reference, then asks for T, P, h, s and v from every pair of its values
// that skip(pair, wanted) lets through (pairs with x only for wet states, T with P
// not for them) and expects the reference's values within relative tol.
template <class Skip>
void ExpectRoundTrips(TFluidObject& object, const TRoundTripReference& ref, Extended tol, Skip skip) {
    CallProperty(object, &TFluidObject::Enthalpy, ref.Kind1, ref.Value1, ref.Kind2, ref.Value2);
    ASSERT_EQ(ErrorCode, 0) << ref.Name;
    Extended state[8];
    for (TPropertyIndicator k = piTemperature; k <= piQuality; ++k) state[k] = SteamStateCache[k];
    const bool wet = state[piQuality] >= 0 && state[piQuality] <= 1;
    for (const auto& pair : RoundTripPairs) {
        if (!wet && pair[1] == piQuality) continue;
        if (wet && pair[0] == piTemperature && pair[1] == piPressure) continue;
        for (TPropertyIndicator wanted : {piTemperature, piPressure, piEnthalpy, piEntropy, piVolume}) {
            if (wanted == pair[0] || wanted == pair[1] || skip(pair, wanted)) continue;
            ErrorCode = 0;
            // Nothing may come from the cache of an earlier call.
            SteamStateCache[WaterCacheValidity] = 0;
            const Extended found =
                CallProperty(object, OperationOf(wanted), pair[0], state[pair[0]], pair[1], state[pair[1]]);
            SCOPED_TRACE(std::string(ref.Name) + " pair " + std::to_string(pair[0]) + "," + std::to_string(pair[1]) +
                         " wanted " + std::to_string(wanted));
            EXPECT_EQ(ErrorCode, 0);
            EXPECT_NEAR(found, state[wanted], tol * std::fabs(state[wanted]) + tol / 10);
        }
    }
}

}  // namespace qel::test
