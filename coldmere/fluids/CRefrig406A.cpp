/*
 * Describes a blend by closed formulas for its dew and bubble lines and its saturated liquid, on
 * top of the Martin-Hou base. Pressure and temperature convert both ways without iteration, and RT
 * joins the vapour and liquid sides.
 */
#include "coldmere/fluids/CRefrig406A.h"
#include <cmath>
#include "coldmere/fluids/TransportForms.h"

namespace coldmere {

TRefrigR406A::TRefrigR406A() {
    StoreConstants(CatalogueNumber<TRefrigR406A>(), {387.64, 183.15, 4581000, 3000000, 0.002195,
                    89.86, 292593, 822.7560333, "N/A", "N/A"});
    // Its stored equation-of-state coefficients were not found: SetKnown stays false.
}

double TRefrigR406A::PDewT(double T) { return 100000 * CheckedExp(9.931376 - CheckedDivide(2261.115, T - 22.0412)); }

// Exact inverse of PDewT, so the three constants must stay equal in both. At 1 bar the logarithm
// is 0 and T = 2261.115 / 9.931376 + 22.0412 = 249.7 K; TBubP gives 240.7 K there.
double TRefrigR406A::TDewP(double P, double) {
    return CheckedDivide(2261.115, 9.931376 - CheckedLn(P / 100000)) + 22.0412;
}

double TRefrigR406A::PBubT(double T) { return 100000 * CheckedExp(9.559264 - CheckedDivide(2096.669, T - 21.3515)); }

double TRefrigR406A::TBubP(double P, double) {
    return CheckedDivide(2096.669, 9.559264 - CheckedLn(P / 100000)) + 21.3515;
}

double TRefrigR406A::DPDewDT(double) { throw TDataNotAvailable(); }

double TRefrigR406A::VBubT(double T) {
    // At the critical temperature x is 0 and the volume becomes FVck.
    const double x = Power(1 - T / FTck, 1 / 3.0);
    const double x2 = x * x, x3 = x2 * x;
    const double rho =
        (1 / FVck) * (1 - 0.2879257 * x + 6.979558 * x2 - 4.247804 * x3 - 2.08e-06 * x3 * x + 0.1151038 * x3 * x2);
    return CheckedDivide(1, rho);
}

double TRefrigR406A::RT(double T) {
    const double P = PDewT(T);
    return HGTP(1, T, P, -1) - HBubT(TBubP(P, -1), -1);
}

// The exponential is in kJ/kg: at 273.15 K it gives about 199.6, and SBubT's about 1.000 kJ/(kg
// K).
double TRefrigR406A::HBubT(double T, double) {
    return 1000 * CheckedExp(10.38185 - CheckedDivide(4008.492, T + 515.0599)) + HOffset;
}

double TRefrigR406A::SBubT(double T, double) {
    return 1000 * CheckedExp(1.818092 - CheckedDivide(702.0696, T + 113.0783)) + SOffset;
}

}  // namespace coldmere
