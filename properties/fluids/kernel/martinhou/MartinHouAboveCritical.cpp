#include "properties/fluids/kernel/martinhou/MartinHouAboveCritical.h"

#include <cmath>
#include <algorithm>
#include <limits>
#include <vector>
#include "properties/fluids/kernel/martinhou/MartinHouPairs.h"

namespace qel::martinhou {

namespace {

constexpr Real NoValue = std::numeric_limits<Real>::quiet_NaN();

// The isotherm at T falls all the way from its root at PMax to its root at Pc.
bool FallsSteadily(TMartinHouContext& k, Real T, Real Pc, Real PMax) {
    const Real top = MartinHouLargestRootVolume(k, T, PMax);
    const Real bottom = MartinHouLargestRootVolume(k, T, Pc);
    if (k.Failed()) {
        k.Status = mhOk;
        return false;
    }
    constexpr int steps = 400;
    const Real ratio = std::pow(bottom / top, Real(1) / steps);
    Real v = top;
    for (int i = 0; i <= steps; ++i, v *= ratio)
        if (MartinHouDPDV(k, T, v) >= 0) return false;
    return true;
}

Real ValueOfKind(const TMartinHouStateValues& st, int32_t kind) {
    switch (kind) {
    case mhT: return st.T;
    case mhP: return st.P;
    case mhH: return st.h;
    case mhU: return st.u;
    case mhS: return st.s;
    default: return st.v;
    }
}

// A value given back to within a millionth of itself or of the size of its kind.
bool GivesBack(const TMartinHouContext& k, const TMartinHouStateValues& st, int32_t kind, Real value) {
    const Real energy = MartinHouJ * k.c(mhGasConstant);
    Real size = 0;
    switch (kind) {
    case mhT: size = k.Tc(); break;
    case mhP: size = k.c(mhPc); break;
    case mhH:
    case mhU: size = energy * k.Tc(); break;
    case mhS: size = energy; break;
    default: size = k.c(mhVc); break;
    }
    return std::fabs(ValueOfKind(st, kind) - value) <= 1e-6L * (std::fabs(value) + size);
}

// A root of f on [a, b]: the first sign change on a grid of n steps (geometric when
// the ends are both positive and far apart), then regula falsi with the Illinois
// step. f gives NaN where it has no value; such points break the grid.
template <class F>
bool RootOnGrid(TMartinHouContext& k, Real a, Real b, int n, F f, Real& root) {
    if (!(b > a)) return false;
    const bool geometric = a > 0 && b / a > 4;
    const auto at = [&](int i) {
        return geometric ? a * std::pow(b / a, Real(i) / n) : a + (b - a) * Real(i) / n;
    };
    Real x0 = a, f0 = f(a);
    for (int i = 1; i <= n; ++i) {
        if (k.Status == mhCancelled) return false;
        const Real x1 = at(i), f1 = f(x1);
        if (std::isfinite(f0) && std::isfinite(f1) && (f0 == 0 || (f0 > 0) != (f1 > 0))) {
            if (f0 == 0) {
                root = x0;
                return true;
            }
            Real lo = x0, hi = x1, flo = f0, fhi = f1;
            int side = 0;
            for (int step = 0; step < 200 && hi - lo > 1e-13L * std::fabs(hi); ++step) {
                const Real m = (lo * fhi - hi * flo) / (fhi - flo);
                const Real mid = m > lo && m < hi ? m : (lo + hi) / 2;
                const Real fm = f(mid);
                if (!std::isfinite(fm)) return false;
                if (fm == 0) {
                    lo = hi = mid;
                    break;
                }
                if ((fm > 0) == (flo > 0)) {
                    lo = mid;
                    flo = fm;
                    if (side == -1) fhi /= 2;
                    side = -1;
                } else {
                    hi = mid;
                    fhi = fm;
                    if (side == 1) flo /= 2;
                    side = 1;
                }
            }
            root = (lo + hi) / 2;
            return true;
        }
        x0 = x1;
        f0 = f1;
    }
    return false;
}

// Searches the states above Pc for one with the two given values.
class TAboveCriticalSearch {
public:
    TAboveCriticalSearch(TMartinHouContext& k, bool blend, int32_t kind1, Real value1, int32_t kind2, Real value2)
        : k_(k), blend_(blend), kind1_(kind1), value1_(value1), kind2_(kind2), value2_(value2) {
        const TMartinHouAboveCriticalLimits& lim = k.AboveCritical;
        PLow_ = k.c(mhPc) * (1 + 1e-9L);
        PHigh_ = lim.PMax;
        // The liquid's end itself has no state.
        liquid_ = {lim.TMin, std::min(lim.LiquidEnd * (1 - 1e-12L), lim.TMax)};
        equation_ = {std::max(lim.EquationFrom, lim.TMin), lim.TMax};
    }

