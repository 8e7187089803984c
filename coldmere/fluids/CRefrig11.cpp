/*
 * Gives R11 vapour and saturated-liquid viscosity and conductivity from temperature fits, on top
 * of the Martin-Hou equations it inherits. The gas methods hand a pair of fits to GasTransport and
 * the liquid methods hand one to SaturatedLiquid. The fit coefficients are literals, separate from
 * Set.
 */
#include "coldmere/fluids/CRefrig11.h"
#include "coldmere/fluids/PressureCorrection.h"
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

TRefrigR11::TRefrigR11() {
    StoreConstants(CatalogueNumber<TRefrigR11>(), {471.16, 203.15, 4402600, 7500000, 0.001824,
                    137.381222, -308.0083745, -0.1239488098, DowningCitation, AshraeTransportCitation});
    Set = MartinHouUKSetR11;
}

double TRefrigR11::VISG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Linear, T, P,
        [](double T) { return KineticViscosity(T, 511.161, 0.43547, -50128); },
        [](double T) { return FromMillipascalSeconds(Cubic(T, 6.97587e-09, -7.43805e-06, 0.00266248, -0.30672)); });
}

double TRefrigR11::TCONG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Linear, T, P, [](double T) { return 2.28456e-05 * FahrenheitLike(T) + 0.00597101; },
        [](double T) {
            // The cubic takes the converted temperature but the line takes T in kelvin, so their
            // arguments are not interchangeable. At 400 K the line gives 0.019084 - 0.00649 =
            // 0.012594; 425 K itself takes the cubic.
            return T >= 425 ? Cubic(FahrenheitLike(T), 1.80285e-08, -1.7771e-05, 0.00585935, -0.631543)
                            : 4.771e-05 * T - 0.00649;
        });
}

double TRefrigR11::VISBub(double T) {
    return SaturatedLiquid(T, [](double T) {
        return FromMillipascalSeconds(T >= 440 ? CheckedExp(14409 / T - 21.6083 - 2560800 / (T * T))
                                               : CheckedExp(840.172 / T - 3.6859));
    });
}

double TRefrigR11::TCONBub(double T) {
    // 0.0945 is the value at 273.15 K; at 293.15 K it has fallen to 0.08888.
    return SaturatedLiquid(T, [](double T) { return 0.0945 - 0.000281 * (T - 273.15); });
}

}  // namespace coldmere
