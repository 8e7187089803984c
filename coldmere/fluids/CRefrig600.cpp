/*
 * Supplies one fluid's constants and transport fits, leaving pressure, enthalpy and entropy to the
 * base class, which works from the Fields record. Gas properties pass through GasTransport with
 * two fits in T, the second for saturated vapour. Liquid properties use one SaturatedLiquid fit
 * each.
 */
#include "coldmere/fluids/CRefrig600.h"
#include "coldmere/fluids/PressureCorrection.h"
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

TRefrigR600::TRefrigR600() {
    StoreConstants(CatalogueNumber<TRefrigR600>(), {423.95, 134.86, 3718095.9, 5000000, 0.004902, 58.12,
                    453052.5334, 2147.260879,
                    "K. E. Starling, Fluid Thermodynamic Properties for Light "
                    "Petroleum Systems, Gulf Publishing Company, 1973.",
                    AshraeTransportCitation});
    T0 = 200;
    Fields = ReynoldsSetR600;
}

double TRefrigR600::VISG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Linear, T, P,
        [](double T) { return KineticViscosity(T, 509.379, 0.92242, -29982.9); },
        [](double T) { return FromMillipascalSeconds(Cubic(T, 5.76271e-09, -5.50648e-06, 0.00177391, -0.184254)); });
}

double TRefrigR600::TCONG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Linear, T, P,
        [](double T) {
            // A square root over a series in 1/T: at 300 K, 17.32 / 1080.5 = 0.0160 W/(m K).
            return CheckedDivide(CheckedSqrt(T),
                                 591.8723 - 383027 / T + 242217000 / (T * T) - 25000800000 / (T * T * T));
        },
        [](double T) {
            // Both cubics give 0.0364 at 400 K. The upper one sums terms as large as 155 to reach
            // that, so rounding its coefficients would ruin the result.
            return T > 400 ? Cubic(T, 7.78831e-07, -0.000952245, 0.3884574, -52.83254)
                           : Cubic(T, 4.32544e-09, -3.47063e-06, 0.00102766, -0.0961581);
        });
}

double TRefrigR600::VISBub(double T) {
    return SaturatedLiquid(T, [](double T) {
        // At 280 K the upper form gives 0.187 mPa s and the lower 0.193, a small step.
        return FromMillipascalSeconds(T >= 280 ? CheckedExp(4961.5 / T - 11.3668 - 629503 / (T * T))
                                               : CheckedExp(667.788 / T - 3.99009 - 3083.53 / (T * T)));
    });
}

double TRefrigR600::TCONBub(double T) {
    return SaturatedLiquid(T, [](double T) { return 0.234 - 0.00039167 * T; });
}

}  // namespace coldmere
