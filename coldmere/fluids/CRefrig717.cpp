/*
 * Computes pressure, enthalpy and entropy from one reduced equation in density and temperature,
 * valid in form for liquid and vapour alike, so the phase argument is ignored. The enthalpy and
 * entropy formulas are integrals of the pressure equation and share its b coefficients, which
 * means a change to one term must be carried into all three. The dew curve, liquid volume and
 * transport properties are separate fits that don't use that equation.
 */
#include "coldmere/fluids/CRefrig717.h"
#include <cmath>
#include "coldmere/fluids/PressureCorrection.h"
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

namespace {

// Element 0 is a filler, so that the subscripts match the numbering of the terms.
constexpr double b[11] = {0,           2.1518441, -5.0420969,  -2.0263398, -1.0331007, 1.2179486,
                          -0.98753174, 1.9041669, 0.013864372, -1.1754653, 2.207015};  // b[1..10]
// Z has to equal R Tck / (Pck Vck) for the constructor's constants, 488.2 * 405.5 / (11353000 *
// 0.0042735) = 4.080, or the P V term in HGTV no longer equals P times V.
constexpr double Z = 4.080162;  // P/Pck = Z Tr delta for the ideal gas
constexpr double c0 = 1.86926, c1 = 0.000115645, c2 = 2.19428e-06;

}  // namespace

TRefrigR717::TRefrigR717() {
    StoreConstants(CatalogueNumber<TRefrigR717>(), {405.5, 195.49, 11353000, 20000000, 0.0042735, 17.032, 971.0311397,
                    -1.5610734, NotAvailableText, "Thermophysical properties of Refrigerants. ASHRAE 1976"});
}

double TRefrigR717::PTV(uint8_t, double T, double V) {
    const double d = CheckedDivide(FVck, V), Tr = T / FTck, d2 = d * d, d3 = d2 * d;
    const double E = CheckedExp(-1.1 * d2);
    const double reduced = Z * Tr * d + d2 * (b[1] * Tr + b[2] + b[3] / (Tr * Tr) + b[4] / std::pow(Tr, 4)) +
                           d3 * (b[5] * Tr + b[6] + b[7] / (Tr * Tr)) + b[8] * std::pow(d, 6) +
                           d3 * (b[9] / (Tr * Tr) + b[10] / std::pow(Tr, 4)) * (1 + 1.1 * d2) * E;
    return FPck * reduced;
}

double TRefrigR717::HGTV(uint8_t, double T, double V) {
    const double R = GasConstant() / 1000, d = CheckedDivide(FVck, V), Tr = T / FTck, d2 = d * d;
    const double E = CheckedExp(-1.1 * d2);
    // Ideal-gas internal energy in kJ/kg: the integral of the heat capacity c0 + c1 T + c2 T^2
    // less R.
    const double X = (c0 - R) * T + c1 * T * T / 2 + c2 * T * T * T / 3;
    // The departure of internal energy from the ideal gas, divided by R Tck. Terms of PTV linear
    // in Tr, b[1] and b[5], cancel out of it, and a 1/Tr^2 term gains the factor 3. The bracket
    // with E is 0 at zero density, so W vanishes there.
    const double W =
        (b[8] * std::pow(d, 5) / 5 +
         (1 - E * (1 + 1.1 * d2 / 2)) * (3 * b[9] / (Tr * Tr) + 5 * b[10] / std::pow(Tr, 4)) / 1.1 +
         d2 * (3 * b[7] / (Tr * Tr) + b[6]) / 2 + d * (3 * b[3] / (Tr * Tr) + b[2] + 5 * b[4] / std::pow(Tr, 4))) /
        Z;
    const double P = PTV(1, T, V);
    // H0 is inside the factor 1000 and so in kJ/kg; HOffset is outside it, in J/kg.
    return 1000 * (X + FTck * R * (P / (FPck * Z * d) + W) + H0) + HOffset;
}

double TRefrigR717::SGTV(uint8_t, double T, double V) {
    const double R = GasConstant() / 1000, d = CheckedDivide(FVck, V), Tr = T / FTck, d2 = d * d;
    const double E = CheckedExp(-1.1 * d2);
    // Entropy over R: the ideal heat capacity integral, ln V, then the density integral of the
    // temperature derivative of PTV. The terms b[2], b[6] and b[8] don't depend on Tr there and so
    // are absent here.
    const double L = CheckedLn(T) * (c0 - R) / R + T * c1 / R + T * T * c2 / (2 * R) + CheckedLn(V) +
                     ((1 - E * (1 + 1.1 * d2 / 2)) * 2 * (b[9] / std::pow(Tr, 3) + 2 * b[10] / std::pow(Tr, 5)) / 1.1 +
                      d2 * (2 * b[7] / std::pow(Tr, 3) - b[5]) / 2 +
                      d * (2 * b[3] / std::pow(Tr, 3) + 4 * b[4] / std::pow(Tr, 5) - b[1])) /
                         Z;
    return 1000 * (R * L + S0) + SOffset;
}

