// The state routines of the pairs without temperature or pressure: the quality pairs
// search the saturation temperature, the others first look for a two-phase state by
// matching the qualities each property implies and else search T and P together.
#include <cfenv>
#include <cmath>
#include "properties/fluids/kernel/FallingRoot.h"
#include "properties/fluids/kernel/martinhou/MartinHouLiquidSearch.h"
#include "properties/fluids/kernel/martinhou/MartinHouPairs.h"

namespace qel::martinhou {

namespace {

// Start temperature from a downward scan on the grid 0.95 Tc, 0.95 Tc - step, ...:
// the last point before |R| stops falling; fraction * Tc when it never does.
template <class Residual>
Real ScanDown(TMartinHouContext& k, Real step, int steps, Residual R) {
    const Real Tc = k.Tc();
    Real T = 0.95L * Tc, R0 = R(T);
    for (int i = 0; i < steps; ++i) {
        const Real next = T - step * Tc, R1 = R(next);
        if (std::fabs(R1) >= std::fabs(R0)) return T;
        T = next;
        R0 = R1;
    }
    return 0.15L * Tc;
}

// The saturated vapour's enthalpy (and internal energy) rises to a maximum below Tc
// and falls again, so a value near the top belongs to two saturation temperatures, and a scan that stops
// where |R| stops falling can start beside the upper one (R22 and ammonia at 80 F).
// The state meant is the one on the rising branch, where the liquid's and a wet
// state's enthalpy also lie: on the grid 0.95 Tc, 0.85 Tc, ... the lowest pair of
// neighbours between which R changes sign brackets it, and a bisection there to
// 0.001 Tc gives the start. Without a change of sign (or where R fails) the scan's
// start stands.
template <class Residual>
Real StartOnRisingBranch(TMartinHouContext& k, Real scanStart, Residual R) {
    const Real Tc = k.Tc();
    Real lower = 0, upper = 0, Rlower = 0;
    Real T = 0.95L * Tc, RT = R(T);
    for (int i = 0; i < 9 && !k.Failed(); ++i) {
        const Real next = T - 0.1L * Tc, Rnext = R(next);
        if (k.Failed()) break;
        if ((Rnext < 0) != (RT < 0)) lower = next, upper = T, Rlower = Rnext;
        T = next;
        RT = Rnext;
    }
    k.Status = mhOk;
    if (upper == 0) return scanStart;
    for (int i = 0; i < 40 && upper - lower > 0.001L * Tc; ++i) {
        const Real middle = (lower + upper) / 2, Rmiddle = R(middle);
        if (k.Failed()) break;
        if ((Rmiddle < 0) == (Rlower < 0))
            lower = middle, Rlower = Rmiddle;
        else
            upper = middle;
    }
    k.Status = mhOk;
    return (lower + upper) / 2;
}

// Saturated quantities at T and the two-phase pressure of x by the record's own
// blend mark; false (status set) when the saturation pressure fails.
bool SaturatedOfQuality(TMartinHouContext& k, Real T, Real x, Real& Ps, TMartinHouSaturated& sat) {
    Ps = MartinHouTwoPhasePressure(k, k.RecordIsBlend(), T, x);
    if (k.Failed()) return false;
    sat = MartinHouSaturatedAt(k, T, Ps);
    return true;
}

// The residual of a quality pair at T: of(saturated quantities, T, Ps) at the
// two-phase pressure Ps of x; -999 when the saturation pressure fails.
template <class Of>
auto QualityResidual(TMartinHouContext& k, Real x, Of of) {
    return [&k, x, of](Real T) {
        Real Ps = 0;
        TMartinHouSaturated sat;
        if (!SaturatedOfQuality(k, T, x, Ps, sat)) return MartinHouFailed;
        return of(sat, T, Ps);
    };
}

// The compressed liquid of a value of kind and a volume v below the saturated liquid's
// at T, where the two-phase search ended: no mixture has a volume below its liquid's.
// Newton on the liquid model from T just above the saturation pressure Ps; true with st
// set when found.
bool CompressedLiquidOfVolume(TMartinHouContext& k, bool blend, int32_t kind, Real value, Real v, Real T, Real Ps,
                              TMartinHouStateValues& st) {
    TMartinHouStateValues liquid;
    if (!MartinHouLiquidOfValues(k, blend, kind, value, mhV, v, T, 1.001L * Ps, liquid)) return false;
    st = liquid;
    return true;
}

// A blend's wet state of two values, neither T nor P: the temperature whose wet state of
// value1 has value2, each trial's quality searched on the states (T, x) makes, so that the
// pair gives back the state (T, x) made from any start (R407C's h and s of 300 K and
// x = 0.37 gave 295.06 K, and 245.24 K or 251.54 K by the search's last start). True with
// st set when found.
bool BlendWetOfTwoValues(TMartinHouContext& k, int32_t kind1, Real value1, int32_t kind2, Real value2,
                         TMartinHouStateValues& st) {
    const Real end = k.AboveCritical.SaturatedEnd;
    const Real hi = (end > 0 ? std::min(end, k.Tc()) : k.Tc()) * (1 - 1e-9L);
    const Real lo = std::max(k.AboveCritical.TMin, 0.3L * k.Tc());
    if (!(hi > lo)) return false;
    TMartinHouStateValues trial;
    const auto f = [&](Real T) -> Real {
        if (!MartinHouBlendWetOfValue(k, T, kind1, value1, trial)) return NAN;
        return MartinHouValueOfKind(trial, kind2) - value2;
    };
    constexpr int kSteps = 64;
    Real a = lo, fa = f(a);
    for (int i = 1; i <= kSteps; ++i) {
        k.Poll();
        if (k.Status == mhCancelled) return true;
        const Real b = lo + (hi - lo) * i / kSteps, fb = f(b);
        // Next to the dew or bubble line the wet states of value1 end inside a step: the
        // end of the temperatures that have one is found first.
        Real ca = a, cfa = fa, cb = b, cfb = fb;
        if (std::isfinite(fa) != std::isfinite(fb)) {
            Real none = std::isfinite(fa) ? b : a, some = std::isfinite(fa) ? a : b;
            for (int n = 0; n < 60; ++n) {
                const Real m = (none + some) / 2;
                (std::isfinite(f(m)) ? some : none) = m;
            }
            (std::isfinite(fa) ? cb : ca) = some;
            (std::isfinite(fa) ? cfb : cfa) = f(some);
        }
        if (std::isfinite(cfa) && std::isfinite(cfb) && (cfa == 0 || cfa * cfb < 0)) {
            const Real T = cfa == 0 ? ca : MartinHouBracketedRoot(ca, cb, cfa, cfb, f);
            return std::isfinite(T) && MartinHouBlendWetOfValue(k, T, kind1, value1, st);
        }
        a = b;
        fa = fb;
    }
    return false;
}

// The mixture of quality x at T and P: v, h and s between the saturated states.
void MixedState(TMartinHouContext& k, Real T, Real P, Real x, TMartinHouStateValues& st) {
    const TMartinHouSaturated sat = MartinHouSaturatedAt(k, T, P);
    st.T = T;
    st.P = P;
    st.x = x;
    st.v = sat.vf + x * (sat.vg - sat.vf);
    st.h = sat.hg - (1 - x) * sat.hfg;
    st.s = sat.sg - (1 - x) * sat.hfg / T;
}

// Secant on the quality mismatch Q from (T0, Q0), (T1, Q1), each step damped by
// damping; at most 50 steps, ending early at |Q| < 1e-5 or a failure. T1, Q1 hold
// the last point; true when it converged.
template <class Mismatch>
bool SecantOnQuality(TMartinHouContext& k, Real T0, Real Q0, Real& T1, Real& Q1, Real damping, Mismatch Q) {
    int steps = 0;
    while (steps < 50 && std::fabs(Q1) >= 1e-5L && !k.Failed()) {
        ++steps;
        const Real T = T1 - damping * Q1 * (T1 - T0) / (Q1 - Q0);
        T0 = T1;
        Q0 = Q1;
        T1 = T;
        Q1 = Q(T);
    }
    return std::fabs(Q1) < 1e-5L;
}

// Two-dimensional Newton in (T, P) with forward differences on the residuals r(T, P).
struct TSearchLimits {
    Real stepFraction, stepFloor;  // derivative steps: max(fraction * value, floor)
    Real maxDT, maxDP;             // limits of the doubled steps; 0 = none
    Real pressureFloor;            // lowest trial pressure; 0 = none
};

template <class Residuals>
void SearchTP(TMartinHouContext& k, Real& T, Real& P, const TSearchLimits& lim, Residuals r) {
    Real r1 = 0, r2 = 0;
    r(T, P, r1, r2);
    Real N = r1 * r1 + r2 * r2;
    for (int n = 1;; ++n) {
        k.Poll();
        const Real T0 = T, P0 = P, a0 = r1, b0 = r2, N0 = N;
        const Real dT = std::max(lim.stepFraction * T0, lim.stepFloor);
        const Real dP = std::max(lim.stepFraction * P0, lim.stepFloor);
        Real t1 = 0, t2 = 0, p1 = 0, p2 = 0;
        r(T0 + dT, P0, t1, t2);
        r(T0, P0 + dP, p1, p2);
        const Real a = (t1 - a0) / dT, b = (t2 - b0) / dT, c = (p1 - a0) / dP, d = (p2 - b0) / dP;
        const Real W = a * d - b * c;
        Real stepP = W != 0 ? 2 * (a0 * b - b0 * a) / W : 0;
        Real stepT = W != 0 ? 2 * (b0 * c - a0 * d) / W : 0;
        if (lim.maxDT > 0) stepT = std::max(-lim.maxDT, std::min(lim.maxDT, stepT));
        if (lim.maxDP > 0) stepP = std::max(-lim.maxDP, std::min(lim.maxDP, stepP));
        for (int trial = 0; trial < 2; ++trial) {
            stepP /= 2;
            stepT /= 2;
            P = P0 + stepP;
            if (lim.pressureFloor > 0 && P < lim.pressureFloor) P = lim.pressureFloor;
            T = T0 + stepT;
            r(T, P, r1, r2);
            N = r1 * r1 + r2 * r2;
            if (N < N0 || k.Aborted || k.Failed()) break;
        }
        if ((std::fabs(P - P0) < 1e-5L && std::fabs(T - T0) < 1e-5L) || k.Failed() || k.Aborted) return;
        if (n > 50) return k.Fail(mhNotConverged);
    }
}

// Along a line of constant h (or u) the entropy falls as the pressure rises: the
// pressure of a vapour state that the search in T and P lost (R22 at 550 K and 3 MPa
// from the saturation line) is bracketed between a thousandth of a psia and three
// critical pressures (the range's highest), each trial state found from (P, h) or (P, u). True with the
// state in st when one has the entropy s; the status is left clear otherwise.
bool SearchPressureOfEnergyS(TMartinHouContext& k, bool blend, bool energyIsU, Real energy, Real s,
                             TMartinHouStateValues& st) {
    const auto miss = [&](Real lnP) -> Real {
        k.Status = mhOk;
        const Real P = std::exp(lnP);
        if (energyIsU) MartinHouStatePu(k, blend, P, energy, st);
        else MartinHouStatePh(k, blend, P, energy, st);
        if (k.Failed() || !std::isfinite(st.s) || !(st.T > 0)) return NAN;
        return st.s - s;
    };
    // A hair above three critical pressures, so that a state at that limit is inside.
    Real lo = std::log(1e-3L), hi = std::log(3 * k.c(mhPc) * (1 + 1e-6L));
    Real fLo = miss(lo), fHi = miss(hi);
    if (k.Aborted || !std::isfinite(fLo) || fLo < 0 || (std::isfinite(fHi) && fHi > 0)) {
        if (!k.Aborted) k.Status = mhOk;
        return false;
    }
    // A pressure without a state of the energy (past the range of the pairs) counts as
    // too high. The entropy to 1e-9 Btu/lbm-R, as the other pairs meet theirs.
    const auto stop = [&] {
        k.Poll();
        return k.Aborted;
    };
    const kernel::FallingRootEnd end = kernel::FallingRoot(miss, stop, lo, fLo, hi, fHi, Real(1e-9L));
    if (end == kernel::FallingRootEnd::Found) return true;
    if (end == kernel::FallingRootEnd::Stopped) return false;
    // The bracket closed on the entropy's rounding, or on a jump (no state).
    for (const Real end : {lo, hi}) {
        const Real f = miss(end);
        if (std::isfinite(f) && std::fabs(f) < 1e-6L) return true;
    }
    k.Status = mhOk;
    return false;
}

}  // namespace

void MartinHouStateVx(TMartinHouContext& k, bool blend, Real v, Real x, TMartinHouStateValues& st) {
    if (x < 0 || x > 1) return k.Fail(mhQualityRange);
    const auto R = QualityResidual(k, x, [&](const TMartinHouSaturated& sat, Real, Real) {
        return sat.vf + x * (sat.vg - sat.vf) - v;
    });
    Real T = ScanDown(k, 0.05L, 16, R);
    MartinHouSolve(k, T, R);
    if (k.Failed()) return;
    const Real P = MartinHouTwoPhasePressure(k, blend, T, x);
    if (k.Failed()) return;
    MixedState(k, T, P, x, st);
    st.v = v;
    st.SetIntEnergy();
}

void MartinHouStateSx(TMartinHouContext& k, bool blend, Real s, Real x, TMartinHouStateValues& st) {
    if (x < 0 || x > 1) return k.Fail(mhQualityRange);
    const auto R = QualityResidual(k, x, [&](const TMartinHouSaturated& sat, Real T, Real) {
        return sat.sg - (1 - x) * sat.hfg / T - s;
    });
    Real T = ScanDown(k, 0.05L, 16, R);
    MartinHouSolve(k, T, R);
    if (k.Failed()) return;
    if (T > k.Tc()) return k.Fail(mhAboveCritical);
    const Real P = MartinHouTwoPhasePressure(k, blend, T, x);
    if (k.Failed()) return;
    MixedState(k, T, P, x, st);
    st.s = s;
    st.SetIntEnergy();
}

// (h, x) and (u, x) report the bubble pressure of the temperature found, blend or not.
void MartinHouStateHx(TMartinHouContext& k, bool, Real h, Real x, TMartinHouStateValues& st) {
    if (x < 0 || x > 1) return k.Fail(mhQualityRange);
    const auto R = QualityResidual(k, x, [&](const TMartinHouSaturated& sat, Real, Real) {
        return sat.hg - (1 - x) * sat.hfg - h;
    });
    Real T = StartOnRisingBranch(k, ScanDown(k, 0.1L, 9, R), R);
    MartinHouSolve(k, T, R);
    if (k.Failed()) return;
    const Real P = MartinHouSaturationPressure(k, T);
    if (k.Failed()) return;
    MixedState(k, T, P, x, st);
    st.h = h;
    st.SetIntEnergy();
}

void MartinHouStateUx(TMartinHouContext& k, bool, Real u, Real x, TMartinHouStateValues& st) {
    if (x < 0 || x > 1) return k.Fail(mhQualityRange);
    const auto R = QualityResidual(k, x, [&](const TMartinHouSaturated& sat, Real, Real Ps) {
        return sat.hg - (1 - x) * sat.hfg - (u + ((1 - x) * sat.vf + x * sat.vg) * Ps * MartinHouPv);
    });
    // The saturated vapour's internal energy has its maximum below Tc as well.
    Real T = StartOnRisingBranch(k, 0.8L * k.Tc(), R);
    MartinHouSolve(k, T, R);
    if (k.Failed()) return;
    const Real P = MartinHouSaturationPressure(k, T);
    if (k.Failed()) return;
    MixedState(k, T, P, x, st);
    st.u = u;
    st.SetEnthalpy();
}

void MartinHouStateSv(TMartinHouContext& k, bool blend, Real s, Real v, TMartinHouStateValues& st) {
    if (blend && BlendWetOfTwoValues(k, mhS, s, mhV, v, st)) return;
    TMartinHouSaturated last;
    Real lastP = 0;
    const auto Q = [&](Real T) -> Real {
        lastP = MartinHouSaturationPressure(k, T);
        if (k.Failed()) return 1;
        last = MartinHouSaturatedAt(k, T, lastP);
        const Real xs = (s - (last.sg - last.hfg / T)) / (last.hfg / T);
        const Real xv = (v - last.vf) / (last.vg - last.vf);
        st.x = (xs + xv) / 2;
        return xs - xv;
    };
    Real T0 = ScanDown(k, 0.05L, 16, Q);
    Real Q0 = Q(T0), T1 = 1.05L * T0, Q1 = Q(T1);
    if (SecantOnQuality(k, T0, Q0, T1, Q1, 1, Q) && st.x <= 1 && !k.Failed()) {
        if (v < last.vf && CompressedLiquidOfVolume(k, blend, mhS, s, v, T1, lastP, st)) return;
        st.T = T1;
        st.P = lastP;
        st.s = s;
        st.v = v;
        st.h = MartinHouEnthalpy(k, T1, last.vg, lastP) - (1 - st.x) * last.hfg;
        st.SetIntEnergy();
        return;
    }
    k.Status = mhOk;
    Real T = 0.8L * k.Tc();
    MartinHouSolve(k, T, [&](Real Tt) { return MartinHouEntropy(k, Tt, v) - s; });
    if (k.Failed()) return;
    st.T = T;
    st.v = v;
    st.s = s;
    st.P = MartinHouPressure(k, T, v);
    st.h = MartinHouEnthalpy(k, T, v, st.P);
    st.x = QualitySuperheated;
    st.SetIntEnergy();
}

namespace {

// The liquid of the enthalpy and entropy given, when the entropy is a liquid's. True
// when the search is over: st holds the liquid, or the search was cancelled.
bool MartinHouLiquidOfEnergyS(TMartinHouContext& k, bool blend, bool energyIsU, Real energy, Real s,
                              TMartinHouStateValues& st) {
    // The saturated liquid's entropy rises up to Tc: an entropy above its value next to
    // Tc belongs to no liquid, and its search is spared.
    TMartinHouStateValues top;
    MartinHouStateTx(k, blend, (1 - 1e-3L) * k.Tc(), 0, top);
    const bool liquidEntropy = k.Failed() || s <= top.s;
    k.ClearFailure();
    if (!energyIsU && liquidEntropy) {
        TMartinHouStateValues liquid;
        MartinHouStateSx(k, blend, s, 0, liquid);
        if (!k.Failed()) {
            // The pressure at which a liquid of the saturated liquid's v, u and s would
            // have the enthalpy: above the saturation pressure the state is a liquid,
            // found from there on its own isotherms.
            const Real Pliquid = (energy - liquid.u) / (MartinHouPv * liquid.v);
            // At the saturated liquid itself P' equals Ps but for rounding; the
            // quality search is blind there (h and s move together along the line).
            if (Pliquid > liquid.P * (1 - 1e-9L)) {
                TMartinHouStateValues compressed;
                if (Pliquid > liquid.P * (1 + 1e-9L) &&
                    MartinHouLiquidOfValues(k, blend, mhH, energy, mhS, s, liquid.T, Pliquid, compressed)) {
                    st = compressed;
                    return true;
                }
                if (k.Status == mhCancelled) return true;
                if (Pliquid <= liquid.P * (1 + 1e-9L)) {
                    st = liquid;
                    st.h = energy;
                    return true;
                }
            }
        }
    }
    return false;
}

// Regula falsi (Illinois) on Q between a and b, where Q changes sign: true when it
// finds a saturated state (mean quality 0 to 1 within the tolerance of Q).
template <typename Quality>
bool MartinHouIllinoisOnQuality(TMartinHouContext& k, Real a, Real fa, Real b, Real fb, const Quality& Q,
                                TMartinHouStateValues& st) {
    int side = 0;
    for (int n = 0; n < 100 && !k.Failed(); ++n) {
        k.Poll();
        const Real T = b - fb * (b - a) / (fb - fa);
        const Real q = Q(T);
        if (k.Failed()) break;
        if (std::fabs(q) < 1e-5L) {
            // On a saturated state the mean quality is 0 or 1 to the tolerance of Q.
            const bool found = st.x >= -1e-5L && st.x <= 1 + 1e-5L;
            st.x = std::min<Real>(1, std::max<Real>(0, st.x));
            return found;
        }
        if ((q < 0) == (fb < 0)) {
            b = T;
            fb = q;
            if (side == 1) fa /= 2;
            side = 1;
        } else {
            a = T;
            fa = q;
            if (side == -1) fb /= 2;
            side = -1;
        }
    }
    return false;
}

}  // namespace

void MartinHouStateEs(TMartinHouContext& k, bool blend, bool energyIsU, Real energy, Real s,
                      TMartinHouStateValues& st) {
    if (MartinHouLiquidOfEnergyS(k, blend, energyIsU, energy, s, st)) return;
    k.Status = mhOk;
    if (blend && BlendWetOfTwoValues(k, energyIsU ? mhU : mhH, energy, mhS, s, st)) return;
    TMartinHouSaturated last;
    const auto Q = [&](Real T) -> Real {
        st.P = MartinHouSaturationPressure(k, T);
        if (k.Failed()) return 1;
        last = MartinHouSaturatedAt(k, T, st.P);
        const Real xs = (s - (last.sg - last.hfg / T)) / (last.hfg / T);
        Real h = energy;
        if (energyIsU) {
            st.v = xs > 1 ? last.vg : last.vf * (1 - xs) + xs * last.vg;
            h = energy + MartinHouPv * st.P * st.v;
            st.h = h;
        }
        const Real hg = MartinHouEnthalpy(k, T, last.vg, st.P);
        const Real xh = (h - (hg - last.hfg)) / last.hfg;
        st.x = (xs + xh) / 2;
        st.v = last.vf * (1 - st.x) + st.x * last.vg;
        st.T = T;
        return xh - xs;
    };
    // Scan: the grid from 0.95 Tc down to the first point below 0.1 Tc; the best
    // |Q| whose mean quality is not negative. The grid also keeps the first pair of
    // neighbours between which Q changes sign with qualities near 0 to 1.
    const Real Tc = k.Tc();
    Real T0 = 0.95L * Tc, bestQ = 0;
    bool haveBest = false;
    Real prevT = 0, prevQ = 0, bracketHigh = 0, bracketLow = 0, qHigh = 0, qLow = 0;
    bool prevValid = false, bracketed = false;
    for (Real T = 0.95L * Tc;; T -= 0.05L * Tc) {
        const Real q = Q(T);
        // Qualities a little outside 0 to 1 on either side of a saturated state.
        const bool valid = !k.Failed() && std::isfinite(q) && st.x >= -0.5L && st.x <= 1.5L;
        if (!k.Failed() && st.x >= 0 && (!haveBest || std::fabs(q) < std::fabs(bestQ))) {
            T0 = T;
            bestQ = q;
            haveBest = true;
        }
        if (valid && prevValid && !bracketed && (q < 0) != (prevQ < 0)) {
            bracketed = true;
            bracketHigh = prevT;
            qHigh = prevQ;
            bracketLow = T;
            qLow = q;
        }
        prevValid = valid;
        prevT = T;
        prevQ = q;
        k.Status = mhOk;
        if (T < 0.1L * Tc) break;
    }
    Real Q0 = Q(T0), T1 = 1.05L * T0, Q1 = Q(T1);
    if (st.x < 0) {
        T1 = 0.96L * T0;
        Q1 = Q(T1);
    }
    bool converged = SecantOnQuality(k, T0, Q0, T1, Q1, 0.8L, Q);
    // The secant may run far from the scan's best point, to where the vapour pressure
    // all but vanishes and Q is zero by accident (R22 near 67 R for a wet state at
    // 40 F). Regula falsi (Illinois) between the grid points that bracket a sign
    // change of Q cannot leave them: its answer stands when it finds one.
    const bool secantFound = converged && st.x >= 0 && st.x <= 1 && !k.Failed();
    const Real secantT = st.T;
    if (bracketed) {
        k.Status = mhOk;
        if (MartinHouIllinoisOnQuality(k, bracketLow, qLow, bracketHigh, qHigh, Q, st)) {
            converged = true;
        } else {
            k.Status = mhOk;
            Q(secantT);  // the secant's state again
            if (!secantFound) converged = false;
        }
    }
    if (converged && st.x >= 0 && st.x <= 1 && !k.Failed()) {
        // Two-phase.
    } else {
        bool found = false;
        Real T = st.T, P = st.P;
        if (st.x >= 1) {
            k.Status = mhOk;
            const auto r = [&](Real Tt, Real Pt, Real& r1, Real& r2) {
                st.v = MartinHouVolume(k, Tt, Pt);
                const Real h = energyIsU ? energy + MartinHouPv * Pt * st.v : energy;
                r1 = MartinHouEntropy(k, Tt, st.v) - s;
                r2 = MartinHouEnthalpy(k, Tt, st.v, Pt) - h;
            };
            SearchTP(k, T, P, {0.005L, 0.05L, 100, 20, 0.01L}, r);
            // The search stops where its steps become small, which need not be a
            // state of the inputs: one that misses them counts as lost.
            if (!k.Failed()) {
                Real r1 = 0, r2 = 0;
                r(T, P, r1, r2);
                found = !k.Failed() && std::fabs(r1) < 1e-6L && std::fabs(r2) < 1e-3L;
            }
        }
        // A search that ended in the liquid or lost its vapour: the pressure is
        // searched along the line of the energy given.
        if (!found) {
            if (k.Aborted) return k.Fail(mhCancelled);
            if (!SearchPressureOfEnergyS(k, blend, energyIsU, energy, s, st)) return k.Fail(mhNotConverged);
            T = st.T;
            P = st.P;
        }
        if (k.Failed()) return;
        st.T = T;
        st.P = P;
        if (found) {
            st.v = MartinHouVolume(k, T, P);
            st.x = QualitySuperheated;
        }
    }
    st.s = s;
    st.SetEnergy(energyIsU, energy);
}

void MartinHouStateEv(TMartinHouContext& k, bool blend, bool energyIsU, Real energy, Real v,
                      TMartinHouStateValues& st) {
    if (blend && BlendWetOfTwoValues(k, mhV, v, energyIsU ? mhU : mhH, energy, st)) return;
    TMartinHouSaturated last;
    const auto Q = [&](Real T) -> Real {
        st.P = MartinHouSaturationPressure(k, T);
        if (k.Failed()) return MartinHouFailed;
        last = MartinHouSaturatedAt(k, T, st.P);
        const Real h = energyIsU ? energy + MartinHouPv * st.P * v : energy;
        const Real hg = MartinHouEnthalpy(k, T, last.vg, st.P);
        const Real xv = (v - last.vf) / (last.vg - last.vf);
        const Real xh = (h - (hg - last.hfg)) / last.hfg;
        st.x = (xv + xh) / 2;
        return xh - xv;
    };
    // Faults raised before the scan belong to the caller's calculation (a sweep of
    // several equations tests the flags once at its end): they are raised again after it.
    const int callersFaults = std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
    std::feclearexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
    Real T0 = ScanDown(k, 0.05L, 16, Q);
    const bool scanFaulted = std::fetestexcept(FE_OVERFLOW | FE_INVALID) != 0;
    if (callersFaults) std::feraiseexcept(callersFaults);
    if (scanFaulted) return k.Fail(mhNotConverged);
    Real Q0 = Q(T0), T1 = 1.05L * T0, Q1 = Q(T1);
    const bool wet = SecantOnQuality(k, T0, Q0, T1, Q1, 1, Q) && T1 <= k.Tc() && st.x <= 1 && !k.Failed();
    if (wet && v < last.vf && CompressedLiquidOfVolume(k, blend, energyIsU ? mhU : mhH, energy, v, T1, st.P, st))
        return;
    if (wet) {
        const Real x = st.x;
        const Real sg = MartinHouEntropy(k, T1, last.vg);
        const Real hfg = MartinHouLatentHeat(k, st.P, last.vf, last.vg, T1);
        st.T = T1;
        st.s = (1 - x) * (sg - hfg / T1) + x * sg;
    } else {
        k.Status = mhOk;
        Real T = 460, P = 10;
        const auto r = [&](Real Tt, Real Pt, Real& r1, Real& r2) {
            const Real h = energyIsU ? energy + MartinHouPv * Pt * v : energy;
            r1 = MartinHouVolume(k, Tt, Pt) - v;
            r2 = MartinHouEnthalpy(k, Tt, v, Pt) - h;
            if (!std::isfinite(r1) || !std::isfinite(r2)) {
                k.Fail(mhNotConverged);
                r1 = r2 = MartinHouFailed;
            }
        };
        SearchTP(k, T, P, {1e-5L, 1e-5L, 0, 0, 0}, r);
        if (k.Failed()) return;
        st.T = T;
        st.P = P;
        st.s = MartinHouEntropy(k, T, v);
        st.x = QualitySuperheated;
    }
    st.v = v;
    st.SetEnergy(energyIsU, energy);
}

}  // namespace qel::martinhou
