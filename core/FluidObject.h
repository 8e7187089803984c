// The base type of every property object: one per property-function call of a
// compiled equation.
#pragma once
#include <array>
#include <cstdint>
#include "core/Types.h"

namespace qel {

// The three input values handed to a property object.
using TPropertyInputs = std::array<Extended, 3>;

class TFluidObject {
public:
    virtual ~TFluidObject() = default;
    // Slot 0: releases what the object holds; the owner frees the object afterwards.
    virtual void Done() {}

    int32_t PropertyCode = 0;
    int32_t FluidIndex = 0;
    int32_t FluidNameIndex = 0;
    uint8_t Checking = 0;
    int32_t NumInputs = 0;
    std::array<int32_t, 3> InputKinds{};
    TFluidObject* Next = nullptr;
};

}  // namespace qel
