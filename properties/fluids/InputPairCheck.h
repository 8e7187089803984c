// The checks every fluid model makes of a property call's inputs before it computes:
// exactly two inputs, of two different kinds, neither of them the property asked for.
#pragma once
#include <cstdint>

namespace qel {

// Sets ErrorCode (201, 202 or 203) and returns false when the inputs do not name a state.
bool CheckInputPair(int32_t numInputs, int32_t wanted, int32_t kind1, int32_t kind2);

}  // namespace qel
