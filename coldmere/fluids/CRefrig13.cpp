/*
 * Feeds the constants and the Martin-Hou coefficient set of R13 to the inherited equation of state
 * and adds transport correlations. The gas ones pass two functions of temperature to GasTransport,
 * which also gets the pressure; the liquid ones depend on temperature alone.
 */
#include "coldmere/fluids/CRefrig13.h"
#include "coldmere/fluids/PressureCorrection.h"
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

TRefrigR13::TRefrigR13() {
    StoreConstants(CatalogueNumber<TRefrigR13>(), {301.95, 92.15, 3865000, 20000000, 0.001729, 104.47,
                    -341.8610837, -0.0970469576, DowningCitation, AshraeTransportCitation});
    Set = MartinHouUKSetR13;
}

// The viscosity asks for the logarithmic pressure correction, while the conductivity below asks
// for the linear one.
double TRefrigR13::VISG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Logarithmic, T, P,
        [](double T) { return KineticViscosity(T, 328.51, 0.41108, -27963); },
        [](double T) { return FromMillipascalSeconds(Cubic(T, 6.82401e-09, -4.47949e-06, 0.00103016, -0.071136)); });
}

double TRefrigR13::TCONG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Linear, T, P,
        [](double T) {
            // Degrees Rankine again: 300 K gives r = 540 and about 0.0121 W/(m K).
            const double r = 1.8 * T;
            return CheckedDivide(CheckedSqrt(r), 405567.1 / r + 529.2954 + 184449000 / (r * r));
        },
        [](double T) { return 3.78286e-05 * FahrenheitLike(T) + 0.00963774; });
}

double TRefrigR13::VISBub(double T) {
    return SaturatedLiquid(T, [](double T) {
        return FromMillipascalSeconds(T >= 270 ? CheckedExp(0.019373 * T - 3.875e-05 * T * T - 2.27223)
                                               : CheckedExp(564.472 / T - 4.08106));
    });
}

double TRefrigR13::TCONBub(double T) {
    // The line would reach zero only near 368 K, well above the critical 301.95 K, so it stays
    // positive for the liquid.
    return SaturatedLiquid(T, [](double T) { return 0.0497 - 0.000522 * (T - 273.15); });
}

}  // namespace coldmere
