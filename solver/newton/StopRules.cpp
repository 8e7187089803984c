#include "solver/newton/StopRules.h"
#include <cmath>
#include "core/settings/Settings.h"

namespace qel {

bool BlockNewtonConverged(Extended maxResidual, Extended maxChange, int32_t iteration) {
    return std::fabs(maxResidual) < StopCriteria.MaxRelResidual ||
           (maxChange < StopCriteria.MaxVarChange && iteration > 3);
}

bool SecantConverged(int32_t step, Extended change, int32_t halvings, Extended residual) {
    return step > 1 && ((std::fabs(change) < StopCriteria.MaxVarChange && halvings < 3) ||
                        std::fabs(residual) < StopCriteria.MaxRelResidual);
}

bool ResidualWithinTolerance(Extended residual) {
    // Written so that a NaN residual fails the check.
    return !(std::fabs(residual) > StopCriteria.MaxRelResidual);
}

}  // namespace qel
