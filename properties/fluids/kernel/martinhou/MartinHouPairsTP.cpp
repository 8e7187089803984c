// The state routines of the pairs that hold the temperature or the pressure.
#include "properties/fluids/kernel/martinhou/MartinHouPairs.h"

#include "properties/fluids/kernel/martinhou/MartinHouAboveCritical.h"
#include "properties/fluids/kernel/martinhou/MartinHouCompressedLiquid.h"
#include "properties/fluids/kernel/martinhou/MartinHouLiquidSearch.h"

namespace qel::martinhou {

namespace {

// Where the caller's limits judge the state next to the critical point, the volume is
// the equation's own there too, not the scaled critical volume that stands in where
// the Newton runs give up.
void VapourAtTP(TMartinHouContext& k, Real T, Real P, TMartinHouStateValues& st) {
    st.T = T;
    st.P = P;
    st.v = k.AboveCritical.Set() ? MartinHouVolumeOnEquation(k, T, P) : MartinHouVolume(k, T, P);
    st.h = MartinHouEnthalpy(k, T, st.v, P);
    st.s = MartinHouEntropy(k, T, st.v);
    st.SetIntEnergy();
    st.x = QualitySuperheated;
}

// Enthalpy at (T, P) below the bubble line, the saturated liquid's above it.
Real EnthalpyAtTP(TMartinHouContext& k, Real T, Real P) {
    const Real Pb = MartinHouSaturationPressure(k, T);
    if (k.Failed()) return MartinHouFailed;
    if (P <= Pb) return MartinHouEnthalpy(k, T, MartinHouVolume(k, T, P), P);
    const TMartinHouSaturated sat = MartinHouSaturatedAt(k, T, Pb);
    return sat.hg - sat.hfg;
}

// The compressed liquid at (T, P), refused next to Tc too far above its saturation
// pressure.
void CompressedLiquidAt(TMartinHouContext& k, bool blend, Real T, Real P, TMartinHouStateValues& st) {
    MartinHouCompressedLiquid(k, blend, T, P, st);
    if (k.Failed()) return;
    const Real top = MartinHouLiquidTop(k, T, MartinHouSaturationPressure(k, T));
    if (P <= top) return;
    k.Refusal = {};
    k.Refusal.T = T;
    k.Refusal.P = top;
    k.Fail(mhNearCriticalLiquid);
}

// The compressed liquid at P below the saturated liquid's value of kind there: its
// temperature lies below the saturation temperature Tb of P.
void LiquidAtPressure(TMartinHouContext& k, bool blend, Real P, int32_t kind, Real value, Real Tb,
                      TMartinHouStateValues& st) {
    if (MartinHouLiquidAtPressure(k, blend, P, kind, value, std::min(Tb, k.Tc()), st) || k.Failed()) return;
    // A blend's liquid below its saturated end was looked for first (LiquidBelowSaturatedEnd):
    // the value lies above that liquid's, where the blend has no liquid or wet state.
    const Real end = k.AboveCritical.SaturatedEnd;
    if (end > 0 && Tb > end) {
        k.Refusal = {};
        k.Refusal.T = Tb;
        k.Refusal.P = P;
        return k.Fail(mhBeyondSaturatedEnd);
    }
    k.Fail(mhNotConverged);
}

// At a pressure whose bubble temperature Tb lies beyond a blend's saturated end (R407C
// from 340 K), the compressed liquid below that end whose value of kind is value: its
// saturated and two-phase states there are no states of the fluid, and the latent heat
// carried past its fit made R407C's liquid at 338.9 K and 3843 kPa look two-phase at
// 349 K. True when found.
bool LiquidBelowSaturatedEnd(TMartinHouContext& k, bool blend, Real P, int32_t kind, Real value, Real Tb,
                             TMartinHouStateValues& st) {
    const Real end = k.AboveCritical.SaturatedEnd;
    if (!(end > 0) || !(Tb > end)) return false;
    return MartinHouLiquidAtPressure(k, blend, P, kind, value, end, st);
}

// A value below the saturated liquid's at T: the compressed liquid of T that has it,
// where there is one within the range's pressures (two of them: mhTwoStates); st keeps
// the saturated state the routine built (quality -100) where there is none.
void LiquidAtTemperature(TMartinHouContext& k, bool blend, Real T, int32_t kind, Real value, TMartinHouStateValues& st) {
    TMartinHouStateValues liquid, second;
    const int found = MartinHouLiquidAtTemperature(k, blend, T, kind, value, MartinHouLiquidSearchTop(k), liquid, second);
    if (found == 2 && !MartinHouSameState(liquid, second)) return MartinHouRefuseTwoStates(k, liquid, second);
    if (found >= 1) st = liquid;
}

// Where a blend's value of kind lies at T below Tc against its wet states.
enum class TBlendSide { Liquid, Wet, Vapour, Failed };

// The side of a blend's value of kind at T: below the bubble line's state, above the dew
// line's, or between them, where st is the wet state (T, x) with that value, its quality
// searched on the states (T, x) makes. Found from its quality's own state, the wet state
// of (T, h) is the one (T, x) gives back (the latent heat at the dew pressure alone put
// R407C's x = 0.37 at 320 K at 0.340).
TBlendSide BlendSideOfValue(TMartinHouContext& k, Real T, int32_t kind, Real value, TMartinHouStateValues& st) {
    TMartinHouStateValues bubble, dew;
    MartinHouStateTx(k, true, T, 0, bubble);
    if (!k.Failed()) MartinHouStateTx(k, true, T, 1, dew);
    if (k.Failed()) return TBlendSide::Failed;
    // h, u, s and v all rise with the quality.
    const Real fa = MartinHouValueOfKind(bubble, kind) - value, fb = MartinHouValueOfKind(dew, kind) - value;
    if (fa > 0) return TBlendSide::Liquid;
    if (fb < 0) return TBlendSide::Vapour;
    if (fa == 0 || fb == 0) {
        st = fa == 0 ? bubble : dew;
        return TBlendSide::Wet;
    }
    const Real x = MartinHouBracketedRoot(Real(0), Real(1), fa, fb, [&](Real q) {
        MartinHouStateTx(k, true, T, q, st);
        return k.Failed() ? std::numeric_limits<Real>::quiet_NaN() : MartinHouValueOfKind(st, kind) - value;
    });
    if (!std::isfinite(x)) return TBlendSide::Failed;
    MartinHouStateTx(k, true, T, x, st);
    return TBlendSide::Wet;
}

// A blend's value below its bubble line's at T: the compressed liquid that has it.
void BlendLiquidAtTemperature(TMartinHouContext& k, Real T, int32_t kind, Real value, TMartinHouStateValues& st) {
    MartinHouStateTx(k, true, T, 0, st);
    if (k.Failed()) return;
    st.x = QualityCompressed;
    LiquidAtTemperature(k, true, T, kind, value, st);
}

// A blend's wet or liquid state of a value at T below Tc; false for a vapour's value,
// which the caller finds.
bool BlendStateOfValue(TMartinHouContext& k, Real T, int32_t kind, Real value, TMartinHouStateValues& st) {
    switch (BlendSideOfValue(k, T, kind, value, st)) {
        case TBlendSide::Failed: return true;
        case TBlendSide::Wet: return true;
        case TBlendSide::Liquid: BlendLiquidAtTemperature(k, T, kind, value, st); return true;
        case TBlendSide::Vapour: return false;
    }
    return false;
}

// A blend's wet state of quality x at P, between its bubble and dew temperatures Tb and
// Td: the temperature whose state (T, x) lies at P (its two-phase pressure runs from P's
// dew pressure at Tb to its bubble pressure at Td), so that (P, x) gives back the state
// (T, x) made, not one a straight line between Tb and Td puts 0.09 K away (R407C at 260 K).
void BlendWetStateAtPressure(TMartinHouContext& k, Real P, Real x, Real Tb, Real Td, TMartinHouStateValues& st) {
    const auto f = [&](Real T) {
        const Real Px = MartinHouTwoPhasePressure(k, true, T, x);
        return k.Failed() ? std::numeric_limits<Real>::quiet_NaN() : Px - P;
    };
    const Real fb = f(Tb), fd = f(Td);
    Real T = Tb + x * (Td - Tb);
    if (fb == 0 || fd == 0) T = fb == 0 ? Tb : Td;
    else if (fb * fd < 0) T = MartinHouBracketedRoot(Tb, Td, fb, fd, f);
    if (k.Failed()) return;
    if (!std::isfinite(T)) return k.Fail(mhNotConverged);
    MartinHouStateTx(k, true, T, x, st);
    st.P = P;
}

// A blend's wet or liquid state of a value of kind at P below Pc (Tb, Td its bubble and
// dew temperatures), the wet one searched on the qualities of the states (P, x) makes;
// false for a vapour's value, and where P's bubble temperature lies beyond the blend's
// saturated end (no wet states there), which the caller finds.
bool BlendStateOfValueAtPressure(TMartinHouContext& k, Real P, int32_t kind, Real value, Real Tb, Real Td,
                                 TMartinHouStateValues& st) {
    const Real end = k.AboveCritical.SaturatedEnd;
    if (!(Td > Tb) || (end > 0 && Tb > end)) return false;
    TMartinHouStateValues bubble, dew;
    BlendWetStateAtPressure(k, P, 0, Tb, Td, bubble);
    if (!k.Failed()) BlendWetStateAtPressure(k, P, 1, Tb, Td, dew);
    if (k.Failed()) return true;
    // h, u, s and v all rise with the quality.
    const Real fa = MartinHouValueOfKind(bubble, kind) - value, fb = MartinHouValueOfKind(dew, kind) - value;
    if (fa > 0) {
        LiquidAtPressure(k, true, P, kind, value, Tb, st);
        return true;
    }
    if (fb < 0) return false;
    if (fa == 0 || fb == 0) {
        st = fa == 0 ? bubble : dew;
        return true;
    }
    const Real x = MartinHouBracketedRoot(Real(0), Real(1), fa, fb, [&](Real q) {
        BlendWetStateAtPressure(k, P, q, Tb, Td, st);
        return k.Failed() ? std::numeric_limits<Real>::quiet_NaN() : MartinHouValueOfKind(st, kind) - value;
    });
    if (std::isfinite(x)) BlendWetStateAtPressure(k, P, x, Tb, Td, st);
    else if (!k.Failed()) k.Fail(mhNotConverged);
    return true;
}

// Searches T at fixed P with residual(T) from start and, when the state found lies
// where the fluid's volume falls as it warms at this pressure (a vapour fit carried
// into the dense supercritical region, R410A near 634 R at 900 psia), once more from
// 1.2 Tc; a second such state is refused as not converged.
template <class Residual>
Real SearchVapourTemperature(TMartinHouContext& k, Real P, Real start, Residual residual) {
    const auto shrinksWhenWarmed = [&](Real T) {
        const Real v = MartinHouVolumeOnEquation(k, T, P), warmer = MartinHouVolumeOnEquation(k, T * (1 + 1e-4L), P);
        return T > k.Tc() && warmer < v;
    };
    Real T = start;
    MartinHouSolve(k, T, residual);
    if (k.Failed() || !shrinksWhenWarmed(T)) return T;
    T = 1.2L * k.Tc();
    MartinHouSolve(k, T, residual);
    if (!k.Failed() && shrinksWhenWarmed(T)) k.Fail(mhNotConverged);
    return T;
}

}  // namespace

void MartinHouEquationStateTv(TMartinHouContext& k, Real T, Real v, TMartinHouStateValues& st) {
    st.T = T;
    st.v = v;
    st.P = MartinHouPressure(k, T, v);
    st.h = MartinHouEnthalpy(k, T, v, st.P);
    st.s = MartinHouEntropy(k, T, v);
    st.SetIntEnergy();
    st.x = QualitySuperheated;
}

bool MartinHouBlendWetOfValue(TMartinHouContext& k, Real T, int32_t kind, Real value, TMartinHouStateValues& st) {
    if (!(T > 0 && T < k.Tc())) return false;
    const bool wet = BlendSideOfValue(k, T, kind, value, st) == TBlendSide::Wet && !k.Failed();
    k.ClearFailure();
    return wet;
}

void MartinHouStateTx(TMartinHouContext& k, bool blend, Real T, Real x, TMartinHouStateValues& st) {
    if (x < 0 || x > 1) return k.Fail(mhQualityRange);
    if (T > k.Tc()) return k.Fail(mhAboveCritical);
    const Real Ps = MartinHouTwoPhasePressure(k, blend, T, x);
    if (k.Failed()) return;
    const TMartinHouSaturated sat = MartinHouSaturatedAt(k, T, Ps);
    st.T = T;
    st.P = Ps;
    st.x = x;
    st.v = sat.vf + x * (sat.vg - sat.vf);
    st.h = sat.hg - (1 - x) * sat.hfg;
    st.s = sat.sg - (1 - x) * sat.hfg / T;
    st.SetIntEnergy();
}

void MartinHouStateTP(TMartinHouContext& k, bool blend, Real T, Real P, TMartinHouStateValues& st) {
    if (k.AboveCritical.Set() && P > k.c(mhPc)) return MartinHouStateAboveCritical(k, blend, T, P, st);
    const Real Tc = k.Tc();
    if (!blend) {
        // On the critical isotherm the saturation pressure is Pc: below it the gas of its
        // neighbours, not a liquid of about the critical volume.
        bool aboveSaturation = P > k.c(mhPc);
        if (T < Tc) {
            const Real Ps = MartinHouSaturationPressure(k, T);
            if (k.Failed()) return;
            if (std::fabs(P - Ps) < 1e-7L) return k.Fail(mhAtSaturation);
            aboveSaturation = P > Ps;
        }
        if (aboveSaturation && T <= Tc) return CompressedLiquidAt(k, blend, T, P, st);
        return VapourAtTP(k, T, P, st);
    }
    const Real Pb = MartinHouSaturationPressure(k, T);
    const Real Pd = MartinHouDewPressure(k, T);
    if (k.Failed()) return;
    if (T <= Tc && P > Pb) return CompressedLiquidAt(k, blend, T, P, st);
    if (T <= Tc && Pd <= P && P <= Pb) {
        const Real x = Pb > Pd ? 1 - (P - Pd) / (Pb - Pd) : 0;
        MartinHouStateTx(k, blend, T, x, st);
        st.P = P;
        return;
    }
    VapourAtTP(k, T, P, st);
}

void MartinHouStateTv(TMartinHouContext& k, bool blend, Real T, Real v, TMartinHouStateValues& st) {
    if (T > k.Tc()) return MartinHouEquationStateTv(k, T, v, st);
    if (blend && T < k.Tc() && BlendStateOfValue(k, T, mhV, v, st)) return;
    const Real Pb = MartinHouSaturationPressure(k, T);
    const Real Pd = blend ? MartinHouDewPressure(k, T) : Pb;
    if (k.Failed()) return;
    const Real vg = MartinHouVolume(k, T, Pd);
    if (v > vg) return MartinHouEquationStateTv(k, T, v, st);
    const Real vf = 1 / MartinHouLiquidDensity(k, T);
    Real x = (v - vf) / (vg - vf);
    st.x = x < 0 ? QualityCompressed : x;
    if (x < 0) x = 0;
    st.T = T;
    st.P = blend ? Pb + x * (Pd - Pb) : Pb;
    const Real hfg = MartinHouLatentHeat(k, st.P, vf, vg, T);
    st.h = MartinHouEnthalpy(k, T, vg, st.P) - (1 - x) * hfg;
    st.s = MartinHouEntropy(k, T, vg) - (1 - x) * hfg / T;
    st.v = v;
    st.SetIntEnergy();
    if (st.x == QualityCompressed) LiquidAtTemperature(k, blend, T, mhV, v, st);
}

// A blend's pressure at quality x between its bubble and dew pressures, and the
// saturated vapour's volume there. A liquid below the bubble line (x < 0) stays at
// the bubble pressure: above it the equation's volume is the liquid's, and the
// "vapour" entropy or enthalpy made from it is meaningless (R410A's saturated liquid
// at 0 F from (T, h) had s = 114.5 Btu/lbm-R).
static void BlendTwoPhase(TMartinHouContext& k, Real T, Real x, Real Pb, Real Pd, Real& P, Real& vg) {
    P = Pb + std::max(x, Real(0)) * (Pd - Pb);
    vg = MartinHouVolume(k, T, P);
}

void MartinHouStateTh(TMartinHouContext& k, bool blend, Real T, Real h, TMartinHouStateValues& st) {
    Real vStart = k.c(mhVc);
    const auto superheated = [&]() {
        st.x = QualitySuperheated;
        Real v = vStart;
        MartinHouSolve(k, v, [&](Real vt) {
            if (T <= 0) {
                k.Fail(mhNotConverged);
                return MartinHouFailed;
            }
            return MartinHouEnthalpy(k, T, vt, MartinHouPressure(k, T, vt)) - h;
        });
        if (k.Failed()) return;
        MartinHouEquationStateTv(k, T, v, st);
        st.h = h;
        st.SetIntEnergy();
    };
    if (T > k.Tc()) return superheated();
    if (blend && T < k.Tc() && BlendStateOfValue(k, T, mhH, h, st)) return;
    const Real Pb = MartinHouSaturationPressure(k, T);
    const Real Pd = blend ? MartinHouDewPressure(k, T) : Pb;
    if (k.Failed()) return;
    Real vg = MartinHouVolume(k, T, Pd);
    const Real hg = MartinHouEnthalpy(k, T, vg, Pd);
    // Below Tc the vapour lies beyond the saturated vapour; from vc the search can
    // settle on a root of the equation's liquid branch.
    vStart = vg;
    if (h > hg) return superheated();
    const Real vf = 1 / MartinHouLiquidDensity(k, T);
    const Real hfg = MartinHouLatentHeat(k, Pd, vf, vg, T);
    Real x = 1 - (hg - h) / hfg;
    st.P = Pd;
    if (blend) BlendTwoPhase(k, T, x, Pb, Pd, st.P, vg);
    const Real sg = MartinHouEntropy(k, T, vg);
    st.T = T;
    st.h = h;
    if (x < 0) {
        st.x = QualityCompressed;
        st.v = vf;
        st.s = sg - hfg / T;
    } else {
        st.x = x;
        st.v = vf + x * (vg - vf);
        st.s = sg - (1 - x) * hfg / T;
    }
    st.SetIntEnergy();
    if (x < 0) LiquidAtTemperature(k, blend, T, mhH, h, st);
}

void MartinHouStateTu(TMartinHouContext& k, bool blend, Real T, Real u, TMartinHouStateValues& st) {
    if (blend && T < k.Tc() && BlendStateOfValue(k, T, mhU, u, st)) return;
    const Real Pb = MartinHouSaturationPressure(k, T);
    if (k.Failed()) return;
    const Real Pd = blend ? MartinHouDewPressure(k, T) : Pb;
    if (k.Failed()) return;
    Real vg = MartinHouVolume(k, T, Pd);
    const Real hg = MartinHouEnthalpy(k, T, vg, Pd);
    const Real ug = hg - MartinHouPv * Pd * vg;
    st.T = T;
    st.u = u;
    if (u > ug) {
        // Starting at Pb itself, the first difference step lands in the liquid.
        Real P = 0.999L * Pb;
        MartinHouSolve(k, P, [&](Real Pt) {
            st.v = MartinHouVolume(k, T, Pt);
            st.h = MartinHouEnthalpy(k, T, st.v, Pt);
            if (k.Failed()) return MartinHouFailed;
            return u - (st.h - MartinHouPv * Pt * st.v);
        });
        if (k.Failed()) return;
        st.P = P;
        st.v = MartinHouVolume(k, T, P);
        st.SetEnthalpy();
        st.s = MartinHouEntropy(k, T, st.v);
        st.x = QualitySuperheated;
        return;
    }
    const Real vf = 1 / MartinHouLiquidDensity(k, T);
    const Real hfg = MartinHouLatentHeat(k, Pd, vf, vg, T);
    const Real ufg = hfg - MartinHouPv * Pd * (vg - vf);
    const Real x = 1 - (ug - u) / ufg;
    st.P = Pd;
    if (blend) BlendTwoPhase(k, T, x, Pb, Pd, st.P, vg);
    const Real sg = MartinHouEntropy(k, T, vg);
    if (x < 0) {
        st.x = QualityCompressed;
        st.v = vf;
        st.s = sg - hfg / T;
    } else {
        st.x = x;
        st.v = vg - (1 - x) * (vg - vf);
        st.s = sg - (1 - x) * hfg / T;
    }
    st.SetEnthalpy();
    if (x < 0) LiquidAtTemperature(k, blend, T, mhU, u, st);
}

void MartinHouStateTs(TMartinHouContext& k, bool blend, Real T, Real s, TMartinHouStateValues& st) {
    if (blend && T < k.Tc() && BlendStateOfValue(k, T, mhS, s, st)) return;
    const Real Pb = MartinHouSaturationPressure(k, T);
    const Real Pd = blend ? MartinHouDewPressure(k, T) : Pb;
    if (k.Failed()) return;
    Real vg = MartinHouVolume(k, T, Pd);
    const Real sg = MartinHouEntropy(k, T, vg);
    const Real vf = 1 / MartinHouLiquidDensity(k, T);
    st.T = T;
    st.s = s;
    if (s > sg) {
        const auto R = [&](Real v) { return MartinHouEntropy(k, T, v) - s; };
        Real v = 2 * vf;
        for (int i = 0; i < 16 && std::fabs(R(2 * v)) < std::fabs(R(v)); ++i) v *= 2;
        MartinHouSolve(k, v, R);
        if (k.Failed()) return;
        MartinHouEquationStateTv(k, T, v, st);
        st.s = s;
        return;
    }
    const Real hfg = MartinHouLatentHeat(k, Pd, vf, vg, T);
    const Real x = 1 - (sg - s) / (hfg / T);
    st.P = Pd;
    if (blend) BlendTwoPhase(k, T, x, Pb, Pd, st.P, vg);
    const Real hg = MartinHouEnthalpy(k, T, vg, st.P);
    if (x < 0) {
        st.x = QualityCompressed;
        st.v = vf;
        st.h = hg - hfg;
    } else {
        st.x = x;
        st.v = vg - (1 - x) * (vg - vf);
        st.h = hg - (1 - x) * hfg;
    }
    st.SetIntEnergy();
    if (x < 0) LiquidAtTemperature(k, blend, T, mhS, s, st);
}

void MartinHouStatePh(TMartinHouContext& k, bool blend, Real P, Real h, TMartinHouStateValues& st) {
    if (P < 0) return k.Fail(mhNegativePressure);
    if (MartinHouAboveCriticalPressure(k, P)) return MartinHouStateAboveCriticalAt(k, blend, P, mhH, h, st);
    Real Tb = 0, Td = 0;
    MartinHouSaturationTemperatures(k, blend, P, Tb, Td);
    if (k.Failed()) return;
    if (blend && P < k.c(mhPc) && BlendStateOfValueAtPressure(k, P, mhH, h, Tb, Td, st)) return;
    Real vg = MartinHouVolume(k, Td, P);
    const Real hg = MartinHouEnthalpy(k, Td, vg, P);
    if (k.Failed()) return;
    st.P = P;
    st.h = h;
    if (h > hg) {
        Real T = Td;
        MartinHouSolve(k, T, [&](Real Tt) { return EnthalpyAtTP(k, Tt, P) - h; });
        if (k.Failed()) return;
        st.T = T;
        st.v = MartinHouVolume(k, T, P);
        st.s = MartinHouEntropy(k, T, st.v);
        st.x = QualitySuperheated;
        st.SetIntEnergy();
        return;
    }
    if (LiquidBelowSaturatedEnd(k, blend, P, mhH, h, Tb, st)) return;
    const Real Tc = k.Tc();
    Real x = 0;
    if (!blend) {
        const Real T = Tb > Tc ? 0.99L * Tc : Tb;
        const Real Ps = MartinHouSaturationPressure(k, T);
        if (k.Failed()) return;
        const Real vf = 1 / MartinHouLiquidDensity(k, T);
        const Real hfg = MartinHouLatentHeat(k, Ps, vf, vg, T);
        x = 1 - (hg - h) / hfg;
        st.T = T;
        st.v = vf + x * (vg - vf);
        st.s = MartinHouEntropy(k, T, vg) - (1 - x) * hfg / T;
        if (x >= 0) {
            st.x = x;
            st.SetIntEnergy();
            return;
        }
        return LiquidAtPressure(k, blend, P, mhH, h, Tb, st);
    }
    x = 1;
    for (int pass = 0; pass < 3; ++pass) {
        if (x < 0) x = 0;
        Real T = Tb + x * (Td - Tb);
        if (T > Tc) T = 0.99L * Tc;
        vg = MartinHouVolume(k, T, P);
        if (k.Failed()) return;
        const Real vf = 1 / MartinHouLiquidDensity(k, T);
        const Real hfg = MartinHouLatentHeat(k, P, vf, vg, T);
        x = 1 - (hg - h) / hfg;
        st.T = T;
        st.v = vf + x * (vg - vf);
        st.s = MartinHouEntropy(k, T, vg) - (1 - x) * hfg / T;
    }
    if (x >= 0) {
        st.x = x;
        st.SetIntEnergy();
        return;
    }
    LiquidAtPressure(k, blend, P, mhH, h, Tb, st);
}

void MartinHouStatePu(TMartinHouContext& k, bool blend, Real P, Real u, TMartinHouStateValues& st) {
    if (MartinHouAboveCriticalPressure(k, P)) return MartinHouStateAboveCriticalAt(k, blend, P, mhU, u, st);
    const Real Pc = k.c(mhPc);
    Real Tb = k.Tc(), Td = k.Tc();
    TMartinHouStateValues liquid;
    if (P < Pc) {
        MartinHouSaturationTemperatures(k, blend, P, Tb, Td);
        if (k.Failed()) return;
        if (blend && BlendStateOfValueAtPressure(k, P, mhU, u, Tb, Td, st)) return;
        // u rises with T at P up to the saturated liquid's: below it the liquid.
        MartinHouStatePx(k, blend, P, 0, liquid);
        if (k.Failed()) return;
        if (LiquidBelowSaturatedEnd(k, blend, P, mhU, u, Tb, st)) return;
        if (u < liquid.u) return LiquidAtPressure(k, blend, P, mhU, u, Tb, st);
        // Between the saturation lines the quality follows from u as (P, h) takes it from h.
        TMartinHouStateValues dry;
        MartinHouStatePx(k, blend, P, 1, dry);
        if (k.Failed()) return;
        if (u <= dry.u) {
            const Real x = dry.u > liquid.u ? std::max(0.0L, (u - liquid.u) / (dry.u - liquid.u)) : 0;
            MartinHouStatePx(k, blend, P, x, st);
            if (k.Failed()) return;
            st.u = u;
            st.SetEnthalpy();
            return;
        }
    } else {
        MartinHouStateUx(k, blend, u, 0, liquid);
        if (k.Failed()) return;
        // A saturated liquid of u found above the critical temperature is no liquid: the
        // vapour-pressure correlation merely continues there.
        if (P > liquid.P && liquid.T <= k.Tc()) return LiquidAtPressure(k, blend, P, mhU, u, k.Tc(), st);
    }
    // The vapour and supercritical states of the search take their volumes on the
    // equation itself: the scaled critical volume that stands in next to the critical
    // point would make u jump and the search settle on a false temperature.
    const Real T = SearchVapourTemperature(k, P, Td + 1, [&](Real Tt) {
        st.v = MartinHouVolumeOnEquation(k, Tt, P);
        st.h = MartinHouEnthalpy(k, Tt, st.v, P);
        return st.h - MartinHouPv * P * st.v - u;
    });
    if (k.Failed()) return;
    st.T = T;
    st.P = P;
    st.v = MartinHouVolumeOnEquation(k, T, P);
    if (k.Failed()) return;
    st.u = u;
    st.SetEnthalpy();
    st.s = MartinHouEntropy(k, T, st.v);
    st.x = QualitySuperheated;
}

void MartinHouStatePs(TMartinHouContext& k, bool blend, Real P, Real s, TMartinHouStateValues& st) {
    if (P < 0) return k.Fail(mhNegativePressure);
    if (MartinHouAboveCriticalPressure(k, P)) return MartinHouStateAboveCriticalAt(k, blend, P, mhS, s, st);
    const Real Pc = k.c(mhPc), Tc = k.Tc();
    Real Tb = 0, Td = 0;
    MartinHouSaturationTemperatures(k, blend, P, Tb, Td);
    if (blend && !k.Failed() && P < Pc && BlendStateOfValueAtPressure(k, P, mhS, s, Tb, Td, st)) return;
    Real vg = MartinHouVolume(k, Td, P);
    const Real sg = MartinHouEntropy(k, Td, vg);
    st.P = P;
    st.s = s;
    if (s > sg || P > Pc) {
        k.Status = mhOk;
        const Real T = SearchVapourTemperature(k, P, Tc + 10, [&](Real Tt) {
            const Real Pb = MartinHouSaturationPressure(k, Tt);
            if (k.Failed()) return MartinHouFailed;
            if (Pb < P && P <= Pc) {
                const TMartinHouSaturated sat = MartinHouSaturatedAt(k, Tt, Pb);
                return sat.sg - sat.hfg / Tt - s;
            }
            return MartinHouEntropy(k, Tt, MartinHouVolumeOnEquation(k, Tt, P)) - s;
        });
        if (k.Failed()) return;
        st.T = T;
        st.v = MartinHouVolumeOnEquation(k, T, P);
        if (k.Failed()) return;
        st.h = MartinHouEnthalpy(k, T, st.v, P);
        st.x = QualitySuperheated;
        st.SetIntEnergy();
        return;
    }
    if (k.Failed()) return;
    if (LiquidBelowSaturatedEnd(k, blend, P, mhS, s, Tb, st)) return;
    const Real vf = 1 / MartinHouLiquidDensity(k, Tb);
    const Real hfg = MartinHouLatentHeat(k, P, vf, vg, Tb);
    const Real x = 1 - (sg - s) / (hfg / Tb);
    st.v = vf + x * (vg - vf);
    st.T = Tb + x * (Td - Tb);
    st.h = MartinHouEnthalpy(k, st.T, vg, P) - (1 - x) * hfg;
    if (x >= 0 && vf <= vg) {
        st.x = x;
        st.SetIntEnergy();
        return;
    }
    LiquidAtPressure(k, blend, P, mhS, s, Tb, st);
}

void MartinHouStatePv(TMartinHouContext& k, bool blend, Real P, Real v, TMartinHouStateValues& st) {
    if (MartinHouAboveCriticalPressure(k, P)) return MartinHouStateAboveCriticalAt(k, blend, P, mhV, v, st);
    const Real Pc = k.c(mhPc), Tc = k.Tc();
    const auto supercritical = [&]() {
        st.x = QualitySuperheated;
        st.P = P;
        st.v = v;
        Real T = Tc + 10, Fprev = 9999, dT = 0;
        int steps = 0;
        for (;;) {
            Real F = MartinHouPressure(k, T, v) - P;
            for (int back = 0; steps > 0 && back < 10 && std::fabs(F) > std::fabs(Fprev); ++back) {
                T -= dT / 1.7L;
                F = MartinHouPressure(k, T, v) - P;
            }
            ++steps;
            k.Poll();
            dT = -F / MartinHouDPDT(k, T, v);
            T += dT;
            Fprev = F;
            if (std::fabs(dT) < 1e-5L || steps > 50 || k.Failed()) break;
        }
        if (steps > 50) return k.Fail(mhNotConverged);
        if (k.Failed()) return;
        st.T = T;
        st.h = MartinHouEnthalpy(k, T, v, P);
        st.s = MartinHouEntropy(k, T, v);
        st.SetIntEnergy();
    };
    if (v > k.c(mhVc) && P > Pc) return supercritical();
    Real Tb = 0, Td = 0;
    MartinHouSaturationTemperatures(k, blend, P, Tb, Td);
    if (k.Failed()) return;
    const Real vg = MartinHouVolume(k, Td, P);
    if (v > vg) return supercritical();
    if (LiquidBelowSaturatedEnd(k, blend, P, mhV, v, Tb, st)) return;
    const Real vf = 1 / MartinHouLiquidDensity(k, Tb);
    const Real x = (v - vf) / (vg - vf);
    const Real T = Tb + x * (Td - Tb);
    const Real hfg = MartinHouLatentHeat(k, P, vf, vg, T);
    const Real sg = MartinHouEntropy(k, T, vg);
    st.T = T;
    st.P = P;
    st.v = v;
    st.h = MartinHouEnthalpy(k, T, vg, P) - (1 - x) * hfg;
    st.s = sg - (1 - x) * hfg / T;
    if (x >= 0 && vf <= vg) {
        st.x = x;
        st.SetIntEnergy();
        return;
    }
    LiquidAtPressure(k, blend, P, mhV, v, Tb, st);
}

void MartinHouStatePx(TMartinHouContext& k, bool blend, Real P, Real x, TMartinHouStateValues& st) {
    if (x < 0 || x > 1) return k.Fail(mhQualityRange);
    if (P > k.c(mhPc)) return k.Fail(mhAboveCritical);
    Real Tb = 0, Td = 0;
    MartinHouSaturationTemperatures(k, blend, P, Tb, Td);
    if (k.Failed()) return;
    if (blend && Td > Tb) return BlendWetStateAtPressure(k, P, x, Tb, Td, st);
    const Real T = Tb + x * (Td - Tb);
    const Real vf = 1 / MartinHouLiquidDensity(k, Tb);
    const Real vg = MartinHouVolume(k, T, P);
    const Real hfg = MartinHouLatentHeat(k, P, vf, vg, T);
    st.T = T;
    st.P = P;
    st.x = x;
    st.v = vg - (1 - x) * (vg - vf);
    st.h = MartinHouEnthalpy(k, T, vg, P) - (1 - x) * hfg;
    st.s = MartinHouEntropy(k, T, vg) - (1 - x) * hfg / T;
    st.SetIntEnergy();
}

}  // namespace qel::martinhou
