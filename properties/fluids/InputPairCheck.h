// The checks every fluid model makes of a property call's inputs before it computes:
// exactly two inputs, of two different kinds, neither of them the property asked for,
// and values that can belong to a state.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include "core/base/Types.h"
#include "core/errors/Fault.h"

namespace qel {

// 201, 202 or 203 when the inputs do not name a state.
std::optional<TFault> InputPairFault(int32_t numInputs, int32_t wanted, int32_t kind1, int32_t kind2);

// 236 (the value, "NaN" or "Infinity", and the substance in the message) when an
// input is not a finite number, or a specific volume is not above zero: no state has
// them, and a range test lets not-a-number through every comparison.
std::optional<TFault> InputValuesFault(int32_t kind1, Extended value1, int32_t kind2, Extended value2,
                                       const std::string& substance);

}  // namespace qel