    bool Find(TMartinHouStateValues& found) {
        if (kind1_ == mhT) return AtTemperature(value1_, found);
        if (kind1_ == mhP) return AtPressure(value1_, found);
        return LiquidOfEnthalpy(found) || EquationState(found);
    }

private:
    struct TSpan {
        Real low, high;
    };

    // The residual of kind at (T, P), NaN where the state has no value.
    Real Residual(Real T, Real P, int32_t kind, Real value) {
        TMartinHouStateValues st;
        k_.Status = mhOk;
        MartinHouStateAboveCritical(k_, blend_, T, P, st);
        if (k_.Failed()) {
            if (k_.Status != mhCancelled) k_.Status = mhOk;
            return NoValue;
        }
        return ValueOfKind(st, kind) - value;
    }

    bool Finish(Real T, Real P, TMartinHouStateValues& found) {
        k_.Status = mhOk;
        MartinHouStateAboveCritical(k_, blend_, T, P, found);
        if (k_.Failed()) {
            if (k_.Status != mhCancelled) k_.Status = mhOk;
            return false;
        }
        return GivesBack(k_, found, kind1_, value1_) && GivesBack(k_, found, kind2_, value2_);
    }

    // The liquid's pressure that gives it the enthalpy h at T, when above Pc.
    bool LiquidPressure(Real T, Real h, Real& P) {
        TMartinHouStateValues st;
        k_.Status = mhOk;
        MartinHouCompressedLiquid(k_, blend_, T, PLow_, st);
        if (k_.Failed()) return false;
        P = (h - st.u) / (MartinHouPv * st.v);
        // The top itself belongs to the region (up to the round-off of its units).
        if (P > PHigh_ && P <= PHigh_ * (1 + 1e-9L)) P = PHigh_;
        return P > PLow_ && P <= PHigh_;
    }

    bool AtTemperature(Real T, TMartinHouStateValues& found) {
        if (T < liquid_.high) {
            // The liquid's v, u and s are those of T alone: only h sets a pressure.
            Real P = 0;
            return kind2_ == mhH && LiquidPressure(T, value2_, P) && Finish(T, P, found);
        }
        if (T < equation_.low || T > equation_.high) return false;
        Real P = 0;
        return RootOnGrid(k_, PLow_, PHigh_, 40, [&](Real Pt) { return Residual(T, Pt, kind2_, value2_); }, P) &&
               Finish(T, P, found);
    }

    bool AtPressure(Real P, TMartinHouStateValues& found) {
        if (!(P > PLow_ && P <= PHigh_ * (1 + 1e-9L))) return false;
        for (const TSpan& span : {liquid_, equation_}) {
            Real T = 0;
            if (RootOnGrid(k_, span.low, span.high, 40, [&](Real Tt) { return Residual(Tt, P, kind2_, value2_); }, T) &&
                Finish(T, P, found))
                return true;
        }
        return false;
    }

    // A compressed liquid: its temperature from the value other than h, its pressure from h.
    bool LiquidOfEnthalpy(TMartinHouStateValues& found) {
        if (kind1_ != mhH || kind2_ == mhU) return false;
        Real T = 0, P = 0;
        return RootOnGrid(k_, liquid_.low, liquid_.high, 40,
                          [&](Real Tt) { return Residual(Tt, PLow_, kind2_, value2_); }, T) &&
               LiquidPressure(T, value1_, P) && Finish(T, P, found);
    }

