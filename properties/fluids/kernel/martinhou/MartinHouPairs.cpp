/*
 * Turns two known values of a state into the whole state, in two stages. The kinds of the pair
 * first pick one state routine, which fills st or sets a failure status in the shared context k.
 * Four follow-up passes then run in a fixed order on the same k and st.
 */
#include "properties/fluids/kernel/martinhou/MartinHouPairs.h"

#include "properties/fluids/kernel/martinhou/MartinHouAboveCritical.h"
#include "properties/fluids/kernel/martinhou/MartinHouNearCritical.h"
#include "properties/fluids/kernel/martinhou/MartinHouVapourFallback.h"

namespace qel::martinhou {

void SolveMartinHouPair(TMartinHouContext& k, bool blend, int32_t kind1, Real value1, int32_t kind2, Real value2,
                        TMartinHouStateValues& st) {
    const bool isU = kind1 == mhU;
    // The pair becomes a two-digit key, the smaller kind first: P (2) with h (3) gives 23.
    // Swapped, they would give 32, which has no case and ends as mhNoCorrelation.
    switch (kind1 * 10 + kind2) {
    case 12: MartinHouStateTP(k, blend, value1, value2, st); break;
    case 13: MartinHouStateTh(k, blend, value1, value2, st); break;
    case 14: MartinHouStateTu(k, blend, value1, value2, st); break;
    case 15: MartinHouStateTs(k, blend, value1, value2, st); break;
    case 16: MartinHouStateTv(k, blend, value1, value2, st); break;
    case 17: MartinHouStateTx(k, blend, value1, value2, st); break;
    case 23: MartinHouStatePh(k, blend, value1, value2, st); break;
    case 24: MartinHouStatePu(k, blend, value1, value2, st); break;
    case 25: MartinHouStatePs(k, blend, value1, value2, st); break;
    case 26: MartinHouStatePv(k, blend, value1, value2, st); break;
    case 27: MartinHouStatePx(k, blend, value1, value2, st); break;
    case 34: k.Fail(mhNoCorrelation); break;
    case 35:
    // h and u share this routine; isU, true for 45 and false for 35, tells it which energy value1
    // is.
    case 45: MartinHouStateEs(k, blend, isU, value1, value2, st); break;
    case 36:
    case 46: MartinHouStateEv(k, blend, isU, value1, value2, st); break;
    case 37: MartinHouStateHx(k, blend, value1, value2, st); break;
    case 47: MartinHouStateUx(k, blend, value1, value2, st); break;
    case 56: MartinHouStateSv(k, blend, value1, value2, st); break;
    case 57: MartinHouStateSx(k, blend, value1, value2, st); break;
    case 67: MartinHouStateVx(k, blend, value1, value2, st); break;
    default: k.Fail(mhNoCorrelation); break;
    }
    // No status check comes before these passes, so they are also called after a failed solve,
    // when st may be only partly filled.
    MartinHouHoldAboveCritical(k, blend, kind1, value1, kind2, value2, st);
    MartinHouVapourFallback(k, blend, kind1, value1, kind2, value2, st);
    MartinHouHoldNearCritical(k, blend, st);
    MartinHouHoldAsTP(k, blend, kind1, value1, kind2, value2, st);
}

}  // namespace qel::martinhou
