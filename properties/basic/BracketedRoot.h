// The zero of a residual between two points where it has opposite signs: the
// inverse property relations fall back on it where a secant from a start value can
// run astray (a fit that turns, a state near the critical point).
#pragma once
#include <functional>
#include "core/base/Types.h"

namespace qel {

// Regula falsi with the Illinois halving, bisecting whenever the false position
// lands near an end, so the bracket [a, b] (either order) always holds the zero. Stops
// when |residual| < tolerance, when the bracket has shrunk to the last digits of
// the point, or on ErrorCode > 0; returns the point of smallest |residual| met.
Extended RefineBracket(const std::function<Extended(Extended)>& residual, Extended a, Extended fa, Extended b,
                       Extended fb, Extended tolerance);

}  // namespace qel
