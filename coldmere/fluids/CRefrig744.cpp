/*
 * Gives carbon dioxide its constants, ideal-gas integrals and transport fits on top of the 19-term
 * Reynolds equation. The constructor fills T0, which IdealGasPart passes on with its polynomial.
 * Gas viscosity and conductivity hand GasTransport a pair of fits in T with a linear pressure
 * correction; the liquid properties hand SaturatedLiquid one fit each.
 */
#include "coldmere/fluids/CRefrig744.h"
#include "coldmere/fluids/PressureCorrection.h"
#include "coldmere/fluids/ReynoldsForms.h"
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

TRefrigR744::TRefrigR744() {
    StoreConstants(CatalogueNumber<TRefrigR744>(), {304.21, 216.58, 7383400, 20000000, 0.002155172, 44.01,
                    400115.1059, 2653.264688,
                    "W. C. Reynolds, Thermodynamic Properties in SI: graphs, "
                    "tables and computational equations for forty substances, "
                    "Stanford University, 1979.",
                    AshraeTransportCitation});
    T0 = 216.54;
    Fields = ReynoldsSetR744;
    // Must follow the assignment of the whole set, which would overwrite this R.
    Fields.R = {{UniversalGasConstant / FRMol}, true};
}

double TRefrigR744::IdealGasPart(uint8_t Selector, double T) {
    // cv0 = CV1/T + CV2 + CV3 T + CV4 T^2 + CV5 T^3 + CV6 T^4, the published six.
    static constexpr double CV[6] = {8726.361, 184.004, 1.914025, -0.001667825, 7.30595e-07, -1.25529e-10};
    return InverseTPolynomialIdealGas(Selector, CV, T, T0);
}

double TRefrigR744::VISG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Linear, T, P,
        [](double T) {
            // 500 K itself takes the lower fit; at 300 K its denominator is about 1.155, giving
            // 1.5e-5 Pa s.
            return T > 500 ? KineticViscosity(T, 158.228, 0.63901, -848.31)
                           : CheckedDivide(1e-6 * CheckedSqrt(T),
                                           144.833 / T + 0.64883 + 5559.13 / (T * T) - 1029337 / (T * T * T));
        },
        [](double T) { return FromMillipascalSeconds(Cubic(T, 3.83723e-08, -2.81036e-05, 0.00691154, -0.5576)); });
}

double TRefrigR744::TCONG(double T, double P) {
    return GasTransport(
        *this, TPressureCorrection::Linear, T, P,
        [](double T) {
            // In Btu/(h ft F) on the Fahrenheit-like scale, to W/(m K).
            const double t = FahrenheitLike(T);
            double K;
            if (t >= 500) {
                K = CheckedDivide(CheckedSqrt(t), 1.03025 - 369.806 / t + 405666 / (t * t) - 100877000 / (t * t * t));
            } else if (t >= 100) {
                K = CheckedDivide(CheckedSqrt(t), 105.739 / t + 0.97627 - 19793.2 / (t * t) + 936092 / (t * t * t));
            } else {
                // On the Fahrenheit-like scale t can reach zero, where its reciprocals break down,
                // so the coldest range uses an absolute scale: 280 K gives r = 504 and K = 8.72.
                const double r = 1.8 * T - 0.0005;
                K = CheckedDivide(CheckedSqrt(r), 1559.05 / r - 0.12812 - 99028.2 / (r * r));
            }
            // K is in thousandths of the English unit, hence the 1000: 8.72 becomes 0.0151.
            return 1.72958 * K / 1000;
        },
        [](double T) {
            return (3.162260317 - 0.001882066 * T - 2.52625e-05 * T * T) / (1 - 0.005756698 * T + 8.17013e-06 * T * T) /
                   1000;
        });
}

double TRefrigR744::VISBub(double T) {
    return SaturatedLiquid(T, [](double T) {
        // Terms as large as 47 cancel to about 0.091 mPa s at 280 K, so the coefficients need all
        // their digits.
        return FromMillipascalSeconds(Cubic(T, -7.1950272e-07, 0.00059350117, -0.1642056, 15.332896));
    });
}

double TRefrigR744::TCONBub(double T) {
    return SaturatedLiquid(T, [](double T) { return Cubic(T, -2.50323e-08, 1.77897e-05, -0.00542169, 0.77501); });
}

}  // namespace coldmere
