#include "coldmere/fluids/ReynoldsPTV4.h"
#include <cmath>

namespace coldmere {

TDensityTerms TReynoldsEquationPTV4::Terms(double T, double V) const {
    const TCoefficientGroup<32>& G = Fields.G;
    TDensityTerms t(T, CheckedDivide(1, V), Fields.R.Value(), Fields.Gamma.Value());
    // rho^2 (G1 T + G2 sqrt(T) + G3 + G4/T + G5/T^2)
    t.AddPower(G[1], 1, 2);
    t.AddRootT(G[2], 2);
    t.AddPower(G[3], 0, 2);
    t.AddPower(G[4], -1, 2);
    t.AddPower(G[5], -2, 2);
    // rho^3 (G6 T + G7 + G8/T + G9/T^2)
    for (int i = 6; i <= 9; ++i) t.AddPower(G[i], 7 - i, 3);
    // rho^4 (G10 T + G11 + G12/T)
    for (int i = 10; i <= 12; ++i) t.AddPower(G[i], 11 - i, 4);
    // rho^5 G13, rho^6 (G14/T + G15/T^2), rho^7 G16/T, rho^8 (G17/T + G18/T^2),
    // rho^9 G19/T^2
    t.AddPower(G[13], 0, 5);
    t.AddPower(G[14], -1, 6);
    t.AddPower(G[15], -2, 6);
    t.AddPower(G[16], -1, 7);
    t.AddPower(G[17], -1, 8);
    t.AddPower(G[18], -2, 8);
    t.AddPower(G[19], -2, 9);
    // E [rho^3 (G20/T^2 + G21/T^3) + rho^5 (G22/T^2 + G23/T^4) + rho^7 (G24/T^2 +
    // G25/T^3)
    //    + rho^9 (G26/T^2 + G27/T^4) + rho^11 (G28/T^2 + G29/T^3)
    //    + rho^13 (G30/T^2 + G31/T^3 + G32/T^4)]
    t.AddExponential(G[20], -2, 1);
    t.AddExponential(G[21], -3, 1);
    t.AddExponential(G[22], -2, 2);
    t.AddExponential(G[23], -4, 2);
    t.AddExponential(G[24], -2, 3);
    t.AddExponential(G[25], -3, 3);
    t.AddExponential(G[26], -2, 4);
    t.AddExponential(G[27], -4, 4);
    t.AddExponential(G[28], -2, 5);
    t.AddExponential(G[29], -3, 5);
    t.AddExponential(G[30], -2, 6);
    t.AddExponential(G[31], -3, 6);
    t.AddExponential(G[32], -4, 6);
    return t;
}

double TReynoldsEquationPTV4::IdealGasPart(uint8_t Selector, double T) {
    return PlanckIdealGas(Selector, Fields.CV.All(), T, T0);
}

namespace {

// (Tck - T)^e and its derivative by T; 0 at the critical point itself, and a
// temperature above it raises.
double CriticalDistancePower(double T, double Tck, double e, bool derivative) {
    const double d = Tck - T;
    if (d == 0) return 0;
    const double p = TRefrigerant::Power(d, e);
    return derivative ? -e * p / d : p;
}

}  // namespace

double TReynoldsEquationPTV4::PDewT(double T) {
    const TCoefficientGroup<10>& VP = Fields.VP;
    // ln P = VP1/T + VP2 + VP3 T + VP4 (Tck - T)^VP10 + VP5 T^3 + ... + VP8 T^6 +
    // VP9 ln T
    const double lnP = VP[1] / T + VP[2] + VP[3] * T + VP[4] * CriticalDistancePower(T, FTck, VP[10], false) +
                       VP[5] * std::pow(T, 3) + VP[6] * std::pow(T, 4) + VP[7] * std::pow(T, 5) +
                       VP[8] * std::pow(T, 6) + VP[9] * CheckedLn(T);
    return CheckedExp(lnP);
}

double TReynoldsEquationPTV4::DPDewDT(double T) {
    const TCoefficientGroup<10>& VP = Fields.VP;
    const double slope = -VP[1] / (T * T) + VP[3] + VP[4] * CriticalDistancePower(T, FTck, VP[10], true) +
                         3 * VP[5] * T * T + 4 * VP[6] * std::pow(T, 3) + 5 * VP[7] * std::pow(T, 4) +
                         6 * VP[8] * std::pow(T, 5) + VP[9] / T;
    return PDewT(T) * slope;
}

double TReynoldsEquationPTV4::IdealIntegral(uint8_t Selector, double T) { return IdealGasPart(Selector, T); }

}  // namespace coldmere
