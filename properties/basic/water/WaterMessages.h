// The temperature-range message of the water and steam models, with the names of
// the message ids they give.
#pragma once
#include <cstdint>
#include "core/base/Types.h"
#include "core/errors/MessageIds.h"

namespace qel {

// ErrTemperatureRange: the allowed range as text and the temperature given, in kelvin.
void SetTemperatureRangeError(const char* range, Extended kelvin);

}  // namespace qel
