/*
 * Evaluates one fluid's property correlations from the coefficient record that the context points
 * to. Pressure, its derivatives and the volume-dependent parts of enthalpy and entropy are
 * delegated to shared term routines, while the saturation curves, liquid density and latent heat
 * are computed here. Volume at (T, P) is the inverse problem: it first consults the saturation
 * pressure to choose between liquid and vapour, then iterates on the pressure function. Failures
 * set the context's status while a number is still returned, so a caller must test Failed() before
 * using a result. Apart from the saturation temperature, the routines do not clear an earlier
 * failure.
 */
#include "properties/fluids/kernel/martinhou/MartinHouEquation.h"

#include <algorithm>
#include <cmath>
#include "properties/fluids/kernel/martinhou/MartinHouTerms.h"

namespace qel::martinhou {

namespace {

constexpr Real Ln10 = 2.302585093L;
// The common-logarithm helper divides by this rounder constant.
constexpr Real Ln10Short = 2.3025851L;

// x^y for x > 0, 0 otherwise: (1 - T/Tc)^n is 0 at and above Tc.
Real PowerOrZero(Real x, Real y) { return x > 0 ? std::exp(y * std::log(x)) : 0.0L; }

// Infinity and NaN both count as overflow; the 1 returned keeps later arithmetic finite. Underflow
// to 0 passes as a valid result.
Real GuardedExp(TMartinHouContext& k, Real x) {
    const Real e = std::exp(x);
    if (!std::isfinite(e)) {
        k.Fail(mhExpOverflow);
        return 1;
    }
    return e;
}

Real GuardedLn(TMartinHouContext& k, Real x) {
    if (x <= 0) {
        k.Fail(mhLogOfNonPositive);
        return 1;
    }
    return std::log(x);
}

// v - b kept within 1e-5 .. 1e5.
Real FreeVolume(const TMartinHouContext& k, Real v) {
    int32_t unused = mhOk;
    return MartinHouFreeVolume(MartinHouTermsOf(k), ProgramTermRule, v, unused);
}

Real Theta(const TMartinHouContext& k, Real T) {
    int32_t unused = mhOk;
    return MartinHouTheta(MartinHouTermsOf(k), T, k.Tc(), unused);
}

}  // namespace

Real MartinHouPressure(const TMartinHouContext& k, Real T, Real v) {
    // The program's rule clamps v - b, so the terms have nothing to fail on.
    int32_t unused = mhOk;
    return MartinHouTermPressure(MartinHouTermsOf(k), ProgramTermRule, T, v, k.Tc(), unused);
}

// Negative where the isotherm is stable; NewtonVolume takes a positive value as the sign of the
// unstable middle branch.
Real MartinHouDPDV(const TMartinHouContext& k, Real T, Real v) {
    int32_t unused = mhOk;
    return MartinHouTermDPDV(MartinHouTermsOf(k), ProgramTermRule, T, v, k.Tc(), unused);
}

Real MartinHouDPDT(const TMartinHouContext& k, Real T, Real v) {
    int32_t unused = mhOk;
    return MartinHouTermDPDT(MartinHouTermsOf(k), ProgramTermRule, T, v, k.Tc(), unused);
}

Real MartinHouSaturationPressure(TMartinHouContext& k, Real T) {
    if (T <= 0) {
        k.Fail(mhNotConverged);
        return MartinHouFailed;
    }
    const Real V1 = k.c(8), V2 = k.c(9), V3 = k.c(10), V4 = k.c(11), V5 = k.c(12), V6 = k.c(13);
    if (k.DataSet <= 8) {
        Real log10P = V1 + V2 / T + V3 * std::log(T) / Ln10Short + V4 * T;
        // The term exists only below V6, where its logarithm is defined. It tends to 0 as T
        // approaches V6, so dropping it there leaves no jump.
        if (V6 - T > 0) log10P += V5 * ((V6 - T) / T) * std::log(V6 - T) / Ln10Short;
        // Converts the common logarithm to a natural exponent: log10P = 2 gives exp(4.605), or 100
        // psia.
        return GuardedExp(k, Ln10 * log10P);
    }
    const Real lnP = V1 / T + V2 + V3 * T + V4 * PowerOrZero(1 - T / k.Tc(), 1.5L) + V5 * T * T;
    return GuardedExp(k, lnP);
}

Real MartinHouDewPressure(TMartinHouContext& k, Real T) {
    if (T <= 0) {
        k.Fail(mhNotConverged);
        return MartinHouFailed;
    }
    const double* W = k.C + mhW1;
    // The same form as the natural-logarithm bubble curve with its own five coefficients, used
    // whatever the DataSet.
    const Real lnP = W[0] / T + W[1] + W[2] * T + W[3] * PowerOrZero(1 - T / k.Tc(), 1.5L) + W[4] * T * T;
    return GuardedExp(k, lnP);
}

Real MartinHouSaturationTemperature(TMartinHouContext& k, Real P) {
    k.Status = mhOk;
    const Real Tc = k.Tc();
    // The bracket below would climb to Tc - 0.01 R for ever.
    const Real top = Tc - 0.01L;
    // This test also proves that the vapour pressure at top exceeds P, which the upward walk below
    // relies on to end.
    if (P >= MartinHouSaturationPressure(k, top) && !k.Failed()) {
        k.Fail(mhNotConverged);
        return Tc;
    }
    if (k.Failed()) return Tc;
    Real T1 = 0.75L * Tc;
    Real F1 = P - MartinHouSaturationPressure(k, T1);
    const Real direction = F1 > 0 ? 1 : -1;
    const auto sign = [](Real x) { return x < 0 ? -1 : 1; };
    Real T2 = T1, F2 = F1;
    for (;;) {
        T2 += direction * 0.02L * Tc;
        // From 0.75 Tc in steps of 0.02 Tc, the thirteenth step upward would reach 1.01 Tc; it is
        // pulled back to top, where the sign must change.
        if (T2 > Tc) T2 = top;
        F2 = P - MartinHouSaturationPressure(k, T2);
        if (T2 > Tc || T2 < 0 || sign(F2) != sign(F1)) break;
    }
    Real T = T2;
    for (int step = 1;; ++step) {
        if (step > 50) {
            k.Fail(mhNotConverged);
            break;
        }
        // False position: the new point replaces the end whose residual has the same sign, so T1
        // and T2 keep enclosing the root.
        T = T1 - F1 * (T2 - T1) / (F2 - F1);
        const Real F = P - MartinHouSaturationPressure(k, T);
        if (sign(F) == sign(F1)) {
            T1 = T;
            F1 = F;
        } else {
            T2 = T;
            F2 = F;
        }
        // The tolerance is in psia, not in degrees: where the vapour pressure rises 2 psia per R,
        // T is good to about 0.05 R.
        if (std::fabs(F) < 0.1L) break;
    }
    return T;
}

Real MartinHouLiquidDensity(const TMartinHouContext& k, Real T) {
    // The floor keeps the roots real at and above Tc. There the cube root is 0.01 and the square
    // root 0.001, so the density stays close to c(1).
    const Real tau = std::max(1e-6L, 1 - T / k.Tc());
    const Real t3 = std::cbrt(tau);
    return k.c(1) + k.c(2) * t3 + k.c(3) * t3 * t3 + k.c(4) * tau + k.c(5) * tau * t3 + k.c(6) * std::sqrt(tau) +
           k.c(7) * tau * tau;
}

namespace {

// Newton on P(T, v) = P for the vapour root from the compressibility z0; steps
// counts the Newton steps taken.
Real NewtonVolume(TMartinHouContext& k, Real T, Real P, Real z0, int& steps) {
    const Real R = k.c(mhGasConstant);
    const Real Zc = k.c(mhPc) * k.c(mhVc) / (R * k.Tc());
    if (P <= 0) P = 1;
    Real v = z0 * R * T / P;
    const Real vs = v;
    const Real tolerance = P > 1 ? 2e-5L * P : 1e-5L * vs;
    Real next = v;
    steps = 0;
    for (;;) {
        ++steps;
        k.Poll();
        Real F = MartinHouPressure(k, T, v) - P;
        const Real D = MartinHouDPDV(k, T, v);
        Real delta = D != 0 ? F / D : v;
        next = v - delta;
        // Bounded: at a pressure so high that v itself lies below 1e-6 the halving
        // would never leave that band.
        for (int halving = 0; halving < 64 && next > 1e-20L && next < 1e-6L && v > 0; ++halving) {
            delta /= 2;
            next = v - delta;
        }
        const Real Z = P * next / (R * T);
        // Keeps the iterate out of the dense region by putting it back at the critical
        // compressibility: with Zc = 0.27, a step to Z below 0.243 returns to Z = 0.27.
        if (Z < 0.9L * Zc) next = Zc * R * T / P;
        // A match with D > 0 lies on the unstable branch and is no vapour root. The run restarts
        // at 0.9 of its first volume, and F is overwritten so that the rejected point's residual
        // cannot end the loop.
        if ((std::fabs(F) < tolerance && D > 0) || Z < 0.05L) {
            v = 0.9L * vs;
            F = 1;
        } else {
            v = next;
        }
        // Callers recognise a run that gave up by steps above 50; no status is set here for it.
        if (std::fabs(F) < tolerance || steps > 50 || k.Aborted) break;
    }
    return next;
}

}  // namespace

Real MartinHouVolume(TMartinHouContext& k, Real T, Real P) {
    // The 1e-5 psia margin keeps a state at its own saturation pressure on the vapour root despite
    // rounding.
    if (P - MartinHouSaturationPressure(k, T) > 1e-5L && T < k.Tc()) return 1 / MartinHouLiquidDensity(k, T);
    int steps = 0;
    Real v = NewtonVolume(k, T, P, 1, steps);
    if (k.Failed() || steps <= 50) return v;
    // A second start at 0.4 of the ideal-gas volume can reach a dense vapour root that the first
    // start missed.
    v = NewtonVolume(k, T, P, 0.4L, steps);
    if (k.Failed() || steps <= 50) return v;
    if (P <= 0) P = 1;
    // Near the critical point neither run settles: the scaled critical volume stands in.
    if (std::fabs(T / k.Tc() - 1) > 0.05L) k.Fail(mhNotConverged);
    // This keeps Z equal to the critical compressibility: at 2 Pc and 1.02 Tc it gives 0.51 vc.
    // Within 5 % of Tc it is returned without a failure status.
    return k.c(mhVc) * (k.c(mhPc) / P) * (T / k.Tc());
}

Real MartinHouVolumeOnEquation(TMartinHouContext& k, Real T, Real P) {
    // P <= 0 must leave here, because the bracketing search divides by P.
    if (P <= 0 || (P - MartinHouSaturationPressure(k, T) > 1e-5L && T < k.Tc())) return MartinHouVolume(k, T, P);
    int steps = 0;
    for (const Real z0 : {1.0L, 0.4L}) {
        const Real v = NewtonVolume(k, T, P, z0, steps);
        if (k.Failed() || steps <= 50) return v;
    }
    return MartinHouLargestRootVolume(k, T, P);
}

// Needs P > 0 and a clear status on entry, since any pending failure ends the scan at its first
// step.
Real MartinHouLargestRootVolume(TMartinHouContext& k, Real T, Real P) {
    // Down a logarithmic grid from well beyond the ideal-gas volume to the co-volume:
    // the first sign change of P(T, v) - P holds the largest root, then bisection.
    const Real b = k.c(mhCoVolume);
    auto f = [&](Real v) { return MartinHouPressure(k, T, v) - P; };
    Real hi = 4 * k.c(mhGasConstant) * T / P, fHi = f(hi);
    for (int i = 0; i < 400 && hi > b; ++i) {
        k.Poll();
        if (k.Failed()) return hi;
        // Each step shortens the distance to the co-volume by 5 %, so 400 steps reach about 1e-9
        // of the starting distance.
        const Real lo = b + (hi - b) * 0.95L, fLo = f(lo);
        if ((fLo > 0) != (fHi > 0)) {
            Real a = lo, c = hi, fa = fLo;
            for (int n = 0; n < 200 && (c - a) > 1e-13L * c; ++n) {
                const Real m = (a + c) / 2, fm = f(m);
                if ((fm > 0) == (fa > 0)) {
                    a = m;
                    fa = fm;
                } else {
                    c = m;
                }
            }
            return (a + c) / 2;
        }
        hi = lo;
        fHi = fLo;
    }
    k.Fail(mhNotConverged);
    return MartinHouFailed;
}

Real MartinHouEnthalpy(TMartinHouContext& k, Real T, Real v, Real P) {
    if (T <= 0) {
        k.Fail(mhNotConverged);
        return MartinHouFailed;
    }
    const Real th = Theta(k, T), Tc = k.Tc(), J = MartinHouJ;
    const double* cv = k.C + mhCvA;
    // The heat-capacity polynomial integrated over T, plus P v in Btu/lbm. P is taken as given, so
    // it must belong to the same T and v.
    Real h = cv[0] * T + cv[1] * T * T / 2 + cv[2] * T * T * T / 3 + cv[3] * T * T * T * T / 4 - cv[4] / T + J * P * v;
    int32_t status = mhOk;
    const TMartinHouVolumeSums sums = MartinHouTermSums(MartinHouTermsOf(k), ProgramTermRule, v, TMartinHouIntegral::Enthalpy, status);
    if (status != mhOk) k.Fail(status);
    // The C terms vary with temperature as exp(-K T/Tc); subtracting T times their temperature
    // derivative gives the factor 1 + K T/Tc. The last term is the constant that fixes the
    // enthalpy's zero.
    h += J * sums.A + J * (1 + k.c(mhK) * T / Tc) * th * sums.C + k.c(mhX);
    return h;
}

Real MartinHouEntropy(TMartinHouContext& k, Real T, Real v) {
    if (T <= 0) {
        k.Fail(mhNotConverged);
        return MartinHouFailed;
    }
    const Real w = FreeVolume(k, v), th = Theta(k, T), J = MartinHouJ;
    const double* cv = k.C + mhCvA;
    // Here the heat capacity is divided by T before integration, hence the logarithm and the lower
    // powers. The clamped free volume keeps the second logarithm's argument positive.
    Real s = cv[0] * GuardedLn(k, T) + cv[1] * T + cv[2] * T * T / 2 + cv[3] * T * T * T / 3 - cv[4] / (2 * T * T) +
             J * k.c(mhGasConstant) * GuardedLn(k, w);
    int32_t status = mhOk;
    const TMartinHouVolumeSums sums = MartinHouTermSums(MartinHouTermsOf(k), ProgramTermRule, v, TMartinHouIntegral::Entropy, status);
    if (status != mhOk) k.Fail(status);
    s += -J * sums.B + J * (k.c(mhK) / k.Tc()) * th * sums.C + k.c(mhY);
    return s;
}

Real MartinHouLatentHeat(TMartinHouContext& k, Real P, Real vf, Real vg, Real T) {
    const Real Tc = k.Tc();
    if (std::lround(k.c(mhBlendIndicator)) == 0) {
        const Real V1 = k.c(8), V2 = k.c(9), V3 = k.c(10), V4 = k.c(11), V5 = k.c(12), V6 = k.c(13);
        Real slope;
        if (k.DataSet <= 8) {
            const Real v6log = V6 - T > 0 ? V6 * (std::log(V6 - T) / Ln10) : 0;
            // The derivative of ln P for the common-logarithm curve; below V6, the -V5/T part
            // comes from differentiating the factor (V6 - T)/T and the logarithm together.
            slope = -Ln10 * (V2 + V5 * v6log) / (T * T) + (V3 - V5) / T + Ln10 * V4;
        } else {
            Real reduced = 1 - T / Tc;
            if (reduced <= 0) reduced = 1e-6L;
            slope = -V1 / (T * T) + V3 - 1.5L * V4 * std::sqrt(reduced) / Tc + 2 * V5 * T;
        }
        // Clapeyron's relation: slope is d(ln P)/dT, so P times slope is dP/dT. It must stay the
        // derivative of the curve in MartinHouSaturationPressure; change both together.
        return P * slope * T * MartinHouJ * (vg - vf);
    }
    // A blend uses a fitted quartic instead, in which P, vf and vg play no part. At and above Tc
    // the power is 0, so the result stays constant.
    const Real g = PowerOrZero(1 - T / Tc, 0.3333L) - k.c(mhG0);
    const double* L = k.C + mhL0;
    return L[0] + g * (L[1] + g * (L[2] + g * (L[3] + g * L[4])));
}

}  // namespace qel::martinhou
