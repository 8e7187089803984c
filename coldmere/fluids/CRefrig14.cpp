/*
 * Feeds the constants and the Martin-Hou coefficient set of R14 to the inherited equation of state
 * and adds the transport correlations it has.
 */
#include "coldmere/fluids/CRefrig14.h"
#include "coldmere/fluids/PressureCorrection.h"
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

TRefrigR14::TRefrigR14() {
    StoreConstants(CatalogueNumber<TRefrigR14>(), {227.45, 88.25, 3741000, 20000000, 0.001598, 88.01,
                    -298.5130332, 0.0126485197, DowningCitation, AshraeTransportCitation});
    Set = MartinHouUKSetR14;
}

// The pressure is ignored: there is no second function to correct towards, as TCONG has.
double TRefrigR14::VISG(double T, double) { return KineticViscosity(T, 103, 0.64625, -3.42714); }

double TRefrigR14::TCONG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Linear, T, P, [](double T) { return 4.11395e-05 * FahrenheitLike(T) + 0.012619; },
        [](double T) {
            const double t = FahrenheitLike(T);
            return 1.5452946e-07 * t * t + 9.4572032e-05 * t + 0.017134227;
        });
}

// The liquid viscosity has no correlation, so a caller must be ready for this exception.
double TRefrigR14::VISBub(double) { throw TDataNotAvailable(); }

double TRefrigR14::TCONBub(double T) {
    // Positive below about 272 K, which covers the liquid up to the critical 227.45 K.
    return SaturatedLiquid(T, [](double T) { return -0.0008 - 0.000792 * (T - 273.15); });
}

}  // namespace coldmere
