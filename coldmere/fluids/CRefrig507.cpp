/*
 * Fills a Martin-Hou record from molar coefficients, rescales it to a mass basis, and adds a dew
 * curve, its slope and a liquid volume. The rescaling happens once, in the constructor. Later
 * calls therefore find Set per kilogram.
 */
#include "coldmere/fluids/CRefrig507.h"
#include <cmath>
#include "coldmere/fluids/TransportForms.h"
#include "coldmere/fluids/VolumeByEntropy.h"

namespace coldmere {

TRefrigR507::TRefrigR507() {
    StoreConstants(CatalogueNumber<TRefrigR507>(), {344.05, 226.42, 3793559, 3700000, 0.002000007, 98.859,
                    273971.5484, 1638.152918, "N/A", "N/A"});
    // Stored in the molar form and converted below.
    Set = {{-1.155474424, 0.0002969257184, -1.000373917e-08, -8.626268645e-13, 0},
           {0.001145467279, -5.377157208e-07, 0, 3.600680308e-15, 0},
           {-24.76798058, 0.004620309453, 0, -1.66352522e-11, 0},
           8.31441,
           3.726197247e-05,
           5.474999905,
           0,
           0,
           {0.001168450165, 0.2933759987, -0.0001722328452, 0, 0, 522.7897339, 0, 0, 0}};
    // FRMol has to be stored first. Molar volume is M v, so a coefficient over (V - b)^i takes
    // M^i, while b, R and the heat capacity terms take M once: R becomes 8.31441 / 0.098859 =
    // 84.10 J/(kg K).
    const double M = FRMol / 1000;
    for (int i = 2; i <= 5; ++i) {
        const double Mi = std::pow(M, i);
        Set.A[i - 2] /= Mi;
        Set.B[i - 2] /= Mi;
        Set.C[i - 2] /= Mi;
    }
    Set.b /= M;
    Set.R /= M;
    for (int j = 0; j < 5; ++j) Set.CP[j] /= M;
    SetKnown = true;
}

double TRefrigR507::PDewT(double T) {
    return CheckedExp(-3878.108 / T + 38.08714 - 0.05658851 * T + 6.591921e-05 * T * T);
}

// P times the derivative of PDewT's exponent, so 0.00013183842 is twice 6.591921e-05; the two
// methods must change together.
double TRefrigR507::DPDewDT(double T) { return PDewT(T) * (3878.108 / (T * T) - 0.05658851 + 0.00013183842 * T); }

double TRefrigR507::VBubT(double T) {
    static constexpr double D[] = {656.034485, 1546.96533, -2199.76318, 1485.84998};
    return VolumeOfDensitySeries(T, 1 / FVck, D);
}

double TRefrigR507::VTS(uint8_t, double T, double S, double) { return VolumeByEntropy(*this, T, S); }

}  // namespace coldmere
