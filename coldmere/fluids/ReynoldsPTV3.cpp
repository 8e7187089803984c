#include "coldmere/fluids/ReynoldsPTV3.h"
#include <cmath>

namespace coldmere {

TDensityTerms TReynoldsEquationPTV3::Terms(double T, double V) const {
    const TCoefficientGroup<19>& A = Fields.A;
    TDensityTerms t(T, CheckedDivide(1, V), Fields.R.Value(), Fields.Gamma.Value());
    // rho^2 (A1 T + A2 + A3/T + A4/T^2 + A5/T^3)
    for (int i = 1; i <= 5; ++i) t.AddPower(A[i], 2 - i, 2);
    // rho^3 (A6 T + A7 + A8/T)
    for (int i = 6; i <= 8; ++i) t.AddPower(A[i], 7 - i, 3);
    // rho^4 (A9 T + A10), rho^5 (A11 T + A12), rho^6 A13
    t.AddPower(A[9], 1, 4);
    t.AddPower(A[10], 0, 4);
    t.AddPower(A[11], 1, 5);
    t.AddPower(A[12], 0, 5);
    t.AddPower(A[13], 0, 6);
    // E [rho^3 (A14/T^2 + A15/T^3 + A16/T^4) + rho^5 (A17/T^2 + A18/T^3 +
    // A19/T^4)]
    for (int i = 14; i <= 16; ++i) t.AddExponential(A[i], 12 - i, 1);
    for (int i = 17; i <= 19; ++i) t.AddExponential(A[i], 15 - i, 2);
    return t;
}

double TReynoldsEquationPTV3::IdealGasPart(uint8_t Selector, double T) {
    const double(&CV)[8] = Fields.CV.All();
    if (Selector == 1) {
        double sum = 0;
        for (int i = 1; i <= 8; ++i) sum += CV[i - 1] * (std::pow(T, i) - std::pow(T0, i)) / i;
        return sum;
    }
    double sum = CV[0] * CheckedLn(T / T0);
    for (int i = 2; i <= 8; ++i) sum += CV[i - 1] * (std::pow(T, i - 1) - std::pow(T0, i - 1)) / (i - 1);
    return sum;
}

double TReynoldsEquationPTV3::PDewT(double T) { return SeriesDewPressure(T, FTck, FPck, Fields.VP, Fields.Tp, false); }

double TReynoldsEquationPTV3::DPDewDT(double T) { return SeriesDewPressure(T, FTck, FPck, Fields.VP, Fields.Tp, true); }

double TReynoldsEquationPTV3::IdealIntegral(uint8_t Selector, double T) { return IdealGasPart(Selector, T); }

}  // namespace coldmere
