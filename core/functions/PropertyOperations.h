// The operation of a property object that a property-function opcode selects, shared
// by the compiler's trial call and the evaluator.
#pragma once
#include <cstdint>
#include "core/functions/FluidObject.h"

namespace qel {

// Calls the operation of opcode (209..223; for 216 and 217 subCode picks the member)
// on the object. Density (223) is the reciprocal of the volume. called is false for a
// code or sub-code without an operation (nothing is computed then).
Extended CallPropertyOperation(TFluidObject& object, int32_t opcode, int32_t subCode, const TPropertyInputs& inputs,
                               bool& called);

}  // namespace qel
