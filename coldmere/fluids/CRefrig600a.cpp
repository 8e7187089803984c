/*
 * Supplies one fluid's constants and transport fits on top of a base class that takes its equation
 * of state from Fields. Gas properties go through GasTransport with two fits in T, the second for
 * saturated vapour. Several fits come in two pieces, so a change to one piece has to be checked
 * against the other where they join.
 */
#include "coldmere/fluids/CRefrig600a.h"
#include "coldmere/fluids/PressureCorrection.h"
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

TRefrigR600a::TRefrigR600a() {
    StoreConstants(CatalogueNumber<TRefrigR600a>(), {409.07, 113.55, 3684547, 5000000,
                    0.0051412, 58.12, 432864.334, 2135.85441,
                    "K. E. Starling, Fluid Thermodynamic Properties for Light "
                    "Petroleum Systems, Gulf Publishing Company, 1973.",
                    AshraeTransportCitation});
    T0 = 200;
    Fields = ReynoldsSetR600a;
}

double TRefrigR600a::VISG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Linear, T, P,
        [](double T) { return KineticViscosity(T, 490.637, 0.942511, -26977); },
        [](double T) { return FromMillipascalSeconds(Cubic(T, 4.76981e-09, -4.35798e-06, 0.00135278, -0.13451)); });
}

double TRefrigR600a::TCONG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Linear, T, P,
        [](double T) {
            return CheckedDivide(CheckedSqrt(T),
                                 783.601 - 575705 / T + 298347000 / (T * T) - 30283800000 / (T * T * T));
        },
        [](double T) {
            // Kelvin to Fahrenheit, because these coefficients take tF; the switch at 215 lies at
            // 374.82 K, where the pieces give 0.0325 above and 0.0316 below.
            const double tF = (T - 273.15) * 1.8 + 32;
            return tF > 215 ? 1.72958 * (0.129 - 0.00105 * tF + 2.5e-06 * tF * tF)
                            : 1.72958 * Cubic(tF, 4.07925e-10, -4.37063e-09, 3.47492e-05, 0.00695455);
        });
}

double TRefrigR600a::VISBub(double T) {
    return SaturatedLiquid(T, [](double T) {
        // The pieces agree at 320 K: 0.1350 mPa s from the cubic, 0.1349 from the exponential.
        return FromMillipascalSeconds(T >= 320 ? Cubic(T, -2.53367e-08, 2.59535e-05, -0.00984075, 1.45668)
                                               : CheckedExp(801.1 / T - 4.50689));
    });
}

double TRefrigR600a::TCONBub(double T) {
    return SaturatedLiquid(T, [](double T) {
        // At exactly 350 K the lower cubic applies; it gives 0.0875 there and the upper one
        // 0.0876.
        return T > 350 ? Cubic(T, -1.85018e-07, 0.00020526, -0.076224, 9.55429)
                       : Cubic(T, -3.74087e-10, 2.32906e-07, -0.000401145, 0.21544);
    });
}

}  // namespace coldmere
