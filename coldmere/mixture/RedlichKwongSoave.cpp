/*
 * Supplies the Soave-Redlich-Kwong terms to the shared blend calculations. The temperature
 * function is still worked out per component, but the ideal-gas part uses one heat capacity series
 * for the whole blend, integrated by a single helper for both energy and entropy. Composition
 * therefore enters the ideal-gas values only through the sum of the fractions.
 */
#include "coldmere/mixture/RedlichKwongSoave.h"
#include <cmath>
#include "coldmere/mixture/GasConstant.h"

namespace coldmere {

double TRedlichKwongSoave::M(int i) const {
    const double w = ComponentOmega[i];
    return 0.48508 + 1.55191 * w - 0.15613 * w * w;
}

double TRedlichKwongSoave::AlphaFunction(int i, double T) {
    const double Tr = T / ComponentTc[i];
    // The polar term is zero at Tr = 1 and Tr = 0.7, so alpha stays 1 at the critical temperature
    // whatever the polar factor. Between the two the product is negative and a positive factor
    // raises alpha: at Tr = 0.81 it is 0.19 * -0.11 = -0.0209.
    const double base = 1 + M(i) * (1 - CheckedSqrt(Tr)) - ComponentPolar[i] * (1 - Tr) * (0.7 - Tr);
    return base * base;
}

double TRedlichKwongSoave::AlphaDerivative(int i, double T) {
    const double Tr = T / ComponentTc[i];
    const double root = CheckedSqrt(Tr);
    const double p = ComponentPolar[i];
    const double base = 1 + M(i) * (1 - root) - p * (1 - Tr) * (0.7 - Tr);
    return 2 * base * (-M(i) / (2 * root) + p * (0.7 - Tr) + p * (1 - Tr)) / ComponentTc[i];
}

void TRedlichKwongSoave::MixParameters(TComponentVector x, int n, double T) { MixWithRule(x, n, T, false, false); }

double TRedlichKwongSoave::AttractionParameter(TComponentVector x, int n, double T) { return MixedAttraction(x, n, T); }

double TRedlichKwongSoave::AttractionDerivative(TComponentVector x, int n, double T) {
    return MixedAttractionSlope(x, n, T, true);
}

namespace {

// The integral from T0 to T of sum C_k t^(k - shift - 1) dt.
double PowerSeriesIntegral(const double (&C)[11], int shift, double T, double T0) {
    double integral = 0;
    for (int k = 0; k <= 10; ++k) {
        const int p = k - shift;
        // The term whose integrand is 1/t has p = 0 and needs the logarithm, as the power form
        // would divide by zero. With shift 4 that is k = 4, with shift 5 it is k = 5.
        integral += p == 0 ? C[k] * CheckedLn(T / T0) : C[k] * (TRefrigerant::Power(T, p) - TRefrigerant::Power(T0, p)) / p;
    }
    return integral;
}

double Total(const TComponentVector& x, int n) {
    double sum = 0;
    for (int i = 1; i <= n; ++i) sum += x[i];
    return sum;
}

}  // namespace

double TRedlichKwongSoave::IdealGasEnergy(TComponentVector x, int n, double T) {
    // Scaling by the total keeps the result proportional to the amounts in x, as a sum over
    // components would be.
    return 1000 * (H0 + PowerSeriesIntegral(BlendHeatCapacity, 4, T, T0)) * Total(x, n);
}

double TRedlichKwongSoave::IdealGasEntropy(TComponentVector x, int n, double T) {
    // C/T integrated, plus R' ln(T/T0): C is a cv, the entropy at constant P needs cp.
    const double integral = PowerSeriesIntegral(BlendHeatCapacity, 5, T, T0);
    return 1000 * (S0 + GasConstantKJ * CheckedLn(T / T0) + integral) * Total(x, n);
}

}  // namespace coldmere
