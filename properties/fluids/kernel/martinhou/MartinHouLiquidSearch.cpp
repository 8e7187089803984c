#include "properties/fluids/kernel/martinhou/MartinHouLiquidSearch.h"

#include <cmath>
#include <limits>
#include "properties/fluids/kernel/martinhou/MartinHouCompressedLiquid.h"
#include "properties/fluids/kernel/martinhou/MartinHouPairs.h"

namespace qel::martinhou {

Real MartinHouLiquidSearchTop(const TMartinHouContext& k) {
    return k.AboveCritical.Set() ? k.AboveCritical.PMax * (1 + 1e-9L) : 10 * k.c(mhPc);
}

int MartinHouLiquidAtTemperature(TMartinHouContext& k, bool blend, Real T, int32_t kind, Real value, Real PTop,
                                 TMartinHouStateValues& st, TMartinHouStateValues& second) {
    const TMartinHouLiquidIsotherm isotherm(k, blend, T);
    if (k.Failed()) {
        k.ClearFailure();
        return 0;
    }
    const Real Ps = isotherm.Saturated().P;
    if (!(PTop > Ps)) return 0;
    TMartinHouStateValues trial;
    const auto miss = [&](Real P) {
        isotherm.StateAt(P, trial);
        return MartinHouValueOfKind(trial, kind) - value;
    };
    // The roots on a grid from Ps to PTop, a value met where the isotherm turns included
    // (h along a liquid isotherm has a minimum): geometric in the pressure above Ps near
    // it, even in P above, where a turn must fall between grid points.
    constexpr int geometricSteps = 40, evenSteps = 64, points = geometricSteps + evenSteps + 1;
    const Real span = PTop - Ps, first = std::min(span, 1e-6L * k.c(mhPc));
    Real pressures[points];
    pressures[0] = Ps;
    int n = 1;
    for (int i = 0; i < geometricSteps; ++i) {
        const Real P = Ps + first * std::pow(span / first, Real(i) / geometricSteps);
        if (P < Ps + span / evenSteps) pressures[n++] = P;
    }
    for (int i = 1; i <= evenSteps; ++i) pressures[n++] = Ps + span * i / evenSteps;
    const Real touch = 1e-9L * (std::fabs(value) + MartinHouSizeOfKind(k, kind));
    Real roots[2];
    const int found = MartinHouRootsOnPoints(k, pressures, n, touch, miss, roots);
    for (int i = 0; i < found; ++i) isotherm.StateAt(roots[i], i == 0 ? st : second);
    return found;
}

bool MartinHouLiquidAtPressure(TMartinHouContext& k, bool blend, Real P, int32_t kind, Real value, Real THigh,
                               TMartinHouStateValues& st) {
    TMartinHouStateValues trial;
    const auto miss = [&](Real T) -> Real {
        const TMartinHouLiquidIsotherm isotherm(k, blend, T);
        if (k.Failed()) {
            k.ClearFailure();
            return NoValue;
        }
        isotherm.StateAt(P, trial);
        return MartinHouValueOfKind(trial, kind) - value;
    };
    // The value rises with the temperature: a bracket from THigh down in steps of 0.05 Tc
    // (to 0.1 Tc at most, so that the range can name a temperature below its own).
    const Real floor = 0.1L * k.Tc(), step = 0.05L * k.Tc();
    Real hi = THigh, fHi = miss(hi);
    if (!std::isfinite(fHi) || fHi < 0) return false;
    Real lo = hi, fLo = fHi;
    // At most 18 steps from Tc to 0.1 Tc; the count bounds it whatever the constants.
    for (int n = 0; n < 20 && fLo > 0 && hi > floor; ++n) {
        lo = std::max(hi - step, floor);
        fLo = miss(lo);
        if (!std::isfinite(fLo)) return false;
        if (fLo > 0) hi = lo, fHi = fLo;
    }
    if (!(fLo <= 0)) return false;
    const Real T = fLo == 0 ? lo : MartinHouBracketedRoot(lo, hi, fLo, fHi, miss);
    if (!std::isfinite(T)) return false;
    const TMartinHouLiquidIsotherm isotherm(k, blend, T);
    if (k.Failed()) {
        k.ClearFailure();
        return false;
    }
    isotherm.StateAt(P, st);
    return true;
}

bool MartinHouLiquidOfValues(TMartinHouContext& k, bool blend, int32_t kind1, Real value1, int32_t kind2, Real value2,
                             Real T, Real P, TMartinHouStateValues& st) {
    const Real size1 = MartinHouSizeOfKind(k, kind1), size2 = MartinHouSizeOfKind(k, kind2), Tc = k.Tc();
    TMartinHouStateValues trial;
    // Scaled residuals at (T, P), from the isotherm of T; false where T has no liquid.
    const auto residuals = [&](const TMartinHouLiquidIsotherm& isotherm, Real Pt, Real& r1, Real& r2) {
        isotherm.StateAt(Pt, trial);
        r1 = (MartinHouValueOfKind(trial, kind1) - value1) / size1;
        r2 = (MartinHouValueOfKind(trial, kind2) - value2) / size2;
        return std::isfinite(r1) && std::isfinite(r2);
    };
    const auto inside = [&](Real Tt, Real Pt) { return Tt > 0.1L * Tc && Tt < Tc && Pt > 0; };
    if (!inside(T, P)) return false;
    bool converged = false;
    for (int n = 0; n < 50 && !converged; ++n) {
        k.Poll();
        const TMartinHouLiquidIsotherm here(k, blend, T);
        const Real dT = 1e-6L * T, dP = 1e-6L * P;
        const TMartinHouLiquidIsotherm warmer(k, blend, T + dT);
        if (k.Failed()) break;
        Real r1 = 0, r2 = 0, a1 = 0, a2 = 0, b1 = 0, b2 = 0;
        if (!residuals(here, P, r1, r2) || !residuals(warmer, P, a1, a2) || !residuals(here, P + dP, b1, b2)) break;
        const Real j11 = (a1 - r1) / dT, j21 = (a2 - r2) / dT, j12 = (b1 - r1) / dP, j22 = (b2 - r2) / dP;
        const Real det = j11 * j22 - j12 * j21;
        if (!std::isfinite(det) || det == 0) break;
        Real stepT = (r1 * j22 - r2 * j12) / det, stepP = (r2 * j11 - r1 * j21) / det;
        const Real before = r1 * r1 + r2 * r2;
        bool moved = false;
        for (int trial = 0; trial < 12; ++trial, stepT /= 2, stepP /= 2) {
            const Real T1 = T - stepT, P1 = P - stepP;
            if (!inside(T1, P1)) continue;
            const TMartinHouLiquidIsotherm there(k, blend, T1);
            if (k.Failed()) break;
            Real q1 = 0, q2 = 0;
            if (residuals(there, P1, q1, q2) && q1 * q1 + q2 * q2 < before) {
                converged = std::fabs(stepT) < 1e-10L * T && std::fabs(stepP) < 1e-10L * P;
                T = T1;
                P = P1;
                moved = true;
                break;
            }
        }
        if (!moved) converged = before < 1e-22L;
        if (!moved) break;
    }
    if (k.Failed() || !converged) {
        k.ClearFailure();
        return false;
    }
    const TMartinHouLiquidIsotherm isotherm(k, blend, T);
    if (k.Failed()) {
        k.ClearFailure();
        return false;
    }
    // A point below the saturation pressure lies on the isotherm's extension: no liquid.
    if (P < isotherm.Saturated().P * (1 - 1e-9L)) return false;
    isotherm.StateAt(P, st);
    return true;
}

}  // namespace qel::martinhou
