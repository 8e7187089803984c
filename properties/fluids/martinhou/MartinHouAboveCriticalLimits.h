// Where a Martin-Hou fluid answers above its critical pressure (see the kernel's
// MartinHouAboveCritical.h), and the message for the states between.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include "properties/fluids/kernel/martinhou/MartinHouSolve.h"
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
// fluid and the pressure with the temperatures between which it has no state there,
// from the liquid's end above Pc (ErrNearCriticalState) or within the equation's
// states (ErrNearCriticalEquation); the liquid's highest pressure at its temperature
// (ErrNearCriticalLiquid); both states of the inputs (ErrTwoStates); or the (T, P) of
// a root of the equation that is not its state there (ErrOtherEquationRoot). A band
// that reaches past the range's top is named up to the top.
TFault NearCriticalFault(martinhou::TMartinHouContext& k, bool blend, const std::string& fluid);

// Refuses cp, or cp/cv (property "IsentropicIndex"), of the state st (English units)
// where it does not hold next to the critical point (ErrNearCriticalSpecHeat, naming
// the temperatures of its isobar between which it is not computed), and cp/cv of a
// liquid (ErrLiquidIsentropicIndex).
std::optional<TFault> NearCriticalSpecHeatFault(martinhou::TMartinHouContext& k, bool blend,
                                                const std::string& property, const std::string& fluid,
                                                const martinhou::TMartinHouStateValues& st);

}  // namespace qel
