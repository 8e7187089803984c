// Derivatives of a property along the temperature by differences that stay within the
// phase of the state: a step that reaches another phase (another quality) would
// difference across the saturation line.
#pragma once
#include <functional>
#include "core/base/Types.h"

namespace qel {

// The property at one temperature, with the quality and density of its state; ok is
// false when the state could not be computed.
struct TPointAlongT {
    Extended value = 0, quality = 0, density = 0;
    bool ok = true;
};
using TPropertyAlongT = std::function<TPointAlongT(Extended t)>;

// d value / dT at t0, where the state is p0: backward over one step when the state a
// step below has the quality of p0, else forward. False when a state fails.
bool OneSidedDerivative(const TPropertyAlongT& at, Extended t0, const TPointAlongT& p0, Extended step,
                        Extended& derivative);

// d value / dT at t0 over t0 - step .. t0 + step when both ends have one quality; else
// one-sided beyond the end whose density is nearer rho, the state's own.
void CentralDerivative(const TPropertyAlongT& at, Extended t0, Extended rho, Extended step, Extended& derivative);

}  // namespace qel
