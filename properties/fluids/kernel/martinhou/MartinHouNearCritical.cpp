#include "properties/fluids/kernel/martinhou/MartinHouNearCritical.h"

#include <algorithm>
#include <cmath>
#include "properties/fluids/kernel/martinhou/MartinHouAboveCritical.h"
#include "properties/fluids/kernel/martinhou/MartinHouPairs.h"

namespace qel::martinhou {

namespace {

// Runs a test of the model at some state and puts the call's own status back: a test
// that fails is no failure of the call, a cancel stays.
template <class Test>
bool Probe(TMartinHouContext& k, Test test) {
    const int32_t status = k.Status;
    k.Status = mhOk;
    const bool result = test();
    if (k.Status != mhCancelled) k.Status = status;
    return result;
}

// The first temperature from T in the direction dir (+1 or -1) where holds is true,
// up to the end, by steps that grow from 2e-4 Tc to 0.01 Tc and then bisection to
// 1e-6 Tc; none found: the end itself, flagged in found.
template <class Holds>
Real NextHolding(TMartinHouContext& k, Real T, int dir, Real end, Holds holds, bool& found) {
    const Real Tc = k.Tc();
    Real step = 2e-4L * Tc, failing = T;
    found = false;
    for (int n = 0; n < 2000 && (end - failing) * dir > 0; ++n) {
        k.Poll();
        if (k.Status == mhCancelled) return end;
        const Real next = dir > 0 ? std::min(failing + step, end) : std::max(failing - step, end);
        if (holds(next)) {
            Real a = failing, b = next;
            while (std::fabs(b - a) > 1e-6L * Tc) {
                const Real m = (a + b) / 2;
                (holds(m) ? b : a) = m;
            }
            found = true;
            return b;
        }
        failing = next;
        step = std::min(step * 1.5L, 0.01L * Tc);
    }
    return end;
}

}  // namespace

Real MartinHouReducedStiffness(const TMartinHouContext& k, Real T, Real v) {
    return -v * v * MartinHouDPDV(k, T, v) / (k.c(mhVc) * k.c(mhPc));
}

bool MartinHouStiffEnough(const TMartinHouContext& k, Real T, Real v) {
    const Real least = k.AboveCritical.StiffnessMin;
    return !(least > 0) || MartinHouReducedStiffness(k, T, v) >= least;
}

void MartinHouHoldNearCritical(TMartinHouContext& k, bool blend, const TMartinHouStateValues& st) {
    if (!k.AboveCritical.Set() || k.Failed() || st.x != QualitySuperheated || st.P > k.c(mhPc)) return;
    if (MartinHouStiffEnough(k, st.T, st.v)) return;
    // A root of the equation's loop where (T, P) answers its own state is none of the
    // fluid's: refused as such, not as a band that (T, P) does not have.
    const bool other = MartinHouStateHoldsAt(k, blend, st.T, st.P);
    if (k.Status == mhCancelled) return;
    k.Refusal = {};
    k.Refusal.P = st.P;
    k.Refusal.T = st.T;
    k.Fail(other ? mhOtherRoot : mhNearCritical);
}

bool MartinHouStateHoldsAt(TMartinHouContext& k, bool blend, Real T, Real P) {
    if (!k.AboveCritical.Set()) return true;
    return Probe(k, [&] {
        TMartinHouStateValues st;
        if (P > k.c(mhPc)) {
            MartinHouStateAboveCritical(k, blend, T, P, st);
            return !k.Failed();
        }
        MartinHouStateTP(k, blend, T, P, st);
        // At the saturation pressure itself the isobar passes the saturation line.
        if (k.Status == mhAtSaturation) return true;
        if (k.Failed()) return false;
        return st.x != QualitySuperheated || MartinHouStiffEnough(k, st.T, st.v);
    });
}

bool MartinHouSpecHeatHolds(TMartinHouContext& k, const TMartinHouStateValues& st) {
    const TMartinHouAboveCriticalLimits& lim = k.AboveCritical;
    if (!lim.Set()) return true;
    if (st.x <= 0) {
        const Real Tc = k.Tc();
        if (st.T >= Tc) return false;
        const Real Ps = Probe(k, [&] { return MartinHouSaturationPressure(k, st.T); });
        const Real rise = std::max<Real>(0, (st.P - Ps) / k.c(mhPc));
        return st.T <= Tc * (LiquidSpecHeatEndInTc - LiquidSpecHeatFallInTc * rise);
    }
    if (st.x < 1) return false;
    if (lim.SpecHeatDensityMax > 0 && k.c(mhVc) / st.v > lim.SpecHeatDensityMax) return false;
    return MartinHouReducedStiffness(k, st.T, st.v) >= lim.SpecHeatStiffnessMin;
}

bool MartinHouSpecHeatHoldsAt(TMartinHouContext& k, bool blend, Real T, Real P) {
    if (!k.AboveCritical.Set()) return true;
    return Probe(k, [&] {
        if (!MartinHouStateHoldsAt(k, blend, T, P)) return false;
        TMartinHouStateValues st;
        if (P > k.c(mhPc)) MartinHouStateAboveCritical(k, blend, T, P, st);
        else MartinHouStateTP(k, blend, T, P, st);
        return !k.Failed() && MartinHouSpecHeatHolds(k, st);
    });
}

void MartinHouFailingInterval(TMartinHouContext& k, bool blend, bool specificHeat, Real P, Real T, Real& T1,
                              Real& T2) {
    const Real Tc = k.Tc();
    const auto holds = [&](Real t) {
        return specificHeat ? MartinHouSpecHeatHoldsAt(k, blend, t, P) : MartinHouStateHoldsAt(k, blend, t, P);
    };
    bool below = false, above = false;
    const Real top = 2 * std::max(k.AboveCritical.TMax, Tc);
    T1 = NextHolding(k, T, -1, 0.2L * Tc, holds, below);
    T2 = NextHolding(k, T, 1, top, holds, above);
    if (!below) T1 = 0;
}

}  // namespace qel::martinhou
