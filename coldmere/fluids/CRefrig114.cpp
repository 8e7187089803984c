/*
 * Gives R114 its transport properties from temperature fits, on top of the inherited Martin-Hou
 * equations. Vapour viscosity goes through GasTransport with the logarithmic correction, whereas
 * vapour conductivity is computed directly and ignores pressure.
 */
#include "coldmere/fluids/CRefrig114.h"
#include "coldmere/fluids/PressureCorrection.h"
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

TRefrigR114::TRefrigR114() {
    StoreConstants(CatalogueNumber<TRefrigR114>(), {418.85, 179.15, 3259000, 20000000,
                    0.001717, 170.94, -334.1335048, -0.1492017796, DowningCitation, AshraeTransportCitation});
    Set = MartinHouUKSetR114;
}

double TRefrigR114::VISG(double T, double P) {
    // Both fits depend on T alone, so P can act only through GasTransport.
    return GasTransport(
        *this, TPressureCorrection::Logarithmic, T, P,
        [](double T) { return KineticViscosity(T, 434.124, 0.51357, -41996); },
        [](double T) { return FromMillipascalSeconds(Cubic(T, 4.73144e-09, -4.43555e-06, 0.0014201, -0.14274)); });
}

double TRefrigR114::TCONG(double T, double) {
    const double T2 = T * T, T3 = T2 * T;
    double d;
    if (T < 408)
        d = 3302260 / T - 2716.32 - 971911000 / T2 + 112280000000 / T3;
    else if (T < 473)
        d = 426815 / T - 67.4606 + 17802300 / T2;
    else
        d = 3796.36 - 6305570 / T + 3858250000 / T2 - 718839000000 / T3;
    // d is the divisor under the square root of T, from one of three ranges; 408 K takes the
    // middle one and 473 K the last. At 400 K the first gives 1219.26, so the result is 20 /
    // 1219.26 = 0.0164.
    return CheckedDivide(CheckedSqrt(T), d);
}

double TRefrigR114::VISBub(double T) {
    return SaturatedLiquid(T, [](double T) {
        return FromMillipascalSeconds(T >= 360 ? CheckedExp(Cubic(T, -1.92593e-07, 0.000202802, -0.07248, 8.98644))
                                               : CheckedExp(1011.47 / T - 4.4636));
    });
}

double TRefrigR114::TCONBub(double T) {
    return SaturatedLiquid(T, [](double T) { return 0.071 - 0.000261 * (T - 273.15); });
}

}  // namespace coldmere
