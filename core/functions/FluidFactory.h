// Making and replacing property objects. The property models sit above the model
// core, so they install the builder that knows the type of every substance index;
// the compiler, the evaluator and the property-plot dialog reach it through here.
#pragma once
#include <cstdint>
#include <memory>
#include "core/functions/FluidObject.h"

namespace qel {

// Makes a new object of the type of substance index, or nullptr when that
// substance's model cannot be built. A constructor that fails (an unreadable user
// file) returns its object with ErrorCode set.
using TFluidObjectBuilder = std::unique_ptr<TFluidObject> (*)(int32_t index);
void InstallFluidObjectBuilder(TFluidObjectBuilder builder);

// The property object of substance index (0..MaxSubstanceIndex), with FluidIndex
// set to index and Next nil. A substance whose model cannot be built gives
// ErrorCode 29 with its name and object nullptr; a constructor's error (> 0) or
// warning (< 0, text in MessageText) is left in ErrorCode with the object made.
void CreateFluidObject(int32_t index, TFluidObject*& object);
std::unique_ptr<TFluidObject> MakeFluidObject(int32_t index);

// Replaces object, a call's object in the chain that begins at chain (its equation's
// property objects), by one of the substance
// named by StringPool entry nameIndex (compared ignoring case; DEFER is never a
// match). Unknown name or no model: ErrorCode 29 with the name in capitals. The old
// object not in the chain: ErrorCode 353. On any error (a failing constructor too)
// the old object stays in place, so the next evaluation tries again.
void ChangeFluidObject(int32_t nameIndex, TFluidObject*& chain, TFluidObject*& object);

}  // namespace qel
