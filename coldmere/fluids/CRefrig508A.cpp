/*
 * Computes saturation data and transport properties from direct fits, without a pressure equation.
 * One cubic in ln P each for dew and bubble gives temperature from pressure, and an iterative
 * solver inverts the same cubic for pressure from temperature, so both directions share one set of
 * coefficients. The remaining fits use T or its distance from the critical point.
 */
#include "coldmere/fluids/CRefrig508A.h"
#include <cmath>
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

TRefrigR508A::TRefrigR508A() {
    StoreConstants(CatalogueNumber<TRefrigR508A>(), {296.15, 173.15, 4060000, 2000000, 0.001769912,
                    100.0964319, 140094.3611, -1103.578391, "N/A", "N/A"});
    // Its stored equation-of-state coefficients were not found: SetKnown stays false.
}

namespace {

constexpr double Dew[] = {0.275846, 1.595542, 17.28334, 187.245};
constexpr double Bubble[] = {0.289615, 1.522047, 17.31382, 187.2326};

// P arrives in Pa and the fit wants bar; at 1 bar the logarithm is 0 and the result is c[3],
// 187.245 K for dew.
double TemperatureOfCubic(const double (&c)[4], double P) {
    return Cubic(CheckedLn(P / 100000), c[0], c[1], c[2], c[3]);
}

}  // namespace

double SaturationPressureFromCubic(double a, double b, double c, double d, double T) {
    double P = 1, previous = P;
    for (int step = 0; step < 51; ++step) {
        const double L = CheckedLn(P);
        const double f = ((a * L + b) * L + c) * L + d - T;
        const double f1 = (3 * a * L * L + 2 * b * L + c) / P;
        // f1 and f2 are the first and second derivatives of f by P, not by L, hence the divisions
        // by P and P^2. For dew at 200 K the first step goes from 1 to 1.96 bar, near the root at
        // 1.99.
        const double f2 = (2 * b * (1 - L) + 3 * a * L * (2 - L) - c) / (P * P);
        const double next = P - CheckedDivide(f, f1) - f * f * f2 / (2 * f1 * f1 * f1);
        previous = P;
        P = next;
        if (std::fabs(P - previous) < 1e-5) break;
    }
    // The estimate before the last step.
    return previous * 100000;
}

double TRefrigR508A::PDewT(double T) { return SaturationPressureFromCubic(Dew[0], Dew[1], Dew[2], Dew[3], T); }

double TRefrigR508A::TDewP(double P, double) { return TemperatureOfCubic(Dew, P); }

double TRefrigR508A::PBubT(double T) {
    return SaturationPressureFromCubic(Bubble[0], Bubble[1], Bubble[2], Bubble[3], T);
}

double TRefrigR508A::TBubP(double P, double) { return TemperatureOfCubic(Bubble, P); }

double TRefrigR508A::DPDewDT(double) { throw TDataNotAvailable(); }

double TRefrigR508A::VBubT(double T) {
    const double x = Power(1 - T / FTck, 1 / 3.0);
    // The cubic is a density in kg/m3: at 200 K, x = 0.687 gives about 1501, so the volume is
    // 0.000666 m3/kg.
    return CheckedDivide(1, Cubic(x, 2334.815, -3288.66, 3052.538, 198.9094));
}

double TRefrigR508A::RT(double T) {
    const double x = Power(1 - T / FTck, 1 / 3.0);
    // The fit is in kJ/kg; at 200 K it gives about 156, returned as 156000 J/kg.
    return 1000 * Cubic(x, 329.5361, -946.618, 1085.776, -249.986);
}

double TRefrigR508A::VISG(double T, double) {
    return FromMillipascalSeconds(7.468496e-08 * T * T + 0.01077659 - 0.71422286 / T);
}

double TRefrigR508A::TCONG(double T, double) { return 1.03923e-07 * T * T + 0.006956163 - 0.664503 / T; }

double TRefrigR508A::VISBub(double T) {
    return SaturatedLiquid(
        T, [](double T) { return FromMillipascalSeconds(Cubic(T, -1.885509e-07, 0.000148327, -0.0399992, 3.777924)); });
}

double TRefrigR508A::TCONBub(double T) {
    return SaturatedLiquid(
        T, [](double T) { return Cubic(T, 1.007624e-08, -6.353104e-06, 0.001076552, 0) + 10.760998 / T; });
}

}  // namespace coldmere
