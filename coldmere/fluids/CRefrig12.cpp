/*
 * Feeds the constants and the Martin-Hou coefficient set of R12 to the inherited equation of state
 * and adds its transport properties. Each gas property hands GasTransport two functions of
 * temperature alone, together with T, P and the kind of pressure correction. Each liquid property
 * hands SaturatedLiquid a single function of temperature.
 */
#include "coldmere/fluids/CRefrig12.h"
#include "coldmere/fluids/PressureCorrection.h"
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

TRefrigR12::TRefrigR12() {
    StoreConstants(CatalogueNumber<TRefrigR12>(), {385.15, 183.15, 4157600, 7500000, 0.001792,
                    120.92, -319.8789723, -0.0504302682, DowningCitation, AshraeTransportCitation});
    // The published set, VP4 at its full 4.73044244e-03 (rounded to 0.0047304424 it
    // puts PDewT(273.15 K) 0.014 Pa lower, 308609.45 instead of 308609.46 Pa).
    Set = MartinHouUKSetR12;
}

double TRefrigR12::VISG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Linear, T, P,
        [](double T) { return KineticViscosity(T, 188.969, 0.75309, -803.786); },
        [](double T) { return FromMillipascalSeconds(Cubic(T, 6.96937e-09, -5.99112e-06, 0.0017545, -0.16244)); });
}

double TRefrigR12::TCONG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Linear, T, P,
        [](double T) {
            // The fit takes its temperature in degrees Rankine: 300 K gives r = 540 and a
            // conductivity of about 0.0097 W/(m K).
            const double r = 1.8 * T;
            return CheckedDivide(CheckedSqrt(r), 716749.2 / r + 420.391 + 188680200 / (r * r));
        },
        [](double T) {
            const double t = FahrenheitLike(T);
            return 2.7736e-08 * t * t + 2.67941e-05 * t + 0.00744906;
        });
}

double TRefrigR12::VISBub(double T) {
    return SaturatedLiquid(T, [](double T) {
        // 340 K itself still takes the exponential, which gives about 0.163 mPa s there. The
        // factor 0.001 brings the quadratic to Pa s, as the conversion does for the exponential.
        return T > 340 ? 0.001 * (0.01591 * T - 2.3601 - 2.5e-05 * T * T)
                       : FromMillipascalSeconds(CheckedExp(681.713 / T - 3.81728));
    });
}

double TRefrigR12::TCONBub(double T) {
    return SaturatedLiquid(T, [](double T) { return 0.0783 - 0.000366 * (T - 273.15); });
}

}  // namespace coldmere
