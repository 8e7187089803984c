#include "solver/newton/StopRules.h"
#include <cmath>

namespace qel {

bool BlockNewtonConverged(const TStopCriteria& stop, Extended maxResidual, Extended maxChange, int32_t iteration) {
    return std::fabs(maxResidual) < stop.MaxRelResidual || (maxChange < stop.MaxVarChange && iteration > 3);
}

bool SecantConverged(const TStopCriteria& stop, int32_t step, Extended change, int32_t halvings, Extended residual) {
    return step > 1 &&
           ((std::fabs(change) < stop.MaxVarChange && halvings < 3) || std::fabs(residual) < stop.MaxRelResidual);
}

bool ResidualWithinTolerance(const TStopCriteria& stop, Extended residual) {
    // Written so that a NaN residual fails the check.
    return !(std::fabs(residual) > stop.MaxRelResidual);
}

}  // namespace qel