    // The equation's states: Newton in T and ln P from the nearest point of a grid
    // over the region (a nested search in one variable at a time loses the states
    // whose first value is reached only over a narrow band of temperatures).
    bool EquationState(TMartinHouStateValues& found) {
        if (!(equation_.high > equation_.low)) return false;
        constexpr int nT = 24, nP = 12;
        struct TNode {
            Real T, P, r1, r2;
        };
        std::vector<TNode> nodes;
        Real low1 = 0, high1 = 0, low2 = 0, high2 = 0;
        for (int i = 0; i <= nT; ++i)
            for (int j = 0; j <= nP; ++j) {
                const Real T = equation_.low + (equation_.high - equation_.low) * i / nT;
                const Real P = PLow_ * std::pow(PHigh_ / PLow_, Real(j) / nP);
                const Real r1 = Residual(T, P, kind1_, value1_), r2 = Residual(T, P, kind2_, value2_);
                if (k_.Status == mhCancelled) return false;
                if (!std::isfinite(r1) || !std::isfinite(r2)) continue;
                if (nodes.empty()) low1 = high1 = r1, low2 = high2 = r2;
                low1 = std::min(low1, r1), high1 = std::max(high1, r1);
                low2 = std::min(low2, r2), high2 = std::max(high2, r2);
                nodes.push_back({T, P, r1, r2});
            }
        // Both values must be reached inside the region at all.
        if (nodes.empty() || low1 > 0 || high1 < 0 || low2 > 0 || high2 < 0) return false;
        const Real s1 = high1 - low1, s2 = high2 - low2;
        const auto norm = [&](Real r1, Real r2) { return (r1 / s1) * (r1 / s1) + (r2 / s2) * (r2 / s2); };
        std::sort(nodes.begin(), nodes.end(),
                  [&](const TNode& a, const TNode& b) { return norm(a.r1, a.r2) < norm(b.r1, b.r2); });
        for (std::size_t start = 0; start < std::min<std::size_t>(4, nodes.size()); ++start) {
            Real T = nodes[start].T, lnP = std::log(nodes[start].P);
            if (NewtonFrom(T, lnP, norm) && Finish(T, std::exp(lnP), found)) return true;
        }
        return false;
    }

    // Damped Newton on the two residuals in (T, ln P), kept inside the region.
    template <class Norm>
    bool NewtonFrom(Real& T, Real& lnP, Norm norm) {
        const Real lnLow = std::log(PLow_), lnHigh = std::log(PHigh_);
        const auto clampT = [&](Real t) { return std::min(std::max(t, equation_.low), equation_.high); };
        const auto clampP = [&](Real p) { return std::min(std::max(p, lnLow), lnHigh); };
        Real r1 = Residual(T, std::exp(lnP), kind1_, value1_), r2 = Residual(T, std::exp(lnP), kind2_, value2_);
        for (int step = 0; step < 60; ++step) {
            if (!std::isfinite(r1) || !std::isfinite(r2) || k_.Status == mhCancelled) return false;
            if (r1 == 0 && r2 == 0) break;
            const Real dT = 1e-6L * T * (T + 1e-6L * T > equation_.high ? -1 : 1);
            const Real dP = 1e-7L * (lnP + 1e-7L > lnHigh ? -1 : 1);
            const Real a = (Residual(T + dT, std::exp(lnP), kind1_, value1_) - r1) / dT;
            const Real c = (Residual(T + dT, std::exp(lnP), kind2_, value2_) - r2) / dT;
            const Real b = (Residual(T, std::exp(lnP + dP), kind1_, value1_) - r1) / dP;
            const Real d = (Residual(T, std::exp(lnP + dP), kind2_, value2_) - r2) / dP;
            const Real det = a * d - b * c;
            if (!std::isfinite(det) || det == 0) return false;
            Real stepT = (r1 * d - r2 * b) / det, stepP = (a * r2 - c * r1) / det;
            const Real before = norm(r1, r2);
            bool moved = false;
            for (int trial = 0; trial < 12; ++trial, stepT /= 2, stepP /= 2) {
                const Real T1 = clampT(T - stepT), lnP1 = clampP(lnP - stepP);
                const Real q1 = Residual(T1, std::exp(lnP1), kind1_, value1_);
                const Real q2 = Residual(T1, std::exp(lnP1), kind2_, value2_);
                if (std::isfinite(q1) && std::isfinite(q2) && norm(q1, q2) < before) {
                    moved = T1 != T || lnP1 != lnP;
                    T = T1, lnP = lnP1, r1 = q1, r2 = q2;
                    break;
                }
            }
            if (!moved) break;
            if (std::fabs(stepT) < 1e-12L * T && std::fabs(stepP) < 1e-12L) break;
        }
        return std::isfinite(r1) && std::isfinite(r2);
    }

