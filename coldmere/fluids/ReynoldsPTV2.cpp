#include "coldmere/fluids/ReynoldsPTV2.h"

namespace coldmere {

TDensityTerms TReynoldsEquationPTV2::Terms(double T, double V) const {
    const TCoefficientGroup<11>& k = Fields.BWR;
    const double R = Fields.R.Value();
    const double A0 = k[1], B0 = k[2], C0 = k[3], D0 = k[4], E0 = k[5], a = k[6], b = k[7], c = k[8], d = k[9],
                 Alpha = k[10], Gamma = k[11];
    TDensityTerms t(T, CheckedDivide(1, V), R, Gamma);
    // (B0 R T - A0 - C0/T^2 + D0/T^3 - E0/T^4) rho^2
    t.AddPower(B0 * R, 1, 2);
    t.AddPower(-A0, 0, 2);
    t.AddPower(-C0, -2, 2);
    t.AddPower(D0, -3, 2);
    t.AddPower(-E0, -4, 2);
    // (b R T - a - d/T) rho^3
    t.AddPower(b * R, 1, 3);
    t.AddPower(-a, 0, 3);
    t.AddPower(-d, -1, 3);
    // Alpha (a + d/T) rho^6
    t.AddPower(Alpha * a, 0, 6);
    t.AddPower(Alpha * d, -1, 6);
    // (c rho^3 / T^2) (1 + Gamma rho^2) E
    t.AddExponential(c, -2, 1);
    t.AddExponential(c * Gamma, -2, 2);
    return t;
}

double TReynoldsEquationPTV2::PDewT(double T) { return SeriesDewPressure(T, FTck, FPck, Fields.VP, Fields.Tp, false); }

double TReynoldsEquationPTV2::DPDewDT(double T) { return SeriesDewPressure(T, FTck, FPck, Fields.VP, Fields.Tp, true); }

double TReynoldsEquationPTV2::IdealIntegral(uint8_t Selector, double T) {
    return InverseTPolynomialIdealGas(Selector, Fields.CV.All(), T, T0);
}

}  // namespace coldmere
