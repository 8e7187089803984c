// Message ids of the water and steam models (texts in the message table).
#pragma once
#include <cstdint>
#include "core/base/Types.h"

namespace qel {

inline constexpr int32_t ErrNeedsTAndP = 117;
inline constexpr int32_t ErrTemperatureOnly = 136;
inline constexpr int32_t ErrTemperatureRange = 137;
inline constexpr int32_t WarnHighPressure = 151;
inline constexpr int32_t ErrTwoInputs = 201;
inline constexpr int32_t ErrSameInputs = 202;
inline constexpr int32_t ErrInputIsWanted = 203;
inline constexpr int32_t ErrAtSaturation = 204;
inline constexpr int32_t ErrNoCorrelation = 205;
inline constexpr int32_t ErrBelowLiquid = 206;
inline constexpr int32_t ErrNegativePressure = 208;
inline constexpr int32_t ErrAboveCritical = 209;
inline constexpr int32_t ErrNoConvergence = 210;
inline constexpr int32_t ErrQualityRange = 211;
inline constexpr int32_t ErrEnthalpyAndEnergy = 212;
inline constexpr int32_t ErrInconsistentWithS = 213;
inline constexpr int32_t ErrTwoPhaseProperty = 214;

// Message 137: the allowed range as text and the temperature given, in kelvin.
void SetTemperatureRangeError(const char* range, Extended kelvin);

}  // namespace qel
