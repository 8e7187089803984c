// What the state routines share: the working state, the one-dimensional root finder,
// the bubble and dew temperatures at a pressure and the saturated quantities at a
// temperature.
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>
#include "properties/fluids/kernel/martinhou/MartinHouEquation.h"

namespace qel::martinhou {

// T, P, h, u, s, v, x in English units. x: 0..1 saturated or two-phase, 100
// superheated or supercritical, -100 compressed liquid.
struct TMartinHouStateValues {
    Real T = 0, P = 0, h = 0, u = 0, s = 0, v = 0, x = 0;
    void SetIntEnergy() { u = h - MartinHouPv * P * v; }
    void SetEnthalpy() { h = u + MartinHouPv * P * v; }
    // The given energy (u when isU, else h) and the other one from it.
    void SetEnergy(bool isU, Real energy) {
        if (isU) {
            u = energy;
            SetEnthalpy();
        } else {
            h = energy;
            SetIntEnergy();
        }
    }
};

inline constexpr Real MartinHouTolerance = 1e-5L;
inline constexpr Real QualitySuperheated = 100, QualityCompressed = -100;

// Newton with a difference slope and step halving on residual(X) = 0 from the start
// in x; at most 50 steps of 11 trials. A flat slope or no convergence: mhNotConverged.
// A trial that fails only counts as a poor step.
template <class Residual>
void MartinHouSolve(TMartinHouContext& k, Real& x, Residual residual) {
    constexpr Real tol = MartinHouTolerance;
    int n = 0;
    Real F = residual(x);
    if (k.Failed()) return;
    for (;;) {
        ++n;
        k.Poll();
        const Real x0 = x, F0 = F;
        x = x0 + std::max(tol * x0, tol);
        const Real F1 = residual(x);
        if (k.Failed()) return;
        const Real D = (F1 - F0) / (x - x0);
        if (std::fabs(D) < 1e-10L) {
            k.Fail(mhNotConverged);
            return;
        }
        Real delta = 2 * F0 / D;
        for (int trial = 0; trial < 11; ++trial) {
            delta /= 2;
            x = x0 - delta;
            k.Status = mhOk;
            F = residual(x);
            if (std::fabs(F) < std::fabs(F0) && !k.Failed()) break;
        }
        if (std::fabs(delta / x) < tol || std::fabs(delta) < 1e-6L || n > 50 || k.Failed()) break;
    }
    if (n > 50) k.Fail(mhNotConverged);
}

// The root of f between lo and hi, where f has the values flo and fhi of opposite
// signs: regula falsi with the Illinois step, to 1e-13 of hi (at most 200 steps). NaN
// where f has no value on the way.
template <class F>
Real MartinHouBracketedRoot(Real lo, Real hi, Real flo, Real fhi, F f) {
    int side = 0;
    for (int step = 0; step < 200 && hi - lo > 1e-13L * std::fabs(hi); ++step) {
        const Real m = (lo * fhi - hi * flo) / (fhi - flo);
        const Real mid = m > lo && m < hi ? m : (lo + hi) / 2;
        const Real fm = f(mid);
        if (!std::isfinite(fm)) return std::numeric_limits<Real>::quiet_NaN();
        if (fm == 0) return mid;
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
    return (lo + hi) / 2;
}

// A root of f on [a, b]: the first sign change on a grid of n steps (geometric when
// the ends are both positive and far apart), then MartinHouBracketedRoot. f gives NaN
// where it has no value; such points break the grid. False when the grid has no sign
// change or the search is cancelled.
template <class F>
bool MartinHouRootOnGrid(TMartinHouContext& k, Real a, Real b, int n, F f, Real& root) {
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
            root = f0 == 0 ? x0 : MartinHouBracketedRoot(x0, x1, f0, f1, f);
            return std::isfinite(root);
        }
        x0 = x1;
        f0 = f1;
    }
    return false;
}

