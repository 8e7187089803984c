// The property object of every substance index: the type of each built-in
// substance and of the user fluids registered from files.
#pragma once
#include <cstdint>
#include <memory>
#include "core/functions/FluidObject.h"

namespace qel {

// A new object of substance index's type (0..MaxSubstanceIndex), FluidIndex not yet
// set; nullptr when that substance's model is not part of this build or the index
// is out of range.
std::unique_ptr<TFluidObject> BuildFluidObject(int32_t index);

// Makes BuildFluidObject the builder behind CreateFluidObject and ChangeFluidObject.
void InstallFluidObjectFactory();

}  // namespace qel
