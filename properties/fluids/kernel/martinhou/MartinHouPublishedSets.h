// The Martin-Hou sets that the program and the refrigerant library both use: R11,
// R12, R13, R14, R22, R114, R500 and R502 as published, and the set derived for R123.
// Their values stand once, in MartinHouPublishedSets.inc (written by
// tools/martinhou/make_coefficient_sets.py); each side includes it into an array of
// this record with its own floating type, so that every value is the literal the
// data file gives, read as that type.
#pragma once

namespace qel::martinhou {

// English units: T in R, P in psia, v in ft3/lbm, h in Btu/lbm, s in Btu/(lbm R).
template <class Real>
struct TMartinHouPublishedSet {
    const char* Fluid;
    int DataSet;       // the program's data set
    Real DL[7];        // saturated-liquid density Af..Gf, lbm/ft3
    Real VP[6];        // vapour pressure V1..V6
    Real R;            // gas constant, psia ft3/(lbm R)
    Real b;            // covolume, ft3/lbm
    Real A[5], B[5], C[5];  // the equation's terms 2 to 6
    Real k;            // exponent of e^(-k T/Tc)
    Real Alpha;        // exponent of the sixth term; 0 switches it off
    Real CPrime;       // constant of the sixth term's denominator
    Real Cv[5];        // ideal-gas cv0 = a + b' T + c T^2 + d T^3 + f / T^2, Btu/(lbm R)
    Real X, Y;         // enthalpy and entropy constants
    Real TcR;          // critical temperature, R
};

inline constexpr int MartinHouPublishedSetCount = 9;

}  // namespace qel::martinhou
