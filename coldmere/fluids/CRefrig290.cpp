/*
 * Feeds the constants and coefficient groups of propane to the inherited equation of state and
 * adds transport correlations. Each gas property gives GasTransport two functions of temperature
 * and asks for the linear pressure correction; the liquid ones depend on temperature alone. Both
 * conductivities change to a separate cubic near the critical point.
 */
#include "coldmere/fluids/CRefrig290.h"
#include "coldmere/fluids/PressureCorrection.h"
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

TRefrigR290::TRefrigR290() {
    StoreConstants(CatalogueNumber<TRefrigR290>(), {369.82, 143.15, 4235930, 7500000, 0.005066, 44.09, 453198.297,
                    2461.034611,
                    "K. E. Starling, Fluid Thermodynamic Properties for Light "
                    "Petroleum Systems, Gulf Publishing Company, 1973.",
                    AshraeTransportCitation});
    // T0 is set apart from the stored constants. The groups that follow are matched by position,
    // so their order must stay that of the family's type, with R first.
    T0 = 200;
    // The published row of R290, as the family stores it.
    Fields = {
        {{188.7326}, true},  // R
        {{257.9108, 0.001366892, 34010440, 1076728000, 33758790000, 0.7856721, 1.096523e-05, 166110.3, 163.9769,
          5.728034e-09, 9.15727e-06},
         true},                                                                                               // BWR
        {{-6.2309993, -0.4422686, -1.8839624, 0.36383362, 15.177354, 112.16551, 276.3584, 235.85357}, true},  // VP
        {{300}, true},                                                                                        // Tp
        {{197.38193, -21.307184, 3352.2024, -7704.0243, 7522.4059, -2566.3363}, true},                        // DL
        {{205821.7, -1910.9547, 11.622054, -0.009795151, 4.5167026e-06, -8.6345035e-10}, true},               // CV
    };
}

double TRefrigR290::VISG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Linear, T, P,
        [](double T) {
            // The factor 1e-6 brings the result to Pa s: at 300 K the denominator is about 2.098
            // and the viscosity 8.25e-06 Pa s.
            return CheckedDivide(1e-6 * CheckedSqrt(T),
                                 276.643 / T + 1.05077 + 31205 / (T * T) - 5972160 / (T * T * T));
        },
        [](double T) { return FromMillipascalSeconds(Cubic(T, 2.80976e-08, -2.58451e-05, 0.00794972, -0.8086)); });
}

double TRefrigR290::TCONG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Linear, T, P,
        [](double T) {
            return CheckedDivide(CheckedSqrt(T), 127296 / T + 166.094 + 24384600 / (T * T) - 2508930000 / (T * T * T));
        },
        [](double T) {
            // In the upper cubic, terms as large as 263 cancel to about 0.03 near 350 K, so its
            // coefficients must not be rounded. 350 K itself takes the lower cubic here.
            return T > 350 ? Cubic(T, 2.01834e-06, -0.00213338, 0.7521807, -88.43036)
                           : Cubic(T, 4.04528e-09, -3.16824e-06, 0.000951424, -0.089257);
        });
}

double TRefrigR290::VISBub(double T) {
    return SaturatedLiquid(
        T, [](double T) { return FromMillipascalSeconds(CheckedExp(915.183 / T - 4.83768 - 37930.9 / (T * T))); });
}

double TRefrigR290::TCONBub(double T) {
    return SaturatedLiquid(T, [](double T) {
        // Here 350 K takes the cubic, unlike in TCONG. The two forms nearly meet, at about 0.0721
        // and 0.0723 W/(m K), and the cubic again depends on the full digits of its coefficients.
        return T >= 350 ? Cubic(T, -2.31708252e-06, 0.00246525634, -0.874717, 103.574026) : 0.23979 - 0.00047857 * T;
    });
}

}  // namespace coldmere
