#include "coldmere/fluids/CRefrig23.h"
#include <cmath>
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

TRefrigR23::TRefrigR23() {
    StoreConstants(CatalogueNumber<TRefrigR23>(), {299.05, 173.15, 4830000, 10000000, 0.001905, 70.01,
                    -328.1720642, -0.3110476854, DowningCitation, "N/A"});
    // The published set is kept whole, its sixth term (Alpha = 520) included: dropping
    // two fitted terms would change the equation near and above the critical density.
    Set = MartinHouUKSetR23;
}

double TRefrigR23::PDewT(double T) {
    const double t = Rankine(T);
    const double* vp = Set.VP;
    const double x = vp[0] + vp[1] / t + vp[2] * Log10(t) + vp[3] * t + vp[4] * t * t + vp[5] * t * t * t;
    return PascalPerPsia * Power(10, x);
}

double TRefrigR23::DPDewDT(double T) {
    const double t = Rankine(T), P = PDewT(T), ln10 = std::log(10.0);
    const double* vp = Set.VP;
    return ln10 * P * 1.8 * (vp[2] / (t * ln10) - vp[1] / (t * t) + vp[3] + 2 * vp[4] * t + 3 * vp[5] * t * t);
}

}  // namespace coldmere
