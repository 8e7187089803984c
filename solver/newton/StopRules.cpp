#include "solver/newton/StopRules.h"
#include <cmath>

namespace qel {

namespace {
// A Newton step up to this relative size leaves a root accurate well within the
// residual criterion (the error after a step goes with the step's square).
constexpr Extended kSmallNewtonStep = 1E-4L;
// A secant's next step is its error: up to this part of the value it leaves the root
// as accurate as the residual criterion does a well-scaled equation's.
constexpr Extended kSettledSecantStep = 1E-6L;
}  // namespace

bool BlockNewtonConverged(const TStopCriteria& stop, Extended maxResidual, Extended maxOwnChange,
                          const TNewtonStepOutcome& step, int32_t iteration) {
    const Extended residual = std::fabs(maxResidual);
    // After a larger step, the next one is about as much smaller as the residuals fell;
    // the point counts when that next step would be as small as the error a small step
    // leaves (a linear block falls to rounding at once).
    const Extended nextStep = step.RelativeSize * step.ResidualRatio;
    const bool residualSmall = residual < stop.MaxRelResidual &&
                               (step.RelativeSize <= kSmallNewtonStep || nextStep <= kSmallNewtonStep * kSmallNewtonStep);
    return residualSmall || (maxOwnChange < stop.MaxVarChange && iteration > 3);
}

bool SecantConverged(const TStopCriteria& stop, int32_t step, Extended relativeChange, int32_t halvings,
                     Extended residual, Extended nextChange) {
    return step > 1 && ((std::fabs(relativeChange) < stop.MaxVarChange && halvings < 3) ||
                        (std::fabs(residual) < stop.MaxRelResidual && nextChange <= kSettledSecantStep));
}

bool ResidualWithinTolerance(const TStopCriteria& stop, Extended residual) {
    // Written so that a NaN residual fails the check.
    return !(std::fabs(residual) > stop.MaxRelResidual);
}

}  // namespace qel
