// Where a pair routine's own search does not converge next to the critical point, at
// or below Pc (R11 at 1.0003 Tc and 0.999 Pc from its h and v, R410A at 1.08 Tc from T
// and u, the routines' Newton steps lost on the equation's flat isotherms), the
// equation's vapour or supercritical state of the inputs is looked for along the
// isochore of the v given or the isotherm of the T given, on which the value given
// changes steadily: one state found is the answer, two are refused as two, none leaves
// the routine's failure as it was.
#pragma once
#include <cstdint>
#include "properties/fluids/kernel/martinhou/MartinHouSolve.h"

namespace qel::martinhou {

// After a pair routine (kind1 < kind2, English units) that ended in mhNotConverged, or
// given T above Tc found a state beyond the range's pressures: the pairs of T with h,
// u, s or v and of h, u or s with v, with the caller's limits set.
void MartinHouVapourFallback(TMartinHouContext& k, bool blend, int32_t kind1, Real value1, int32_t kind2, Real value2,
                             TMartinHouStateValues& st);

}  // namespace qel::martinhou
