// Where a Martin-Hou fluid answers above its critical pressure (see the kernel's
// MartinHouAboveCritical.h), and the message for the states between.
#pragma once
#include <cstdint>
#include "properties/fluids/kernel/martinhou/MartinHouContext.h"
#include "properties/fluids/martinhou/MartinHouRange.h"

namespace qel {

// The limits of a fluid (R, psia) with the range it answers in. The temperature from
// which its equation has a single root is found once per record and kept. Its
// compressed liquid ends at 0.95 Tc, or where a blend's saturated liquid ends below
// that; its equation holds up to the reduced density at which it was found within
// 3.5 % of the reference equation's volume, and its h within the stated figure
// (1.35 for a fluid without one).
martinhou::TMartinHouAboveCriticalLimits MartinHouAboveCriticalLimitsOf(int32_t dataSet, const double* record,
                                                                        const TMartinHouRange& range);

// The message of a refusal next to the critical point (mhNearCritical,
// mhNearCriticalLiquid, mhTwoStates), from what the context's refusal holds: the
// fluid and the pressure with the temperatures between which it has no state there
// (ErrNearCriticalState), the liquid's highest pressure at its temperature
// (ErrNearCriticalLiquid), or both states of the inputs (ErrTwoStates).
TFault NearCriticalFault(martinhou::TMartinHouContext& k, const std::string& fluid);

}  // namespace qel
