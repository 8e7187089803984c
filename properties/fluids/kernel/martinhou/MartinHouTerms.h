// The volume terms of the Martin-Hou equation of state: the pressure, its two
// derivatives and the volume sums of the energy integrals, from the coefficients of
// one fluid in any one consistent unit system. The program and the refrigerant
// library both evaluate them here; each passes the rule it keeps at the edges of the
// equation's range (TMartinHouTermRule). Coefficients in, values and a status out:
// nothing here throws or keeps state. Defined in the header so that the library's
// own class archive compiles it as well as the program.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include "properties/fluids/kernel/martinhou/MartinHouContext.h"

namespace qel::martinhou {

// Ai, Bi and Ci of the terms 2..6 lie Stride doubles apart from A, B and C.
struct TMartinHouTermCoefficients {
    const double* A;
    const double* B;
    const double* C;
    int Stride;
    Real R, b, k, Alpha, CPrime;

    Real a(int i) const { return A[(i - 2) * Stride]; }
    Real bi(int i) const { return B[(i - 2) * Stride]; }
    Real c(int i) const { return C[(i - 2) * Stride]; }
};

// How the terms behave where the equation runs out of range.
struct TMartinHouTermRule {
    // v - b kept within 1e-5 .. 1e5, or else v <= b fails with mhLogOfNonPositive.
    bool ClampFreeVolume;
    // The sixth term counts while 0 < |Alpha v| <= its limit, or, when the rule is
    // signed, while 0 < Alpha v < its limit.
    bool SignedSixthTerm;
    Real PressureLimit, DerivativeLimit, EnthalpyLimit, EntropyLimit;
    // With CPrime = 0 the energy integrals leave the sixth term out, or integrate it
    // as e^(-Alpha v)/Alpha.
    bool IntegrateWithoutCPrime;
    // The entropy's C6 integral counts only while c' ln(1 + 1/(c' E)) exceeds this.
    Real EntropyCMinimumL;
};

// The program's rule: the clamps keep every ordinary path away from a failure.
inline constexpr TMartinHouTermRule ProgramTermRule{true, false, 30, 25, 30, 18, false, 1e-7L};
// The refrigerant library's rule: v <= b fails, the sixth term counts up to Alpha v
// = 40 everywhere and is integrated whatever CPrime.
inline constexpr TMartinHouTermRule LibraryTermRule{false, true, 40, 40, 40, 40, true, -1};

enum class TMartinHouIntegral { Enthalpy, Entropy };

// Sums X_i/((i - 1) w^(i - 1)) over i = 2..5 of the A, B and C coefficients, with the
// sixth term's integral (X6/Alpha)(1/E - L) added while the rule counts it.
struct TMartinHouVolumeSums {
    Real A = 0, B = 0, C = 0;
};

// The terms of the fluid a context reads, from its coefficient record.
inline TMartinHouTermCoefficients MartinHouTermsOf(const TMartinHouContext& k) {
    return {k.C + 16, k.C + 17, k.C + 18, 3, k.c(mhGasConstant), k.c(mhCoVolume), k.c(mhK), k.c(mhAlpha), k.c(mhCPrime)};
}

namespace terms {

inline void Fail(int32_t& status, int32_t failure) {
    if (status == mhOk) status = failure;
}

inline bool SixthTermCounts(const TMartinHouTermCoefficients& f, const TMartinHouTermRule& rule, Real v, Real limit) {
    const Real av = f.Alpha * v;
    if (rule.SignedSixthTerm) return av > 0 && av < limit;
    return av != 0 && std::fabs(av) <= limit;
}

}  // namespace terms

// w = v - b under the rule; a failed w is returned as 1.
inline Real MartinHouFreeVolume(const TMartinHouTermCoefficients& f, const TMartinHouTermRule& rule, Real v,
                                int32_t& status) {
    const Real w = v - f.b;
    if (rule.ClampFreeVolume) return std::max(1e-5L, std::min(1e5L, w));
    if (!(w > 0)) {
        terms::Fail(status, mhLogOfNonPositive);
        return 1;
    }
    return w;
}

// Theta = e^(-k T / Tc).
inline Real MartinHouTheta(const TMartinHouTermCoefficients& f, Real T, Real Tc, int32_t& status) {
    const Real th = std::exp(-f.k * T / Tc);
    if (!std::isfinite(th)) terms::Fail(status, mhExpOverflow);
    return th;
}

// The sixth term's volume function 1/(E (1 + c' E)), E = e^(Alpha v); 0 where the
// rule drops the term.
inline Real MartinHouSixthTerm(const TMartinHouTermCoefficients& f, const TMartinHouTermRule& rule, Real v) {
    if (!terms::SixthTermCounts(f, rule, v, rule.PressureLimit)) return 0;
    const Real E = std::exp(f.Alpha * v);
    return 1 / (E * (1 + f.CPrime * E));
}

// P = R T/w + sum over i = 2..5 of (Ai + Bi T + Ci Theta)/w^i + the sixth term.
inline Real MartinHouTermPressure(const TMartinHouTermCoefficients& f, const TMartinHouTermRule& rule, Real T,
                                  Real v, Real Tc, int32_t& status) {
    const Real w = MartinHouFreeVolume(f, rule, v, status), th = MartinHouTheta(f, T, Tc, status);
    Real p = f.R * T / w, wi = w;
    for (int i = 2; i <= 5; ++i) {
        wi *= w;
        p += (f.a(i) + f.bi(i) * T + f.c(i) * th) / wi;
    }
    return p + (f.a(6) + f.bi(6) * T + f.c(6) * th) * MartinHouSixthTerm(f, rule, v);
}

// dP/dv at constant T.
inline Real MartinHouTermDPDV(const TMartinHouTermCoefficients& f, const TMartinHouTermRule& rule, Real T, Real v,
                              Real Tc, int32_t& status) {
    const Real w = MartinHouFreeVolume(f, rule, v, status), th = MartinHouTheta(f, T, Tc, status);
    Real d = -f.R * T / (w * w), wi = w * w;
    for (int i = 2; i <= 5; ++i) {
        wi *= w;
        d -= i * (f.a(i) + f.bi(i) * T + f.c(i) * th) / wi;
    }
    if (terms::SixthTermCounts(f, rule, v, rule.DerivativeLimit)) {
        const Real alpha = f.Alpha, cp = f.CPrime, E = std::exp(alpha * v), denominator = E + cp * E * E;
        d += (f.a(6) + f.bi(6) * T + f.c(6) * th) * (-(alpha * E + 2 * alpha * cp * E * E) / (denominator * denominator));
    }
    return d;
}

// dP/dT at constant v.
inline Real MartinHouTermDPDT(const TMartinHouTermCoefficients& f, const TMartinHouTermRule& rule, Real T, Real v,
                              Real Tc, int32_t& status) {
    const Real w = MartinHouFreeVolume(f, rule, v, status), th = MartinHouTheta(f, T, Tc, status), kt = f.k / Tc;
    Real d = f.R / w, wi = w;
    for (int i = 2; i <= 5; ++i) {
        wi *= w;
        d += (f.bi(i) - kt * f.c(i) * th) / wi;
    }
    return d + (f.bi(6) - kt * f.c(6) * th) * MartinHouSixthTerm(f, rule, v);
}

inline TMartinHouVolumeSums MartinHouTermSums(const TMartinHouTermCoefficients& f, const TMartinHouTermRule& rule,
                                              Real v, TMartinHouIntegral integral, int32_t& status) {
    TMartinHouVolumeSums s;
    const Real w = MartinHouFreeVolume(f, rule, v, status);
    Real wi = 1;
    for (int i = 2; i <= 5; ++i) {
        wi *= w;
        const Real d = (i - 1) * wi;
        s.A += f.a(i) / d;
        s.B += f.bi(i) / d;
        s.C += f.c(i) / d;
    }
    const bool entropy = integral == TMartinHouIntegral::Entropy;
    const Real cp = f.CPrime;
    if (!terms::SixthTermCounts(f, rule, v, entropy ? rule.EntropyLimit : rule.EnthalpyLimit)) return s;
    if (cp == 0 && !rule.IntegrateWithoutCPrime) return s;
    const Real E = std::exp(f.Alpha * v);
    Real L = 0;
    if (cp != 0) {
        const Real x = 1 + 1 / (cp * E);
        if (!(x > 0)) {
            terms::Fail(status, mhLogOfNonPositive);
            return s;
        }
        L = cp * std::log(x);
    }
    const Real e = 1 / E - L;
    s.A += f.a(6) / f.Alpha * e;
    s.B += f.bi(6) / f.Alpha * e;
    if (!entropy || L > rule.EntropyCMinimumL) s.C += f.c(6) / f.Alpha * e;
    return s;
}

}  // namespace qel::martinhou
