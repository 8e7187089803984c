// The Martin-Hou pressure and the volume sums of its energy integrals, common to the
// English-unit and the SI family: each evaluates them in its own units on its own
// fields (A, B, C of terms 2 to 6, R, b, k, Alpha, CPrime), with Tc in the same
// temperature unit as T.
//
// The program's own Martin-Hou kernel (properties/fluids/kernel/martinhou/) has a
// form of its own that the library cannot share: it keeps v - b within 1e-5..1e5
// where the library raises for v <= b, drops the sixth term beyond Alpha v = 30
// (18 in the entropy) where the library keeps it up to 40, and leaves the sixth term
// out of the energy integrals when CPrime is 0, where the library integrates it.
#pragma once
#include "coldmere/CheckedMath.h"
#include "coldmere/fluids/Refrigerant.h"

namespace coldmere {

// The sixth term counts while Alpha > 0 and Alpha v < 40; beyond it is dropped whole.
template <class Fields>
bool SixthTermActive(const Fields& f, double v) {
    return f.Alpha > 0 && f.Alpha * v < 40;
}

// e^(-k T / Tc).
template <class Fields>
double TemperatureFunction(const Fields& f, double T, double Tc) {
    return CheckedExp(-f.k * T / Tc);
}

// P = R T/(v - b) + sum over i = 2..5 of (Ai + Bi T + Ci E)/(v - b)^i + the sixth term.
// (v - b)^i goes through Power, so v <= b raises.
template <class Fields>
double MartinHouPressure(const Fields& f, double T, double v, double Tc) {
    const double E = TemperatureFunction(f, T, Tc);
    const double w = v - f.b;
    double p = 0;
    for (int i = 2; i <= 5; ++i) p += (f.A[i - 2] + f.B[i - 2] * T + f.C[i - 2] * E) / TRefrigerant::Power(w, i);
    p += CheckedDivide(f.R * T, w);
    if (SixthTermActive(f, v)) {
        const double e = CheckedExp(f.Alpha * v);
        p += (f.A[4] + f.B[4] * T + f.C[4] * E) / (e * (1 + f.CPrime * e));
    }
    return p;
}

// Sums X_i/((i - 1)(v - b)^(i - 1)) over i = 2..5 of the A, B and C coefficients, with
// the sixth term's integral W X6 added while that term is active.
struct TMartinHouSums {
    double A = 0, B = 0, C = 0;
};

template <class Fields>
TMartinHouSums MartinHouVolumeSums(const Fields& f, double v) {
    TMartinHouSums s;
    const double w = v - f.b;
    for (int i = 2; i <= 5; ++i) {
        const double d = (i - 1) * TRefrigerant::Power(w, i - 1);
        s.A += f.A[i - 2] / d;
        s.B += f.B[i - 2] / d;
        s.C += f.C[i - 2] / d;
    }
    if (SixthTermActive(f, v)) {
        const double e = CheckedExp(-f.Alpha * v);
        const double W = f.CPrime == 0 ? e / f.Alpha : (e - f.CPrime * CheckedLn(1 + e / f.CPrime)) / f.Alpha;
        s.A += W * f.A[4];
        s.B += W * f.B[4];
        s.C += W * f.C[4];
    }
    return s;
}

}  // namespace coldmere