    TMartinHouContext& k_;
    bool blend_;
    int32_t kind1_;
    Real value1_;
    int32_t kind2_;
    Real value2_;
    Real PLow_ = 0, PHigh_ = 0;
    TSpan liquid_{}, equation_{};
};

bool InRange(const TMartinHouAboveCriticalLimits& lim, const TMartinHouStateValues& st) {
    return st.T >= lim.TMin * (1 - 1e-9L) && st.T <= lim.TMax * (1 + 1e-9L) && st.P <= lim.PMax * (1 + 1e-9L);
}

// The state at the T and P of a routine's result: a liquid reported at its
// saturation pressure is the saturated liquid.
void StateOf(TMartinHouContext& k, bool blend, const TMartinHouStateValues& result, TMartinHouStateValues& st) {
    if (result.x >= 0 && result.x <= 1) return MartinHouStateTx(k, blend, result.T, result.x, st);
    if (result.x < 0 && result.P <= k.c(mhPc)) {
        const Real Ps = MartinHouSaturationPressure(k, result.T);
        if (k.Failed()) return;
        if (result.P <= Ps * (1 + 1e-9L)) return MartinHouStateTx(k, blend, result.T, 0, st);
    }
    MartinHouStateTP(k, blend, result.T, result.P, st);
}

}  // namespace

Real MartinHouSingleRootTemperature(TMartinHouContext& k, Real TMax, Real PMax) {
    const Real Tc = k.Tc(), Pc = k.c(mhPc), step = 0.0025L * Tc;
    // From the top down: the first isotherm with a loop marks the limit.
    for (Real T = TMax; T >= Tc; T -= step)
        if (!FallsSteadily(k, T, Pc, PMax)) return T + step;
    return Tc;
}

void MartinHouStateAboveCritical(TMartinHouContext& k, bool blend, Real T, Real P, TMartinHouStateValues& st) {
    const TMartinHouAboveCriticalLimits& lim = k.AboveCritical;
    if (T < lim.LiquidEnd) return MartinHouCompressedLiquid(k, blend, T, P, st);
    if (T < lim.EquationFrom) return k.Fail(mhNearCritical);
    const Real v = MartinHouLargestRootVolume(k, T, P);
    if (k.Failed()) return;
    st.T = T;
    st.P = P;
    st.v = v;
    st.h = MartinHouEnthalpy(k, T, v, P);
    st.s = MartinHouEntropy(k, T, v);
    st.SetIntEnergy();
    st.x = QualitySuperheated;
}

void MartinHouHoldAboveCritical(TMartinHouContext& k, bool blend, int32_t kind1, Real value1, int32_t kind2,
                                Real value2, TMartinHouStateValues& st) {
    const TMartinHouAboveCriticalLimits& lim = k.AboveCritical;
    if (!lim.Set() || (kind1 == mhT && kind2 == mhP) || kind2 == mhXq || kind1 == mhXq) return;
    if (k.Status == mhCancelled || (kind1 == mhH && kind2 == mhU)) return;
    const Real Pc = k.c(mhPc);
    const bool failed = k.Failed();
    // A negative quality (the (h, v) routine's mixing rule run below the saturated
    // liquid) is a liquid too.
    const bool singlePhase = !failed && (st.x < 0 || st.x > 1);
    // A wet state above Pc is none: the vapour-pressure correlation merely goes on there.
    const bool above = !failed && st.P > Pc;
    // Every single-phase state is checked: the state of these inputs may lie above Pc
    // while the routine ends on a saturated state that does not give them back.
    // A wet state is checked as well where it must give the inputs back: a pure fluid's
    // (a blend's routines build some from saturated states at other pressures), and
    // any that lies outside the range.
    const bool wet = !failed && !singlePhase;
    const bool wetChecked = wet && (!blend || st.T < lim.TMin || st.T > lim.TMax);
    const bool near = above || singlePhase || wetChecked;
    if (!failed && !near) return;
    if (near) {
        TMartinHouStateValues check;
        k.Status = mhOk;
        StateOf(k, blend, st, check);
        // The routine's tolerance can leave a state a millionth beyond the pressure
        // limit: the state at the limit itself, when it still gives the inputs back.
        if (!k.Failed() && above && check.P > lim.PMax && check.P <= lim.PMax * (1 + 1e-5L))
            MartinHouStateAboveCritical(k, blend, check.T, lim.PMax, check);
        // A root beyond the range (the routine on another branch of the equation) is
        // kept only when the range holds none.
        const bool holds = !k.Failed() && GivesBack(k, check, kind1, value1) && GivesBack(k, check, kind2, value2) &&
                           InRange(lim, check);
        if (k.Status == mhCancelled) return;
        k.Status = mhOk;
        if (holds) {
            // Above Pc the state of (T, P) itself, so that every property of it agrees.
            if (above) st = check;
            return;
        }
    }
    const int32_t before = failed ? k.Status : mhOk;
    TMartinHouStateValues found;
    if (TAboveCriticalSearch(k, blend, kind1, value1, kind2, value2).Find(found)) {
        k.Status = mhOk;
        st = found;
        return;
    }
    if (k.Status == mhCancelled) return;
    // Inside the region what is left has no state of the model; elsewhere the
    // routine's own outcome stands.
    // A state beyond the range is left to the range's own message.
    if ((above && !failed && InRange(lim, st)) || (kind1 == mhP && value1 > Pc && value1 <= lim.PMax * (1 + 1e-9L)))
        return k.Fail(mhNearCritical);
    k.Status = before;
}

}  // namespace qel::martinhou
