// States above the critical pressure. Below Tc the model's compressed liquid has the
// saturated liquid's volume of its temperature, which next to Tc is far from any state
// at such a pressure (R134a at 0.99 Tc and 2 Pc: 38 % too large a volume, 29 kJ/kg
// too high an enthalpy); above Tc the equation of state holds, but only where its
// isotherm passes the pressures above Pc once. The two meet nowhere: between them the
// model has no state, and a state asked for there is refused (mhNearCritical) rather
// than taken from either side with a jump of tens of kJ/kg at Tc.
#pragma once
#include "properties/fluids/kernel/martinhou/MartinHouSolve.h"

namespace qel::martinhou {

// The compressed liquid above Pc ends at this fraction of Tc.
inline constexpr Real LiquidAboveCriticalEndInTc = 0.95L;

// The lowest temperature (R) from which, up to TMax, every isotherm of the equation of
// state falls steadily from Pc to PMax, so that its one root there moves without a
// jump; a value above TMax where there is none (R410A's isotherms have a loop up to
// 1.5 Tc). Slow (a scan of the isotherms): callers keep it per fluid.
Real MartinHouSingleRootTemperature(TMartinHouContext& k, Real TMax, Real PMax);

// The largest root of the equation of state at (T, P), found by bracketing;
// mhNotConverged where the isotherm has none.
Real MartinHouLargestRootVolume(TMartinHouContext& k, Real T, Real P);

// The state at (T, P) with P above Pc, by the limits of the context: the compressed
// liquid below the liquid's end, the equation's root from the single-root temperature
// on, mhNearCritical between them.
void MartinHouStateAboveCritical(TMartinHouContext& k, bool blend, Real T, Real P, TMartinHouStateValues& st);

// After a pair routine: a single-phase state it found at or near the critical region
// must give back the inputs through the (T, P) state above; where it does not (or the
// routine found none) the states above Pc are searched for one that does. What stays
// without such a state inside the region ends with mhNearCritical. The inputs are the
// routine's, kind1 < kind2, in English units.
void MartinHouHoldAboveCritical(TMartinHouContext& k, bool blend, int32_t kind1, Real value1, int32_t kind2,
                                Real value2, TMartinHouStateValues& st);

}  // namespace qel::martinhou