double TRefrigR717::PDewT(double T) {
    const double Tr = T / FTck;
    // At Tr = 1 the first term is 0 and the others sum to 1e-6, so the curve ends at FPck.
    return FPck * CheckedExp(1.81269 * Power(1 - Tr, 1.5) / Tr + 19.667984 - 15.54993 * Tr - 11.079219 / Tr +
                             9.114107 * Tr * Tr - 2.152941 * Tr * Tr * Tr);
}

double TRefrigR717::DPDewDT(double T) {
    const double Tr = T / FTck, rest = 1 - Tr;
    // The exponent of PDewT differentiated by Tr; the division by FTck turns that into a slope per
    // kelvin.
    return PDewT(T) *
           (1.81269 * (-1.5 * Tr * CheckedSqrt(rest) - Power(rest, 1.5)) / (Tr * Tr) - 15.54993 +
            11.079219 / (Tr * Tr) + 18.228214 * Tr - 6.458823 * Tr * Tr) /
           FTck;
}

double TRefrigR717::VBubT(double T) {
    // This test must come first: above Tck the difference is negative, and the line below would
    // run on past Vck.
    if (FTck - T < 0.02) return FVck;
    // In litres per kilogram, 3.6555 is the series' own value 0.35 K below Tck, so the join is
    // smooth in value; halfway up the line gives 3.9645.
    if (FTck - T < 0.35) return (3.6555 + (T - (FTck - 0.35)) * (1000 * FVck - 3.6555) / 0.35) / 1000;
    static constexpr double D[5] = {1.615217, 1.807593, -1.401165, 0.991976, -0.03569048};
    const double x = Power(1 - T / FTck, 1.0 / 3);
    double sum = 0, xi = 1;
    for (double d : D) {
        xi *= x;
        sum += d * xi;
    }
    return CheckedDivide(FVck, 1 + sum);
}

double TRefrigR717::VISG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Linear, T, P,
        [](double T) {
            return T > 500 ? KineticViscosity(T, 481.745, 0.43106, -31700)
                           : CheckedDivide(1e-6 * CheckedSqrt(T),
                                           492.273 / T + 0.41986 - 34532 / (T * T) + 273559 / (T * T * T));
        },
        [](double T) {
            // The cubics meet at 350 K with 0.01375 and 0.01374 mPa s.
            return FromMillipascalSeconds(T > 350 ? Cubic(T, 1.83333e-08, -1.93571e-05, 0.00687245, -0.8064)
                                                  : Cubic(T, 4.72675e-10, -3.35825e-07, 0.00011418, -0.00534835));
        });
}

// The quadratic coefficient of the saturated-vapour branch above t = 240: 4.0e-5, with
// which the branch meets the one below at t = 240 (0.07645 against 0.07672 W/(m K));
// the 4.0 it was once stored as gives values of the order of 1e5 W/(m K).
constexpr double AmmoniaVapourConductivityQ = 4.0e-5;

double TRefrigR717::TCONG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Linear, T, P,
        [](double T) {
            // At 600 K the upper form gives 0.0656 W/(m K) and the lower 0.0659.
            return T >= 600 ? CheckedDivide(CheckedSqrt(T),
                                            140.701 - 37150.1 / T + 181028000 / (T * T) - 45013500000 / (T * T * T))
                            : CheckedDivide(CheckedSqrt(T),
                                            162117 / T + 44.1058 + 30639400 / (T * T) - 5925790000 / (T * T * T));
        },
        [](double T) {
            const double t = FahrenheitLike(T);
            if (t <= 120) return 1.72958 * (0.0115774 + 2.94643e-05 * t + 3.42262e-07 * t * t);
            // At t = 120 this branch gives 0.0341 W/(m K) against 0.0347 from the one before.
            if (t <= 240) return 1.72958 * (0.0182143 - 8.39286e-05 * t + 8.03571e-07 * t * t);
            return 1.72958 * (2.3434 - 0.01918 * t + AmmoniaVapourConductivityQ * t * t);
        });
}

// The handbook's coefficients (2614.41, -7.9732, -243288) were -20 % to +16 % off the
// reference correlation of Fenghour et al. (1995); these are refitted in the same form
// by tools/coldmere/reference_groups.py to transport-Ammonia-saturation.csv: within
// 3.5 % from 200 to 370 K, then +5 % at 375 K, +11 % at 385 K and +21 % at 395 K.
double TRefrigR717::VISBub(double T) {
    NoteOutsideFit("saturated-liquid viscosity", T, 200, 370);
    return SaturatedLiquid(T, [](double T) {
        return FromMillipascalSeconds(
            CheckedExp(1426.9895641412945 / T - 6.0146856095638785 - 73048.49676863589 / (T * T)));
    });
}

double TRefrigR717::TCONBub(double T) {
    return SaturatedLiquid(T, [](double T) { return 1.1713 - 0.002315 * T; });
}

}  // namespace coldmere
