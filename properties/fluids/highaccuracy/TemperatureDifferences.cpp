/*
 * Estimates a property's slope in temperature from nearby states, taking exactly equal quality as
 * the sign of a shared phase. A backward difference needs one new state, a forward or central one
 * two, and a central call whose ends disagree three.
 */
#include "properties/fluids/highaccuracy/TemperatureDifferences.h"

#include <cmath>

namespace qel {

bool OneSidedDerivative(const TPropertyAlongT& at, Extended t0, const TPointAlongT& p0, Extended step,
                        Extended& derivative) {
    const TPointAlongT below = at(t0 - step);
    if (!below.ok) return false;
    if (below.quality == p0.quality) {
        derivative = (p0.value - below.value) / step;
        return true;
    }
    const TPointAlongT above = at(t0 + step);
    if (!above.ok) return false;
    derivative = (above.value - p0.value) / step;
    return true;
}

void CentralDerivative(const TPropertyAlongT& at, Extended t0, Extended rho, Extended step, Extended& derivative) {
    const TPointAlongT above = at(t0 + step), below = at(t0 - step);
    if (above.quality == below.quality) {
        derivative = (above.value - below.value) / (2 * step);
    } else if (std::fabs(above.density - rho) <= std::fabs(below.density - rho)) {
        // Both points lie above t0, so no difference spans the phase change; the slope belongs to
        // the interval from t0 + step to t0 + 2 step.
        derivative = (at(t0 + 2 * step).value - above.value) / step;
    } else {
        derivative = (below.value - at(t0 - 2 * step).value) / step;
    }
}

}  // namespace qel
