// The Martin-Hou pressure and the volume sums of its energy integrals, common to the
// English-unit and the SI family, evaluated by the equation-of-state kernel the
// library shares with the program. Each family passes its own fields (A, B, C of
// terms 2 to 6, R, b, k, Alpha, CPrime) in its own units, with Tc in the same
// temperature unit as T. The library keeps its own rule at the edges of the
// equation (v <= b fails, the sixth term counts while 0 < Alpha v < 40 and is
// integrated whatever CPrime); a failure the kernel reports, or a value that does
// not fit a double, raises as the library's checked arithmetic does.
#pragma once
#include "coldmere/CheckedMath.h"
#include "properties/fluids/kernel/martinhou/MartinHouTerms.h"

namespace coldmere {

namespace mh = qel::martinhou;

// The kernel's status as the checked arithmetic's raise; a value that is out of a
// double's range raises too.
inline double CheckedTermValue(mh::Real value, int32_t status) {
    if (status == mh::mhExpOverflow) throw TArithmeticFault(TArithmeticFaultKind::Overflow);
    if (status != mh::mhOk) throw TArithmeticFault(TArithmeticFaultKind::InvalidOperation);
    return CheckedFinite(static_cast<double>(value));
}

template <class Fields>
mh::TMartinHouTermCoefficients MartinHouTermsOf(const Fields& f) {
    return {f.A, f.B, f.C, 1, f.R, f.b, f.k, f.Alpha, f.CPrime};
}

// e^(-k T / Tc).
template <class Fields>
double TemperatureFunction(const Fields& f, double T, double Tc) {
    int32_t status = mh::mhOk;
    const mh::Real th = mh::MartinHouTheta(MartinHouTermsOf(f), T, Tc, status);
    return CheckedTermValue(th, status);
}

// P = R T/(v - b) + sum over i = 2..5 of (Ai + Bi T + Ci E)/(v - b)^i + the sixth term.
template <class Fields>
double MartinHouPressure(const Fields& f, double T, double v, double Tc) {
    int32_t status = mh::mhOk;
    const mh::Real p = mh::MartinHouTermPressure(MartinHouTermsOf(f), mh::LibraryTermRule, T, v, Tc, status);
    return CheckedTermValue(p, status);
}

// Sums X_i/((i - 1)(v - b)^(i - 1)) over i = 2..5 of the A, B and C coefficients, with
// the sixth term's integral added while that term is active.
struct TMartinHouSums {
    double A = 0, B = 0, C = 0;
};

template <class Fields>
TMartinHouSums MartinHouVolumeSums(const Fields& f, double v, mh::TMartinHouIntegral integral) {
    int32_t status = mh::mhOk;
    const mh::TMartinHouVolumeSums s = mh::MartinHouTermSums(MartinHouTermsOf(f), mh::LibraryTermRule, v, integral, status);
    return {CheckedTermValue(s.A, status), CheckedTermValue(s.B, status), CheckedTermValue(s.C, status)};
}

}  // namespace coldmere
