/*
 * Feeds the constants and the Martin-Hou coefficient set of R21 to the inherited equation of state
 * and adds a liquid volume and transport correlations. The liquid volume reads its coefficients
 * from the set the constructor stored, while the transport fits carry their own numbers.
 */
#include "coldmere/fluids/CRefrig21.h"
#include "coldmere/fluids/PressureCorrection.h"
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

TRefrigR21::TRefrigR21() {
    StoreConstants(CatalogueNumber<TRefrigR21>(), {451.65, 138.15, 5168000, 2500000, 0.001917, 102.93,
                    -284.7742332, -0.1481183923, DowningCitation, AshraeTransportCitation});
    Set = MartinHouUKSetR21;
}

// The density is a quadratic in degrees Rankine, so 300 K enters as t = 540. Only the first three
// DL coefficients are read.
double TRefrigR21::VBubT(double T) {
    const double t = Rankine(T);
    return VolumeOfDensity(Set.DL[0] + Set.DL[1] * t + Set.DL[2] * t * t);
}

double TRefrigR21::VISG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Logarithmic, T, P,
        [](double T) { return KineticViscosity(T, 321.211, 0.62124, -18166); },
        [](double T) { return FromMillipascalSeconds(Cubic(T, 3.63562e-09, -3.71008e-06, 0.00130222, -0.14336)); });
}

double TRefrigR21::TCONG(double T, double P) {
    // The two lines lie close together: at 300 K they give 0.008825 and 0.008835 W/(m K), so the
    // pressure has little to correct there.
    return GasTransport(
        *this, TPressureCorrection::Linear, T, P, [](double T) { return 4.65e-05 * T - 0.005125; },
        [](double T) { return 4.673e-05 * T - 0.005184; });
}

double TRefrigR21::VISBub(double T) {
    return SaturatedLiquid(T, [](double T) {
        return FromMillipascalSeconds(T >= 390 ? CheckedExp(Cubic(T, -1.15741e-07, 0.000131151, -0.0505821, 6.82161))
                                               : CheckedExp(731.876 / T - 3.60233));
    });
}

double TRefrigR21::TCONBub(double T) {
    return SaturatedLiquid(T, [](double T) { return 0.1118 - 0.000381 * (T - 273.15); });
}

}  // namespace coldmere