// The roots of f (at most two) on the points xs: the sign changes between neighbours,
// and where f turns between two neighbours without changing sign on them, the turn
// itself when it reaches zero (two roots close together) or comes within touch of it
// (f only touching zero). The number found.
template <class F>
int MartinHouRootsOnPoints(TMartinHouContext& k, const Real* xs, int n, Real touch, F f, Real roots[2]) {
    constexpr int MaxPoints = 129;
    Real ys[MaxPoints];
    n = std::min(n, MaxPoints);
    for (int i = 0; i < n; ++i) ys[i] = f(xs[i]);
    int found = 0;
    const auto add = [&](Real x) {
        if (found < 2 && std::isfinite(x)) roots[found++] = x;
    };
    for (int i = 0; i + 1 < n && found < 2 && k.Status != mhCancelled; ++i) {
        const Real y0 = ys[i], y1 = ys[i + 1];
        if (!std::isfinite(y0) || !std::isfinite(y1)) continue;
        if (y0 == 0) {
            add(xs[i]);
            continue;
        }
        if ((y0 > 0) != (y1 > 0)) {
            add(MartinHouBracketedRoot(xs[i], xs[i + 1], y0, y1, f));
            continue;
        }
        if (i + 2 >= n || !std::isfinite(ys[i + 2]) || (ys[i + 2] > 0) != (y0 > 0) ||
            !(std::fabs(y1) < std::fabs(y0) && std::fabs(y1) < std::fabs(ys[i + 2])))
            continue;
        // The turn of f between xs[i] and xs[i + 2] by golden section on |f|.
        constexpr Real g = 0.6180339887498948482L;
        Real a = xs[i], b = xs[i + 2], c = b - g * (b - a), d = a + g * (b - a);
        Real fc = f(c), fd = f(d);
        for (int step = 0; step < 80 && b - a > 1e-13L * std::fabs(b); ++step) {
            if (!std::isfinite(fc) || !std::isfinite(fd)) break;
            if ((fc > 0) != (y0 > 0) || (fd > 0) != (y0 > 0)) break;
            if (std::fabs(fc) < std::fabs(fd)) {
                b = d, d = c, fd = fc, c = b - g * (b - a), fc = f(c);
            } else {
                a = c, c = d, fc = fd, d = a + g * (b - a), fd = f(d);
            }
        }
        // A point past zero ends the search: the turn crosses it there.
        const bool cCrosses = std::isfinite(fc) && (fc > 0) != (y0 > 0);
        const bool dCrosses = std::isfinite(fd) && (fd > 0) != (y0 > 0);
        const bool useC = cCrosses || (!dCrosses && std::fabs(fc) < std::fabs(fd));
        const Real xm = useC ? c : d, fm = useC ? fc : fd;
        if (!std::isfinite(fm)) continue;
        if ((fm > 0) != (y0 > 0)) {
            add(MartinHouBracketedRoot(xs[i], xm, y0, fm, f));
            add(MartinHouBracketedRoot(xm, xs[i + 2], fm, ys[i + 2], f));
        } else if (std::fabs(fm) <= touch) {
            add(xm);
        }
        ++i;
    }
    return found;
}

// Bubble and dew temperature at P (the same for a pure fluid).
void MartinHouSaturationTemperatures(TMartinHouContext& k, bool blend, Real P, Real& Tb, Real& Td);

// Saturated liquid and vapour at T and the saturation pressure Ps.
struct TMartinHouSaturated {
    Real vf = 0, vg = 0, hg = 0, sg = 0, hfg = 0;
};
// vf, vg, hg, sg and hfg at (T, Ps); vg computed at Ps.
TMartinHouSaturated MartinHouSaturatedAt(TMartinHouContext& k, Real T, Real Ps);

// Two-phase pressure at quality x: the bubble pressure, or between bubble and dew.
Real MartinHouTwoPhasePressure(TMartinHouContext& k, bool blend, Real T, Real x);

}  // namespace qel::martinhou
