/*
 * Evaluates the closed forms behind a fluid's dew curve, saturated-liquid volume and ideal-gas
 * energy and entropy. The functions keep no state: coefficients, critical constants and T0 all
 * arrive as arguments. Both ideal-gas integrals vanish at T = T0, the first by differencing term
 * by term, the second by evaluating one antiderivative twice.
 */
#include "coldmere/fluids/ReynoldsForms.h"
#include <cmath>
#include "coldmere/CheckedMath.h"

namespace coldmere {

double SeriesDewPressure(double T, double Tck, double Pck, const TCoefficientGroup<8>& VP,
                         const TCoefficientGroup<1>& Tp, bool slope) {
    if (T / Tck > CriticalGuard) return slope ? 0 : Pck;
    const double x = T / Tp.Value() - 1, a = Tck / T - 1;
    double S = 0, dS = 0, xi = 1,
           previous = 0;  // xi = x^(i-1), previous = x^(i-2)
    for (int i = 1; i <= 8; ++i) {
        S += VP[i] * xi;
        // Uses the power before this term's: i = 3 adds 2 VP3 x. At i = 1 the factor is 0, so the
        // starting value of previous has no effect.
        dS += (i - 1) * VP[i] * previous;
        previous = xi;
        xi *= x;
    }
    // The loop differentiated by x; dx/dT = 1/Tp makes it a slope in T.
    dS /= Tp.Value();
    const double P = Pck * CheckedExp(a * S);
    // Product rule on a S, with da/dT = -Tck/T^2.
    return slope ? P * (-Tck / (T * T) * S + a * dS) : P;
}

double LiquidVolumeSeries(double T, double Tck, const TCoefficientGroup<6>& DL) {
    if (T / Tck > CriticalGuard) return 1 / DL[1];
    const double y = std::cbrt(1 - T / Tck);
    double rho = DL[1], yi = 1;
    for (int i = 2; i <= 6; ++i) {
        yi *= y;
        rho += DL[i] * yi;
    }
    return CheckedDivide(1, rho);
}

double InverseTPolynomialIdealGas(uint8_t Selector, const double (&CV)[6], double T, double T0) {
    const double lnRatio = CheckedLn(T / T0);
    if (Selector == 1) {
        double sum = CV[0] * lnRatio;
        for (int i = 2; i <= 6; ++i) sum += CV[i - 1] * (std::pow(T, i - 1) - std::pow(T0, i - 1)) / (i - 1);
        return sum;
    }
    // Dividing cv0 by T shifts each power down one, so the logarithm now belongs to CV2 and CV1
    // integrates to -1/T.
    double sum = CV[1] * lnRatio - CV[0] * (1 / T - 1 / T0);
    for (int i = 3; i <= 6; ++i) sum += CV[i - 1] * (std::pow(T, i - 2) - std::pow(T0, i - 2)) / (i - 2);
    return sum;
}

namespace {

// F(T) of the 32-term family's integrals; the difference F(T) - F(T0) is the
// result.
double PlanckAntiderivative(uint8_t Selector, const double (&CV)[9], double T) {
    // expm1 keeps the digits that e^u - 1 would lose at small u.
    const double u = CV[8] / T, em1 = std::expm1(u);
    if (Selector == 1)
        return -CV[0] / (2 * T * T) - CV[1] / T + CV[2] * CheckedLn(T) + CV[3] * T + CV[4] * T * T / 2 +
               CV[5] * T * T * T / 3 + CV[6] * T * T * T * T / 4 + CV[7] * CV[8] / em1;
    return -CV[0] / (3 * T * T * T) - CV[1] / (2 * T * T) - CV[2] / T + CV[3] * CheckedLn(T) + CV[4] * T +
           CV[5] * T * T / 2 + CV[6] * T * T * T / 3 + CV[7] * (u / em1 - CheckedLn(-std::expm1(-u)));
}

}  // namespace

double PlanckIdealGas(uint8_t Selector, const double (&CV)[9], double T, double T0) {
    if (T == T0) return 0;
    return PlanckAntiderivative(Selector, CV, T) - PlanckAntiderivative(Selector, CV, T0);
}

}  // namespace coldmere
