/*
 * Feeds the constants and the Martin-Hou coefficient set of R22 to the inherited equation of state
 * and adds transport correlations. The gas ones go through GasTransport with the pressure, the
 * liquid ones through SaturatedLiquid with temperature alone.
 */
#include "coldmere/fluids/CRefrig22.h"
#include "coldmere/fluids/PressureCorrection.h"
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

TRefrigR22::TRefrigR22() {
    StoreConstants(CatalogueNumber<TRefrigR22>(), {369.15, 123.15, 4977400, 30000000, 0.001906, 86.48,
                    -300.7027574, -0.0871418666, DowningCitation, AshraeTransportCitation});
    Set = MartinHouUKSetR22;
}

// The viscosity asks for the logarithmic pressure correction, the conductivity for the linear one.
double TRefrigR22::VISG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Logarithmic, T, P,
        [](double T) { return KineticViscosity(T, 239.551, 0.61943, -7605.74); },
        [](double T) { return FromMillipascalSeconds(Cubic(T, 2.02506e-09, -1.5084e-06, 0.000420115, -0.031501)); });
}

double TRefrigR22::TCONG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Linear, T, P, [](double T) { return 6e-05 * T - 0.007; },
        [](double T) { return 6.2306e-05 * T - 0.007605; });
}

double TRefrigR22::VISBub(double T) {
    return SaturatedLiquid(T, [](double T) {
        // The quadratic gives the viscosity itself, the exponential its logarithm. They nearly
        // meet at the switch: at 310 K about 0.186 and 0.187 mPa s, and 310 K itself takes the
        // exponential.
        return FromMillipascalSeconds(T > 310 ? 0.0124147 * T - 1.65108 - 2.09286e-05 * T * T
                                              : CheckedExp(532.855 / T - 3.39554));
    });
}

double TRefrigR22::TCONBub(double T) {
    return SaturatedLiquid(T, [](double T) { return 0.1001 - 0.000495 * (T - 273.15); });
}

}  // namespace coldmere
