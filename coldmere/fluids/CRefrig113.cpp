/*
 * Gives R113 its liquid volume and its transport properties from temperature fits, on top of the
 * inherited Martin-Hou equations. VBubT reads its density coefficients from Set, so it depends on
 * the constructor's assignment, while the transport fits carry theirs as literals.
 */
#include "coldmere/fluids/CRefrig113.h"
#include "coldmere/fluids/PressureCorrection.h"
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

TRefrigR113::TRefrigR113() {
    StoreConstants(CatalogueNumber<TRefrigR113>(), {487.25, 238.15, 3437000, 20000000,
                    0.001736, 187.39, -333.2289187, -0.4373577957, DowningCitation, AshraeTransportCitation});
    Set = MartinHouUKSetR113;
}

double TRefrigR113::VBubT(double T) {
    // The quadratic expects degrees Rankine, so kelvin put straight into it would give a wrong
    // density.
    const double t = Rankine(T);
    return VolumeOfDensity(Set.DL[0] + Set.DL[1] * t + Set.DL[2] * t * t);
}

double TRefrigR113::VISG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Logarithmic, T, P,
        [](double T) { return KineticViscosity(T, 102.528, 1.35268, -1935.51); },
        [](double T) { return FromMillipascalSeconds(Cubic(T, 3.68034e-09, -4.09574e-06, 0.00154214, -0.18404)); });
}

double TRefrigR113::TCONG(double T, double) {
    // Pressure plays no part here. At 400 K the divisor is 15147.6 - 5040.06 - 12292.56 + 3779.64
    // = 1594.62, giving 20 / 1594.62 = 0.01254.
    return CheckedDivide(CheckedSqrt(T), 6059040 / T - 5040.06 - 1966810000 / (T * T) + 241897000000 / (T * T * T));
}

double TRefrigR113::VISBub(double T) {
    return SaturatedLiquid(T, [](double T) {
        return FromMillipascalSeconds(T >= 390 ? CheckedExp(Cubic(T, -1.4763e-07, 0.000186521, -0.0802662, 11.95738))
                                               : CheckedExp(1184.99 / T - 4.36098));
    });
}

double TRefrigR113::TCONBub(double T) {
    return SaturatedLiquid(T, [](double T) { return 0.0802 - 0.000205 * (T - 273.15); });
}

}  // namespace coldmere
