/*
 * Supplies the terms in which this equation differs from the other blends: the temperature
 * function of each component with its slope, and the ideal-gas energy and entropy. Mixing and the
 * attraction term go to shared helpers of the base, steered by flags. Component arrays count from
 * 1, but the rows of ComponentCp count from 0, hence the i - 1.
 */
#include "coldmere/mixture/PatelTeja.h"
#include <cmath>
#include "coldmere/mixture/GasConstant.h"

namespace coldmere {

double TPatelTejas::AlphaFunction(int i, double T) {
    const double root = CheckedSqrt(T / ComponentTc[i]);
    const double base = 1 + ComponentF[i] * (1 - root);
    return base * base;
}

// The 2 from the square cancels the 2 from the root's derivative. With F = 0.7, Tc = 400 and T =
// 256 the root is 0.8, and the slope is -0.7 * 1.14 / 320 = -0.0025.
double TPatelTejas::AlphaDerivative(int i, double T) {
    const double root = CheckedSqrt(T / ComponentTc[i]);
    return CheckedDivide(-ComponentF[i] * (1 + ComponentF[i] * (1 - root)), ComponentTc[i] * root);
}

void TPatelTejas::MixParameters(TComponentVector x, int n, double T) { MixWithRule(x, n, T, true, false); }

double TPatelTejas::AttractionParameter(TComponentVector x, int n, double T) { return MixedAttraction(x, n, T); }

double TPatelTejas::AttractionDerivative(TComponentVector x, int n, double T) {
    return MixedAttractionSlope(x, n, T, false);
}

double TPatelTejas::IdealGasEnergy(TComponentVector x, int n, double T) {
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        const double* C = ComponentCp[i - 1];
        const double T0 = ComponentT0[i];
        // Internal energy needs cv = cp - R, so R is taken once from the constant coefficient.
        double U = -C[0] * (1 / T - 1 / T0) + C[1] * CheckedLn(T / T0) + (C[2] - GasConstantKJ) * (T - T0);
        // The T^(k-3) term of cp integrates to T^(k-2) / (k-2); k = 4 gives T^2 / 2.
        for (int k = 4; k <= 7; ++k) U += C[k - 1] * (Power(T, k - 2) - Power(T0, k - 2)) / (k - 2);
        sum += x[i] * (ComponentH0[i] + U);
    }
    return 1000 * sum;
}

double TPatelTejas::IdealGasEntropy(TComponentVector x, int n, double T) {
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        const double* C = ComponentCp[i - 1];
        const double T0 = ComponentT0[i];
        const double lnT = CheckedLn(T / T0);
        double S = (C[2] - GasConstantKJ) * lnT - C[0] * (1 / (2 * T * T) - 1 / (2 * T0 * T0)) - C[1] * (1 / T - 1 / T0);
        for (int k = 4; k <= 7; ++k) {
            // k = 3 never occurs here: the power k - 3 is at least 1.
            S += C[k - 1] * (Power(T, k - 3) - Power(T0, k - 3)) / (k - 3);
        }
        // This R ln(T/T0) cancels the one subtracted through C[2] - R, leaving the integral of
        // cp/T, the entropy change at constant pressure.
        sum += x[i] * (ComponentS0[i] + GasConstantKJ * lnT + S);
    }
    return 1000 * sum;
}

}  // namespace coldmere
