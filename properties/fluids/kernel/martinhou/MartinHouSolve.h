// What the state routines share: the working state, the one-dimensional root finder,
// the bubble and dew temperatures at a pressure and the saturated quantities at a
// temperature.
#pragma once
#include <algorithm>
#include <cmath>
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
