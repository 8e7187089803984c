#include "properties/fluids/kernel/martinhou/MartinHouAboveCritical.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#include "properties/fluids/kernel/martinhou/MartinHouCompressedLiquid.h"
#include "properties/fluids/kernel/martinhou/MartinHouLiquidSearch.h"
#include "properties/fluids/kernel/martinhou/MartinHouNearCritical.h"
#include "properties/fluids/kernel/martinhou/MartinHouPairs.h"

namespace qel::martinhou {

namespace {

// The isotherm at T falls all the way from its root at PMax to its root at Pc.
bool FallsSteadily(TMartinHouContext& k, Real T, Real Pc, Real PMax) {
    const Real top = MartinHouLargestRootVolume(k, T, PMax);
    const Real bottom = MartinHouLargestRootVolume(k, T, Pc);
    if (k.Failed()) {
        k.ClearFailure();
        return false;
    }
    constexpr int steps = 400;
    const Real ratio = std::pow(bottom / top, Real(1) / steps);
    Real v = top;
    for (int i = 0; i <= steps; ++i, v *= ratio)
        if (MartinHouDPDV(k, T, v) >= 0) return false;
    return true;
}

// The equation's state at (T, P): the largest root of its isotherm.
void EquationStateAt(TMartinHouContext& k, Real T, Real P, TMartinHouStateValues& st) {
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

// The equation holds at a state of it above Pc: from its single root on, no denser
// than its limit and, next to the critical point, steep enough.
bool EquationHolds(const TMartinHouContext& k, const TMartinHouStateValues& st) {
    const TMartinHouAboveCriticalLimits& lim = k.AboveCritical;
    return st.T >= lim.EquationFrom * (1 - 1e-12L) &&
           (!(lim.DensityMax > 0) || k.c(mhVc) / st.v <= lim.DensityMax * (1 + 1e-12L)) &&
           MartinHouStiffEnough(k, st.T, st.v);
}

// A value given back to within 1e-5 of itself or of the size of its kind, the
// tolerance to which the pair routines meet their inputs.
bool GivesBack(const TMartinHouContext& k, const TMartinHouStateValues& st, int32_t kind, Real value) {
    return std::fabs(MartinHouValueOfKind(st, kind) - value) <=
           1e-5L * (std::fabs(value) + MartinHouSizeOfKind(k, kind));
}

// No state at P next to the critical point; T one without a state there where known.
void RefuseBand(TMartinHouContext& k, Real P, Real T = 0) {
    k.Refusal = {};
    k.Refusal.P = P;
    k.Refusal.T = T;
    k.Fail(mhNearCritical);
}

// Where a search on one side of the band ends.
enum class TSide { Found, Below, Above, InBand };

// At P above Pc, on the equation's side: the state whose value of kind is value, its
// temperature searched from the single-root temperature up to twice the range's top
// (so that the range can name one beyond itself).
TSide EquationAtPressure(TMartinHouContext& k, Real P, int32_t kind, Real value, TMartinHouStateValues& st) {
    const TMartinHouAboveCriticalLimits& lim = k.AboveCritical;
    TMartinHouStateValues trial;
    const auto miss = [&](Real T) -> Real {
        EquationStateAt(k, T, P, trial);
        if (k.Failed()) {
            k.ClearFailure();
            return NoValue;
        }
        return MartinHouValueOfKind(trial, kind) - value;
    };
    const Real lo = lim.EquationFrom, hi = std::max(2 * lim.TMax, 1.5L * lo);
    Real T = 0;
    if (!MartinHouRootOnGrid(k, lo, hi, 16, miss, T)) {
        if (k.Status == mhCancelled) return TSide::Below;
        const Real first = miss(lo);
        return std::isfinite(first) && first > 0 ? TSide::Below : TSide::Above;
    }
    EquationStateAt(k, T, P, st);
    if (k.Failed()) {
        k.ClearFailure();
        return TSide::Above;
    }
    return EquationHolds(k, st) ? TSide::Found : TSide::InBand;
}

// At T above Tc, on the equation's side: the states above Pc whose value of kind is
// value, on a grid in P: how many (0, 1, or 2 for two or more), answered or not, the
// first from below in st and the next in second.
int EquationAtTemperature(TMartinHouContext& k, Real T, int32_t kind, Real value, TMartinHouStateValues& st,
                          TMartinHouStateValues& second) {
    const TMartinHouAboveCriticalLimits& lim = k.AboveCritical;
    TMartinHouStateValues trial;
    const auto miss = [&](Real P) -> Real {
        EquationStateAt(k, T, P, trial);
        if (k.Failed()) {
            k.ClearFailure();
            return NoValue;
        }
        return MartinHouValueOfKind(trial, kind) - value;
    };
    constexpr int steps = 40;
    const Real low = k.c(mhPc) * (1 + 1e-9L), high = lim.PMax * (1 + 1e-9L);
    Real Ps[steps + 1];
    for (int i = 0; i <= steps; ++i) Ps[i] = low * std::pow(high / low, Real(i) / steps);
    Real roots[2];
    const int grid = MartinHouRootsOnPoints(k, Ps, steps + 1, 1e-9L * (std::fabs(value) + MartinHouSizeOfKind(k, kind)),
                                            miss, roots);
    int found = 0;
    for (int i = 0; i < grid; ++i) {
        EquationStateAt(k, T, roots[i], found == 0 ? st : second);
        if (k.Failed()) k.ClearFailure();
        else ++found;
    }
    return found;
}

// Damped Newton in T and ln P on the equation's side from (T, lnP), kept inside the
// side's temperatures and pressures: Found, InBand (a state of the inputs beyond the
// equation's density limit) or Above (none).
TSide EquationNewton(TMartinHouContext& k, int32_t kind1, Real value1, int32_t kind2, Real value2, Real T, Real lnP,
                     TMartinHouStateValues& found) {
    const TMartinHouAboveCriticalLimits& lim = k.AboveCritical;
    const Real TLow = std::max(lim.EquationFrom, lim.TMin), THigh = lim.TMax;
    const Real lnLow = std::log(k.c(mhPc) * (1 + 1e-9L)), lnHigh = std::log(lim.PMax);
    TMartinHouStateValues trial;
    const auto residuals = [&](Real Tt, Real lnPt, Real& r1, Real& r2) {
        EquationStateAt(k, Tt, std::exp(lnPt), trial);
        if (k.Failed()) {
            k.ClearFailure();
            return false;
        }
        r1 = (MartinHouValueOfKind(trial, kind1) - value1) / MartinHouSizeOfKind(k, kind1);
        r2 = (MartinHouValueOfKind(trial, kind2) - value2) / MartinHouSizeOfKind(k, kind2);
        return true;
    };
    const auto norm = [](Real r1, Real r2) { return r1 * r1 + r2 * r2; };
    Real r1 = 0, r2 = 0;
    if (!residuals(T, lnP, r1, r2)) return TSide::Above;
    for (int step = 0; step < 60; ++step) {
        k.Poll();
        if (k.Status == mhCancelled) return TSide::Above;
        const Real dT = 1e-6L * T * (T * (1 + 1e-6L) > THigh ? -1 : 1);
        const Real dP = 1e-7L * (lnP + 1e-7L > lnHigh ? -1 : 1);
        Real a1 = 0, a2 = 0, b1 = 0, b2 = 0;
        if (!residuals(T + dT, lnP, a1, a2) || !residuals(T, lnP + dP, b1, b2)) break;
        const Real j11 = (a1 - r1) / dT, j21 = (a2 - r2) / dT, j12 = (b1 - r1) / dP, j22 = (b2 - r2) / dP;
        const Real det = j11 * j22 - j12 * j21;
        if (!std::isfinite(det) || det == 0) break;
        Real stepT = (r1 * j22 - r2 * j12) / det, stepP = (r2 * j11 - r1 * j21) / det;
        const Real before = norm(r1, r2);
        bool moved = false;
        for (int trial = 0; trial < 12; ++trial, stepT /= 2, stepP /= 2) {
            const Real T1 = std::clamp(T - stepT, TLow, THigh), lnP1 = std::clamp(lnP - stepP, lnLow, lnHigh);
            Real q1 = 0, q2 = 0;
            if (residuals(T1, lnP1, q1, q2) && norm(q1, q2) < before) {
                moved = T1 != T || lnP1 != lnP;
                T = T1, lnP = lnP1, r1 = q1, r2 = q2;
                break;
            }
        }
        if (!moved || (std::fabs(stepT) < 1e-12L * T && std::fabs(stepP) < 1e-12L)) break;
    }
    EquationStateAt(k, T, std::exp(lnP), found);
    if (k.Failed()) {
        k.ClearFailure();
        return TSide::Above;
    }
    if (!(GivesBack(k, found, kind1, value1) && GivesBack(k, found, kind2, value2))) return TSide::Above;
    return EquationHolds(k, found) ? TSide::Found : TSide::InBand;
}

// A side above Pc with two values, neither T nor P: Newton from the middle of the grid's
// cells over which both values pass (the three whose corners come nearest): Found,
// InBand (only beyond the equation's density limit) or Above (none on this side).
TSide SideOfValues(TMartinHouContext& k, bool blend, bool liquidSide, int32_t kind1, Real value1, int32_t kind2,
                   Real value2, TMartinHouStateValues& found) {
    const TMartinHouAboveCriticalLimits& lim = k.AboveCritical;
    TMartinHouAboveCriticalGrid own;
    const TMartinHouAboveCriticalGrid* grid = lim.Grid;
    if (!grid) {
        MartinHouBuildAboveCriticalGrid(k, own);
        grid = &own;
    }
    const std::vector<TMartinHouStateValues>& nodes = liquidSide ? grid->Liquid : grid->Equation;
    constexpr int nT = TMartinHouAboveCriticalGrid::Temperatures, nP = TMartinHouAboveCriticalGrid::Pressures;
    if (nodes.size() != static_cast<std::size_t>(nT * nP)) return TSide::Above;
    const TMartinHouAboveCriticalGrid::TSpan& span = liquidSide ? grid->LiquidSpan : grid->EquationSpan;
    if (!(value1 >= span.low[kind1] && value1 <= span.high[kind1] && value2 >= span.low[kind2] &&
          value2 <= span.high[kind2]))
        return TSide::Above;
    const Real size1 = MartinHouSizeOfKind(k, kind1), size2 = MartinHouSizeOfKind(k, kind2);
    // The scaled residuals at the nodes, NaN where a node has no state.
    // (In double: only where to start depends on them.)
    double r1[nT * nP], r2[nT * nP];
    bool reached1Low = false, reached1High = false, reached2Low = false, reached2High = false;
    for (int n = 0; n < nT * nP; ++n) {
        const TMartinHouStateValues& node = nodes[n];
        r1[n] = node.T > 0 ? static_cast<double>((MartinHouValueOfKind(node, kind1) - value1) / size1) : NAN;
        r2[n] = node.T > 0 ? static_cast<double>((MartinHouValueOfKind(node, kind2) - value2) / size2) : NAN;
        reached1Low = reached1Low || r1[n] <= 0, reached1High = reached1High || r1[n] >= 0;
        reached2Low = reached2Low || r2[n] <= 0, reached2High = reached2High || r2[n] >= 0;
    }
    // Both values must be reached on this side at all.
    if (!(reached1Low && reached1High && reached2Low && reached2High)) return TSide::Above;
    // The cells over which both residuals change sign (their corners' values straddle 0),
    // nearest first by their bilinear interpolation of the residuals (a few Newton steps
    // in the cell's own coordinates a and b, 0 to 1 across it), which gives the start
    // where it lies within the cell (else its middle). (In double: only where to start
    // depends on them.)
    struct TCell {
        double distance, a, b;
        int i, j;
    };
    std::vector<TCell> cells;
    for (int i = 0; i + 1 < nT; ++i)
        for (int j = 0; j + 1 < nP; ++j) {
            const int c00 = i * nP + j, c01 = c00 + 1, c10 = c00 + nP, c11 = c10 + 1;
            const double p00 = r1[c00], p01 = r1[c01], p10 = r1[c10], p11 = r1[c11];
            const double q00 = r2[c00], q01 = r2[c01], q10 = r2[c10], q11 = r2[c11];
            if (!(std::min({p00, p01, p10, p11}) <= 0 && std::max({p00, p01, p10, p11}) >= 0)) continue;  // NaN too
            if (!(std::min({q00, q01, q10, q11}) <= 0 && std::max({q00, q01, q10, q11}) >= 0)) continue;
            const double pab = p11 - p10 - p01 + p00, qab = q11 - q10 - q01 + q00;
            double a = 0.5, b = 0.5;
            for (int step = 0; step < 12; ++step) {
                const double f1 = p00 + a * (p10 - p00) + b * (p01 - p00) + a * b * pab;
                const double f2 = q00 + a * (q10 - q00) + b * (q01 - q00) + a * b * qab;
                const double d1a = p10 - p00 + b * pab, d1b = p01 - p00 + a * pab;
                const double d2a = q10 - q00 + b * qab, d2b = q01 - q00 + a * qab;
                const double det = d1a * d2b - d1b * d2a;
                if (!(std::fabs(det) > 0)) break;
                a = std::clamp(a - (f1 * d2b - f2 * d1b) / det, -1.0, 2.0);
                b = std::clamp(b - (f2 * d1a - f1 * d2a) / det, -1.0, 2.0);
            }
            const double outside = std::max({0.0, -a, a - 1, -b, b - 1});
            if (outside > 0) a = b = 0.5;
            cells.push_back({outside, a, b, i, j});
        }
    std::sort(cells.begin(), cells.end(), [](const TCell& x, const TCell& y) { return x.distance < y.distance; });
    bool inBand = false;
    for (std::size_t c = 0; c < std::min<std::size_t>(3, cells.size()); ++c) {
        if (k.Status == mhCancelled) return TSide::Above;
        const TMartinHouStateValues& n00 = nodes[cells[c].i * nP + cells[c].j];
        const TMartinHouStateValues& n11 = nodes[(cells[c].i + 1) * nP + cells[c].j + 1];
        const Real T = n00.T + cells[c].a * (n11.T - n00.T);
        const Real lnP = std::log(n00.P) + cells[c].b * (std::log(n11.P) - std::log(n00.P));
        if (liquidSide) {
            if (MartinHouLiquidOfValues(k, blend, kind1, value1, kind2, value2, T, std::exp(lnP), found) &&
                found.P > k.c(mhPc) && !lim.PastLiquidEnd(found.T) && found.P <= lim.PMax * (1 + 1e-9L))
                return TSide::Found;
            continue;
        }
        const TSide side = EquationNewton(k, kind1, value1, kind2, value2, T, lnP, found);
        if (side == TSide::Found) return side;
        inBand = inBand || side == TSide::InBand;
    }
    return inBand ? TSide::InBand : TSide::Above;
}

// The near-critical refusals of a liquid found: past its end above Pc (the band), or
// next to Tc beyond its highest pressure. True when refused.
bool RefuseNearCriticalLiquid(TMartinHouContext& k, const TMartinHouStateValues& st) {
    const TMartinHouAboveCriticalLimits& lim = k.AboveCritical;
    if (!lim.PastLiquidEnd(st.T)) return false;
    if (st.P > k.c(mhPc)) {
        RefuseBand(k, st.P, st.T);
        return true;
    }
    const Real Ps = MartinHouSaturationPressure(k, st.T);
    if (k.Failed()) return true;
    const Real top = MartinHouLiquidTop(k, st.T, Ps);
    if (st.P <= top) return false;
    k.Refusal = {};
    k.Refusal.T = st.T;
    k.Refusal.P = top;
    k.Fail(mhNearCriticalLiquid);
    return true;
}

// The routine's state as one of the inputs: a liquid, vapour or equation's state must give
// them back from its (T, P). Sets band when it lies above Pc between the sides. False
// when it is none.
bool RoutineStateHolds(TMartinHouContext& k, bool blend, int32_t kind1, Real value1, int32_t kind2, Real value2,
                       TMartinHouStateValues& st, bool& band) {
    const TMartinHouAboveCriticalLimits& lim = k.AboveCritical;
    const Real Pc = k.c(mhPc), Tc = k.Tc();
    const auto givesBoth = [&](const TMartinHouStateValues& s) {
        return GivesBack(k, s, kind1, value1) && GivesBack(k, s, kind2, value2);
    };
    TMartinHouStateValues check;
    // A state the routine found outside the range's temperatures (a search that ran off
    // to 9 K for R14's h and s next to its critical point) is none of the fluid's: where
    // the inputs have one, it is found above Pc, or refused for the reason it has.
    if (!(st.T >= lim.TMin * (1 - 1e-9L) && st.T <= lim.TMax * (1 + 1e-9L))) return false;
    // A wet state above Pc is none; a quality a hair below 0 is the saturated liquid's
    // round-off (the quality searches meet their inputs to 1e-5).
    if (st.x >= -1e-5L && st.x <= 1) return st.P <= Pc && st.T <= Tc;
    if (st.x < 0) {
        if (st.x == QualityCompressed) {
            MartinHouCompressedLiquid(k, blend, st.T, st.P, check);
            if (!k.Failed() && givesBoth(check)) return true;
            k.ClearFailure();
        }
        // A two-phase search that ends below the saturated liquid leaves a negative
        // quality (and the inputs in the state it made by the mixing rule): Newton from there.
        const Real Ps = MartinHouSaturationPressure(k, st.T);
        if (k.Failed()) {
            k.ClearFailure();
            return false;
        }
        return MartinHouLiquidOfValues(k, blend, kind1, value1, kind2, value2, st.T, std::max(st.P, Ps * 1.001L), st);
    }
    if (st.P > Pc) {
        // Above Pc the state of (T, P) itself, so that every property of it agrees; the
        // routine's tolerance can leave it a little beyond the range's top, where the
        // state at the top itself gives the inputs back.
        EquationStateAt(k, st.T, std::min(st.P, lim.PMax), check);
        if (k.Failed() || !givesBoth(check)) {
            k.ClearFailure();
            return false;
        }
        if (!EquationHolds(k, check)) {
            band = true;
            return false;
        }
        st = check;
        return true;
    }
    MartinHouStateTP(k, blend, st.T, st.P, check);
    const bool holds = !k.Failed() && givesBoth(check);
    k.ClearFailure();
    return holds;
}

// After a routine given T: a liquid's refusals; above Pc the equation's state of (T, P)
// where it holds (else the band); and above Tc the isotherm above Pc, where the value may
// lie too, or lie where the routine found none.
void HoldWithTemperature(TMartinHouContext& k, Real T, int32_t kind, Real value, TMartinHouStateValues& st) {
    const TMartinHouAboveCriticalLimits& lim = k.AboveCritical;
    const Real Tc = k.Tc(), Pc = k.c(mhPc);
    const bool failed = k.Failed();
    const int32_t before = k.Status;
    if (!failed && st.x < 0 && T <= Tc) {
        RefuseNearCriticalLiquid(k, st);
        return;
    }
    k.ClearFailure();
    // Above Tc a "liquid" is the routine's saturated branch carried past its end: none.
    bool holds = !failed && !(st.x < 0), band = false;
    if (!failed && st.x > 1 && st.P > Pc) {
        TMartinHouStateValues check;
        EquationStateAt(k, T, std::min(st.P, lim.PMax), check);
        holds = !k.Failed() && GivesBack(k, check, kind, value);
        k.ClearFailure();
        if (holds && !EquationHolds(k, check)) holds = false, band = true;
        if (holds) st = check;
    }
    const Real routineP = st.P;
    if (T >= Tc && k.Status != mhCancelled) {
        TMartinHouStateValues roots[2];
        const int found = EquationAtTemperature(k, T, kind, value, roots[0], roots[1]);
        if (k.Status == mhCancelled) return;
        for (int i = 0; i < found; ++i) {
            if (!EquationHolds(k, roots[i]) || (holds && MartinHouSameState(roots[i], st))) continue;
            if (holds) return MartinHouRefuseTwoStates(k, st, roots[i]);
            k.Status = mhOk;
            st = roots[i];
            holds = true;
        }
    }
    if (holds || k.Status == mhCancelled) return;
    if (band) return RefuseBand(k, routineP, T);
    k.Status = before;
}

// After a routine given neither T nor P: the routine's state where it is one of the
// inputs, and the states of both sides above Pc; two of them are refused, none leaves
// the routine's outcome (or the band where its state lay there).
void HoldWithValues(TMartinHouContext& k, bool blend, int32_t kind1, Real value1, int32_t kind2, Real value2,
                    TMartinHouStateValues& st) {
    const bool failed = k.Failed();
    const int32_t before = k.Status;
    bool band = false, holds = false;
    TMartinHouStateValues routine = st;
    bool nearLiquid = false;
    if (!failed) {
        holds = RoutineStateHolds(k, blend, kind1, value1, kind2, value2, routine, band);
        if (k.Status == mhCancelled) return;
        // A liquid past its end is refused, unless a state answered has the inputs.
        if (holds && routine.x < 0 && k.AboveCritical.PastLiquidEnd(routine.T)) {
            holds = false;
            nearLiquid = true;
        }
    }
    k.ClearFailure();
    // Along an isentrope h rises with P (dh = v dP), and along an isobar with T: h and s
    // belong to one state of each side of the model (the equation's below and above Pc
    // alike), so that a side the routine's state lies on is not searched again.
    const bool unique = kind1 == mhH && kind2 == mhS && holds;
    TMartinHouStateValues liquid, equation;
    const TSide liquidSide = unique && routine.x < 0 ? TSide::Above
                                                    : SideOfValues(k, blend, true, kind1, value1, kind2, value2, liquid);
    const TSide equationSide = unique && routine.x > 1
                                   ? TSide::Above
                                   : SideOfValues(k, blend, false, kind1, value1, kind2, value2, equation);
    if (k.Status == mhCancelled) return;
    std::vector<TMartinHouStateValues> states;
    if (holds) states.push_back(routine);
    for (const auto& found : {std::pair{liquidSide, liquid}, std::pair{equationSide, equation}}) {
        const TMartinHouStateValues& state = found.second;
        if (found.first == TSide::Found &&
            std::none_of(states.begin(), states.end(), [&](const auto& s) { return MartinHouSameState(s, state); }))
            states.push_back(state);
    }
    if (states.size() >= 2) return MartinHouRefuseTwoStates(k, states[0], states[1]);
    if (states.size() == 1) {
        k.Status = mhOk;
        st = states[0];
        return;
    }
    if (band) return RefuseBand(k, routine.P, routine.T);
    if (nearLiquid && RefuseNearCriticalLiquid(k, routine)) return;
    if (equationSide == TSide::InBand) return RefuseBand(k, equation.P, equation.T);
    // Nothing above Pc: the routine's own outcome stands (a state next to a saturation
    // line may give its inputs back only to the routine's tolerance through (T, P)).
    k.Status = before;
}

}  // namespace

void MartinHouBuildAboveCriticalGrid(TMartinHouContext& k, TMartinHouAboveCriticalGrid& grid) {
    const TMartinHouAboveCriticalLimits& lim = k.AboveCritical;
    constexpr int nT = TMartinHouAboveCriticalGrid::Temperatures, nP = TMartinHouAboveCriticalGrid::Pressures;
    grid.Liquid.assign(nT * nP, TMartinHouStateValues{});
    grid.Equation.assign(nT * nP, TMartinHouStateValues{});
    const Real PLow = k.c(mhPc) * (1 + 1e-9L), PHigh = lim.PMax;
    if (!(PHigh > PLow)) return;
    const auto P = [&](int j) { return PLow * std::pow(PHigh / PLow, Real(j) / (nP - 1)); };
    const int32_t status = k.Status;
    if (lim.LiquidEnd > lim.TMin)
        for (int i = 0; i < nT; ++i) {
            const TMartinHouLiquidIsotherm isotherm(k, false, lim.TMin + (lim.LiquidEnd - lim.TMin) * i / (nT - 1));
            if (k.Failed()) {
                k.ClearFailure();
                continue;
            }
            for (int j = 0; j < nP; ++j) isotherm.StateAt(P(j), grid.Liquid[i * nP + j]);
        }
    const Real TLow = std::max(lim.EquationFrom, lim.TMin);
    if (lim.TMax > TLow)
        for (int i = 0; i < nT; ++i)
            for (int j = 0; j < nP; ++j) {
                TMartinHouStateValues& node = grid.Equation[i * nP + j];
                EquationStateAt(k, TLow + (lim.TMax - TLow) * i / (nT - 1), P(j), node);
                if (k.Failed()) {
                    k.ClearFailure();
                    node = {};
                }
            }
    for (const bool liquidSide : {true, false}) {
        TMartinHouAboveCriticalGrid::TSpan& span = liquidSide ? grid.LiquidSpan : grid.EquationSpan;
        bool first = true;
        for (const TMartinHouStateValues& node : liquidSide ? grid.Liquid : grid.Equation) {
            if (!(node.T > 0)) continue;
            for (int kind = mhH; kind <= mhV; ++kind) {
                const Real value = MartinHouValueOfKind(node, kind);
                span.low[kind] = first ? value : std::min(span.low[kind], value);
                span.high[kind] = first ? value : std::max(span.high[kind], value);
            }
            first = false;
        }
        // No node: no value lies within.
        if (first)
            for (int kind = 0; kind < 7; ++kind) span.low[kind] = 1, span.high[kind] = 0;
    }
    if (k.Status != mhCancelled) k.Status = status;
}

void MartinHouRefuseTwoStates(TMartinHouContext& k, const TMartinHouStateValues& a, const TMartinHouStateValues& b) {
    k.Refusal = {};
    k.Refusal.T1 = a.T;
    k.Refusal.P1 = a.P;
    k.Refusal.T2 = b.T;
    k.Refusal.P2 = b.P;
    k.Fail(mhTwoStates);
}

Real MartinHouSingleRootTemperature(TMartinHouContext& k, Real TMax, Real PMax) {
    const Real Tc = k.Tc(), Pc = k.c(mhPc);
    if (!(Tc > 0) || !(TMax > Tc) || !(PMax > Pc)) return Tc;
    // From the top down, at most 400 steps: the first isotherm with a loop marks the limit.
    const Real step = std::max(0.0025L * Tc, (TMax - Tc) / 400);
    Real T = TMax;
    for (int i = 0; i <= 400 && T >= Tc; ++i, T -= step)
        if (!FallsSteadily(k, T, Pc, PMax)) return T + step;
    return Tc;
}

bool MartinHouAboveCriticalPressure(const TMartinHouContext& k, Real P) {
    return k.AboveCritical.Set() && P > k.c(mhPc);
}

void MartinHouStateAboveCritical(TMartinHouContext& k, bool blend, Real T, Real P, TMartinHouStateValues& st) {
    const TMartinHouAboveCriticalLimits& lim = k.AboveCritical;
    if (!lim.PastLiquidEnd(T)) return MartinHouCompressedLiquid(k, blend, T, P, st);
    if (T >= lim.EquationFrom) {
        TMartinHouStateValues equation;
        EquationStateAt(k, T, P, equation);
        if (k.Failed()) return;
        if (EquationHolds(k, equation)) {
            st = equation;
            return;
        }
    }
    RefuseBand(k, P, T);
}

void MartinHouStateAboveCriticalAt(TMartinHouContext& k, bool blend, Real P, int32_t kind, Real value,
                                   TMartinHouStateValues& st) {
    const TMartinHouAboveCriticalLimits& lim = k.AboveCritical;
    TMartinHouStateValues liquid, equation;
    const bool haveLiquid = MartinHouLiquidAtPressure(k, blend, P, kind, value, lim.LiquidEndReached(), liquid);
    if (k.Status == mhCancelled) return;
    const TSide side = EquationAtPressure(k, P, kind, value, equation);
    if (k.Status == mhCancelled) return;
    if (haveLiquid && side == TSide::Found) return MartinHouRefuseTwoStates(k, liquid, equation);
    if (haveLiquid) {
        st = liquid;
        return;
    }
    if (side == TSide::Found) {
        st = equation;
        return;
    }
    // Neither side: between them, unless the value lies below the liquid's own at its end.
    TMartinHouStateValues end;
    MartinHouCompressedLiquid(k, blend, lim.LiquidEnd, P, end);
    if (k.Failed()) return;
    if (side == TSide::InBand) return RefuseBand(k, P, equation.T);
    if (side != TSide::Above && MartinHouValueOfKind(end, kind) < value) return RefuseBand(k, P);
    k.Fail(mhNotConverged);
}

void MartinHouHoldAboveCritical(TMartinHouContext& k, bool blend, int32_t kind1, Real value1, int32_t kind2,
                                Real value2, TMartinHouStateValues& st) {
    const TMartinHouAboveCriticalLimits& lim = k.AboveCritical;
    if (!lim.Set() || (kind1 == mhT && kind2 == mhP) || kind2 == mhXq || (kind1 == mhH && kind2 == mhU)) return;
    if (k.Status == mhCancelled || k.Status == mhNearCritical || k.Status == mhTwoStates ||
        k.Status == mhNearCriticalLiquid)
        return;
    if (kind1 == mhP) {
        // Above Pc the routine itself answered (MartinHouStateAboveCriticalAt).
        if (!MartinHouAboveCriticalPressure(k, value1) && !k.Failed() && st.x < 0) RefuseNearCriticalLiquid(k, st);
        return;
    }
    if (kind1 == mhT) return HoldWithTemperature(k, value1, kind2, value2, st);
    HoldWithValues(k, blend, kind1, value1, kind2, value2, st);
}

void MartinHouHoldAsTP(TMartinHouContext& k, bool blend, int32_t kind1, Real value1, int32_t kind2, Real value2,
                       TMartinHouStateValues& st) {
    if (!k.AboveCritical.Set() || k.Failed() || (kind1 == mhT && kind2 == mhP) || kind2 == mhXq) return;
    if (st.x >= 0 && st.x <= 1) return;  // a wet state: (T, P) does not tell it
    // A state beyond the range is refused for the range by the caller; (T, P) refuses
    // states and the equation has loops only from 0.9 Tc up.
    const TMartinHouAboveCriticalLimits& lim = k.AboveCritical;
    if (!(st.T >= lim.TMin * (1 - 1e-9L) && st.T <= lim.TMax * (1 + 1e-9L) && st.P <= lim.PMax * (1 + 1e-9L)) ||
        st.T < 0.9L * k.Tc())
        return;
    const TMartinHouStateValues found = st;
    if (!MartinHouStateHoldsAt(k, blend, found.T, found.P)) return RefuseBand(k, found.P, found.T);
    const int32_t status = k.Status;
    TMartinHouStateValues check;
    MartinHouStateTP(k, blend, found.T, found.P, check);
    const bool failed = k.Failed();
    if (k.Status == mhCancelled) return;
    k.Status = status;
    // Next to a saturation line the state of (T, P) may lie on the line's other side
    // within the routines' tolerance: there the inputs' own state stands.
    if (failed || (check.x >= 0 && check.x <= 1) || (check.x < 0) != (found.x < 0)) {
        if (found.T >= k.Tc() || found.x < 0) return;
        const Real Ps = MartinHouSaturationPressure(k, found.T);
        k.Status = status;
        if (std::fabs(found.P / Ps - 1) < 1e-3L) return;
    }
    if (!failed && GivesBack(k, check, kind1, value1) && GivesBack(k, check, kind2, value2)) return;
    k.Refusal = {};
    k.Refusal.T = found.T;
    k.Refusal.P = found.P;
    k.Fail(mhOtherRoot);
}

}  // namespace qel::martinhou
