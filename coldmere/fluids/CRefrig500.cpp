/*
 * Adds viscosity and liquid-conductivity fits to a blend whose equation-of-state coefficients are
 * one predefined Martin-Hou set. Small lambdas hold the fits, and the shared helpers GasTransport
 * and SaturatedLiquid apply them.
 */
#include "coldmere/fluids/CRefrig500.h"
#include "coldmere/fluids/PressureCorrection.h"
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

TRefrigR500::TRefrigR500() {
    StoreConstants(CatalogueNumber<TRefrigR500>(), {378.65, 114.15, 4423000, 20000000, 0.002016, 99.31,
                    -315.0388605, -0.1284857836, DowningCitation, AshraeTransportCitation});
    Set = MartinHouUKSetR500;
}

double TRefrigR500::VISG(double T, double P) {
    // The two fits come in different units, so each converts to Pa s itself; at 300 K the first
    // gives 12.23e-06.
    return GasTransport(
        *this, TPressureCorrection::Logarithmic, T, P,
        [](double T) { return 1e-6 * (-1.57563e-05 * T * T + 0.052918 * T - 2.22841); },
        [](double T) { return FromMillipascalSeconds(Cubic(T, 4.26522e-09, -3.55137e-06, 0.0010315, -0.09247)); });
}

double TRefrigR500::TCONG(double, double) { throw TDataNotAvailable(); }

double TRefrigR500::VISBub(double T) {
    return SaturatedLiquid(T, [](double T) {
        // Each limit belongs to the piece above it. At 250 K the first two pieces give 0.3041 and
        // 0.3047 mPa s.
        if (T < 250) return FromMillipascalSeconds(Cubic(T, -8.60917e-07, 0.000653613, -0.16897, 15.14758));
        if (T < 325) return FromMillipascalSeconds(Cubic(T, -1.58812e-07, 0.000149874, -0.048563, 5.5598));
        return FromMillipascalSeconds(Cubic(T, -1.59394e-06, 0.00167947, -0.59149, 69.73516));
    });
}

double TRefrigR500::TCONBub(double T) {
    // The fit is in degrees Celsius: 0.0846 W/(m K) at 0 and 0.07475 at 25.
    return SaturatedLiquid(T, [](double T) { return 0.0846 - 0.000394 * (T - 273.15); });
}

}  // namespace coldmere
