#include "properties/fluids/kernel/martinhou/MartinHouVapourFallback.h"

#include <cmath>
#include <limits>
#include "properties/fluids/kernel/martinhou/MartinHouAboveCritical.h"
#include "properties/fluids/kernel/martinhou/MartinHouPairs.h"

namespace qel::martinhou {

namespace {

// The equation's state at (T, v), when it is a vapour or supercritical state at or
// below Pc: above Tc, or below the dew pressure of T.
bool VapourAt(TMartinHouContext& k, bool blend, Real T, Real v, TMartinHouStateValues& st) {
    if (!(T > 0) || !(v > 0)) return false;
    const Real P = MartinHouPressure(k, T, v);
    if (!(P > 0) || P > k.c(mhPc) * (1 + 1e-9L)) return false;
    if (T < k.Tc()) {
        const Real Pd = blend ? MartinHouDewPressure(k, T) : MartinHouSaturationPressure(k, T);
        if (k.Failed() || !(P < Pd) || MartinHouDPDV(k, T, v) >= 0) {
            k.ClearFailure();
            return false;
        }
    }
    MartinHouEquationStateTv(k, T, v, st);
    if (k.Failed()) {
        k.ClearFailure();
        return false;
    }
    return true;
}

// Along the isochore v the value of kind rises with T: its one root, below Tc (where
// the isochore leaves the vapour at the saturation line) and from Tc up to where the
// pressure reaches Pc (or twice the range's top) apart.
bool AlongIsochore(TMartinHouContext& k, bool blend, int32_t kind, Real value, Real v, TMartinHouStateValues& st) {
    TMartinHouStateValues trial;
    const auto miss = [&](Real T) -> Real {
        return VapourAt(k, blend, T, v, trial) ? MartinHouValueOfKind(trial, kind) - value : NoValue;
    };
    const Real Tc = k.Tc(), Pc = k.c(mhPc);
    Real top = 2 * std::max(k.AboveCritical.TMax, Tc);
    const Real atTc = MartinHouPressure(k, Tc, v) - Pc, atTop = MartinHouPressure(k, top, v) - Pc;
    if (atTc < 0 && atTop > 0)
        top = MartinHouBracketedRoot(Tc, top, atTc, atTop, [&](Real T) { return MartinHouPressure(k, T, v) - Pc; });
    Real T = 0;
    return (MartinHouRootOnGrid(k, Tc, top * (1 - 1e-12L), 64, miss, T) ||
            MartinHouRootOnGrid(k, 0.1L * Tc, Tc * (1 - 1e-9L), 64, miss, T)) &&
           VapourAt(k, blend, T, v, st);
}

// Along the isotherm T, from where the vapour's free volume is a tenth of the largest
// the equation takes (MartinHouTerms.h clamps beyond it) up to Pc: the states of the
// equation's largest root whose value of kind is value (at most two).
int AlongIsotherm(TMartinHouContext& k, bool blend, Real T, int32_t kind, Real value, TMartinHouStateValues found[2]) {
    TMartinHouStateValues trial;
    const auto stateAt = [&](Real lnP, TMartinHouStateValues& st) {
        const Real v = MartinHouLargestRootVolume(k, T, std::exp(lnP));
        if (k.Failed()) {
            k.ClearFailure();
            return false;
        }
        return VapourAt(k, blend, T, v, st);
    };
    const auto miss = [&](Real lnP) -> Real {
        return stateAt(lnP, trial) ? MartinHouValueOfKind(trial, kind) - value : NoValue;
    };
    constexpr int points = 97;
    const Real low = std::log(std::max(1e-6L * k.c(mhPc), 10 * k.c(mhGasConstant) * T / 1e5L));
    const Real high = std::log(k.c(mhPc));
    Real lnPs[points], roots[2];
    for (int i = 0; i < points; ++i) lnPs[i] = low + (high - low) * i / (points - 1);
    const int n = MartinHouRootsOnPoints(k, lnPs, points, 1e-9L * (std::fabs(value) + MartinHouSizeOfKind(k, kind)),
                                         miss, roots);
    int kept = 0;
    const Real tolerance = 1e-7L * (std::fabs(value) + MartinHouSizeOfKind(k, kind));
    for (int i = 0; i < n; ++i)
        if (stateAt(roots[i], found[kept]) && std::fabs(MartinHouValueOfKind(found[kept], kind) - value) <= tolerance)
            ++kept;
    return kept;
}

}  // namespace

void MartinHouVapourFallback(TMartinHouContext& k, bool blend, int32_t kind1, Real value1, int32_t kind2, Real value2,
                             TMartinHouStateValues& st) {
    const TMartinHouAboveCriticalLimits& lim = k.AboveCritical;
    const bool withT = kind1 == mhT && kind2 >= mhH && kind2 <= mhV;
    const bool withV = kind2 == mhV && kind1 >= mhH && kind1 <= mhS;
    if (!lim.Set() || (!withT && !withV)) return;
    // Above Tc a routine given T takes its start from the vapour-pressure correlation
    // carried past its end, and may settle beyond the range's pressures (R410A at 1.08 Tc
    // from T and s, 10 % below Pc, found one above 3 Pc).
    const bool lost = withT && value1 >= k.Tc() && !k.Failed() && !(st.P > 0 && st.P <= lim.PMax * (1 + 1e-9L));
    if (k.Status != mhNotConverged && !lost) return;
    k.Status = mhOk;
    if (withV) {
        TMartinHouStateValues found;
        if (AlongIsochore(k, blend, kind1, value1, value2, found)) {
            st = found;
            return;
        }
    } else {
        TMartinHouStateValues found[2];
        const int n = AlongIsotherm(k, blend, value1, kind2, value2, found);
        if (n == 2 && !MartinHouSameState(found[0], found[1])) return MartinHouRefuseTwoStates(k, found[0], found[1]);
        if (n >= 1) {
            st = found[0];
            return;
        }
    }
    if (k.Status != mhCancelled && !lost) k.Fail(mhNotConverged);
}

}  // namespace qel::martinhou
