/*
 * Supplies one fluid's constants and its viscosity and conductivity fits, while the equation of
 * state comes from the record put in Set. The gas methods give GasTransport two fits in T, the
 * second for saturated vapour, along with the pressure and the object itself. The liquid methods
 * depend on T alone and pass a single fit to SaturatedLiquid.
 */
#include "coldmere/fluids/CRefrig502.h"
#include "coldmere/fluids/PressureCorrection.h"
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

TRefrigR502::TRefrigR502() {
    StoreConstants(CatalogueNumber<TRefrigR502>(), {355.35, 203.15, 4081800, 7500000, 0.001783, 111.6,
                    -326.778068, -0.1138041505, DowningCitation, AshraeTransportCitation});
    Set = MartinHouUKSetR502;
}

double TRefrigR502::VISG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Linear, T, P, [](double T) { return KineticViscosity(T, 192.77, 0.6997, 20.394); },
        [](double T) { return FromMillipascalSeconds(Cubic(T, 4.89888e-09, -3.80282e-06, 0.00102897, -0.085173)); });
}

double TRefrigR502::TCONG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Linear, T, P,
        [](double T) { return Cubic(T, 3.44533e-10, -2.68221e-07, 0.000125755, -0.01118); },
        [](double T) {
            // This branch counts from 459.67, not 457.67.
            const double t = 1.8 * T - 459.67;
            // The two pieces nearly meet at t = 120, or 322.04 K: 0.01298 from the cubic against
            // 0.01295 from the line.
            return t >= 120 ? 1.73073 * Cubic(t, 6.58333e-08, -2.7775e-05, 0.00391717, -0.17636)
                            : 1.73073 * (1.8e-05 * t + 0.00532444);
        });
}

double TRefrigR502::VISBub(double T) {
    return SaturatedLiquid(T, [](double T) {
        // There is a small step at 270 K: 0.234 mPa s from the upper form, 0.241 from the lower.
        return FromMillipascalSeconds(T >= 270 ? CheckedExp(6104.13 / T - 13.586 - 763533 / (T * T))
                                               : CheckedExp(666.021 / T - 3.88835));
    });
}

double TRefrigR502::TCONBub(double T) {
    return SaturatedLiquid(T, [](double T) { return 0.0742 - 0.000391 * (T - 273.15); });
}

}  // namespace coldmere
