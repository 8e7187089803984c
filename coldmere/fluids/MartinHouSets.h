// The stored coefficients of the Martin-Hou members: the 40 fields of an English-unit
// member (psia, ft3/lb, R, Btu/lb) and the 29 of an SI member, each in field order so
// that a set reads as its source lists it.
#pragma once
#include "properties/fluids/kernel/martinhou/MartinHouPublishedSets.h"

namespace coldmere {

struct TMartinHouUKFields {
    double A[5], B[5], C[5];  // terms 2 to 6
    double R;                 // gas constant, psia ft3/(lb R)
    double b;                 // covolume, ft3/lb
    double k;                 // exponent of e^(-k T/Tc)
    double Alpha;             // exponent of the sixth term; 0 switches it off
    double CPrime;            // constant of the sixth term's denominator
    double CvA, CvB, CvC, CvD, CvF;  // ideal-gas cv0(T), Btu/(lb R), T in R
    double RankineOffset;     // added to degrees F to give R
    double TcR;               // critical temperature in R, used inside the equations
    double DL[7];             // saturated-liquid density, lb/ft3
    double VP[6];             // vapour pressure (A to F)
};

struct TMartinHouFields {
    double A[5], B[5], C[5];  // terms 2 to 6
    double R;                 // J/(kg K) once converted
    double b;                 // m3/kg once converted
    double k, Alpha, CPrime;
    double CP[9];             // ideal-gas cp0(T), J/(kg K) once converted
};

extern const TMartinHouUKFields MartinHouUKSetR11, MartinHouUKSetR12, MartinHouUKSetR13, MartinHouUKSetR14, MartinHouUKSetR21,
    MartinHouUKSetR22, MartinHouUKSetR23, MartinHouUKSetR113, MartinHouUKSetR114, MartinHouUKSetR500,
    MartinHouUKSetR502, MartinHouUKSetRC318;
// R123's set as the program's data set 11 holds it, in English units.
extern const qel::martinhou::TMartinHouPublishedSet<double>& MartinHouEnglishSetR123;

// An English-unit set in the SI units of an SI member: A, B, C in Pa (m3/kg)^i (B per
// K), R and the cv0 polynomial in J/(kg K) of T in K, b in m3/kg. The cv0 term in
// 1/T^2 has no place in the polynomial: a set with one gives false.
bool MartinHouFieldsInSI(const qel::martinhou::TMartinHouPublishedSet<double>& english, TMartinHouFields& si);

}  // namespace coldmere
