// Whether the rise of a liquid's viscosity and conductivity with pressure covers a
// compressed liquid (see kernel/transport/CompressedLiquidTransport.h), with the
// message that refuses one it does not cover.
#pragma once
#include <optional>
#include "core/base/Types.h"
#include "core/errors/Fault.h"
#include "properties/fluids/kernel/transport/CompressedLiquidTransport.h"

namespace qel {

// T in K, pressures in kPa: the state, its saturation pressure and the critical point.
// ErrCompressedLiquidRange naming the property, the limit and the pressure given,
// beyond what the rise covers; with capped (a refrigerant's conductivity) also beyond
// its cap (ErrCompressedConductivityRange where that is the lower limit).
// maxRise: how far above its saturation pressure, in Pc, the rise covers the fluid.
std::optional<TFault> CompressedLiquidTransportFault(const char* property, Extended T, Extended P, Extended Psat,
                                                     Extended Tc, Extended Pc, bool capped = false,
                                                     Extended maxRise = transport::CompressedLiquidMaxRise);

}  // namespace qel
