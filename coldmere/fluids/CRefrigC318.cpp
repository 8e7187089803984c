/*
 * Gives RC318 its constants and transport fits; the English-unit Martin-Hou family computes the
 * equation of state from the set chosen in the constructor. Of the transport properties only the
 * gas viscosity is corrected for pressure, logarithmically.
 */
#include "coldmere/fluids/CRefrigC318.h"
#include "coldmere/fluids/PressureCorrection.h"
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

TRefrigRC318::TRefrigRC318() {
    StoreConstants(CatalogueNumber<TRefrigRC318>(), {388.45, 231.75, 2781000, 20000000, 0.001611,
                    200.04, -447.758862, -1.46019885, DowningCitation, AshraeTransportCitation});
    Set = MartinHouUKSetRC318;
}

double TRefrigRC318::VISG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Logarithmic, T, P,
        [](double T) { return KineticViscosity(T, 161.484, 0.88845, 2275.92); },
        [](double T) { return FromMillipascalSeconds(Cubic(T, 6.60839e-09, -5.85025e-06, 0.00176418, -0.16903)); });
}

double TRefrigRC318::TCONG(double T, double) {
    // The linear coefficient is 1.158167e-4: stored as 1.158167 it made the cubic
    // about 347 W/(m K) at 300 K, where the gas conducts 0.0125.
    return Cubic(T, 1.883028e-10, -1.780429e-07, 1.158167e-4, -0.01135114);
}

double TRefrigRC318::VISBub(double T) {
    return SaturatedLiquid(T, [](double T) {
        // The exponentials are in mPa s, and 310 K itself takes the first; at 300 K the second
        // gives e^-0.995, about 0.37.
        return FromMillipascalSeconds(T >= 310 ? CheckedExp(14974 / T - 25.93454 - 2261240 / (T * T))
                                               : CheckedExp(1138.28 / T - 4.78902));
    });
}

double TRefrigRC318::TCONBub(double T) {
    // Linear in degrees Celsius: 300 K is 26.85, giving about 0.0646 W/(m K).
    return SaturatedLiquid(T, [](double T) { return 0.0737 - 0.000338 * (T - 273.15); });
}

}  // namespace coldmere
