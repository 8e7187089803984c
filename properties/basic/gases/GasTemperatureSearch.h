// The temperature at which an ideal gas has a given enthalpy, internal energy or
// entropy. The fits of cp hold over a stated range and may turn negative far
// beyond it, where the same value is met a second time at a wrong temperature: the
// root is bracketed inside the range first, and sought outside it only as far as
// the fit keeps rising.
#pragma once
#include <functional>
#include "core/base/Types.h"

namespace qel {

// residual(T) falls as T rises wherever the fit is usable (h, u or s given minus
// its value at T). Finds its zero in [low, high], or beyond one end on the part
// where it keeps falling, down to low / 2 or up to 2 high. False when there is
// no such zero or an evaluation set an error (ErrorCode > 0); t is then the
// range end nearest to it.
bool FindGasTemperature(const std::function<Extended(Extended)>& residual, Extended low, Extended high,
                        Extended& t);

}  // namespace qel
