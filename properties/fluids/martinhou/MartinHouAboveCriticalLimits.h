// Where a Martin-Hou fluid answers above its critical pressure (see the kernel's
// MartinHouAboveCritical.h), and the message for the states between.
#pragma once
#include <cstdint>
#include "properties/fluids/kernel/martinhou/MartinHouContext.h"
#include "properties/fluids/martinhou/MartinHouRange.h"

namespace qel {

// The limits of a fluid (R, psia) with the range it answers in. The temperature from
// which its equation has a single root is found once per record and kept.
martinhou::TMartinHouAboveCriticalLimits MartinHouAboveCriticalLimitsOf(int32_t dataSet, const double* record,
                                                                        const TMartinHouRange& range);

// ErrNearCriticalState with the fluid, its critical pressure and the temperatures
// between which it has no state above that pressure.
void SetNearCriticalMessage(const martinhou::TMartinHouAboveCriticalLimits& limits, const double* record,
                            const std::string& fluid);

}  // namespace qel
