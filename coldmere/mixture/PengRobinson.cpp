/*
 * Supplies the Peng-Robinson terms to the shared blend calculations: kappa feeds alpha, and the
 * slope of kappa feeds the slope of alpha. Each function and its derivative must change together,
 * since the derivative is written out by hand. Ideal-gas energy and entropy are summed over the
 * components by mole fraction and turned from kJ into J by the factor 1000.
 */
#include "coldmere/mixture/PengRobinson.h"
#include <cmath>
#include "coldmere/mixture/GasConstant.h"

namespace coldmere {

double TPengRobinson::Kappa(int i, double T) {
    const double w = ComponentOmega[i];
    const double kappa0 = 0.378893 + 1.4897153 * w - 0.17131848 * w * w + 0.0196554 * w * w * w;
    const double Tr = T / ComponentTc[i];
    // The extra term is zero at Tr = 0.7, so kappa has no jump there. With kappa1 = 0.05 and Tr =
    // 0.64 it adds 0.05 * 1.8 * 0.06 = 0.0054.
    return Tr < 0.7 ? kappa0 + ComponentKappa1[i] * (1 + CheckedSqrt(Tr)) * (0.7 - Tr) : kappa0;
}

double TPengRobinson::KappaDerivative(int i, double T) {
    const double Tc = ComponentTc[i];
    const double Tr = T / Tc;
    // Must use the same limit as Kappa. The slope, unlike kappa itself, jumps to zero here when
    // kappa1 is not zero.
    if (Tr >= 0.7) return 0;
    const double root = CheckedSqrt(Tr);
    return ComponentKappa1[i] * ((0.7 - Tr) / (2 * root * Tc) - (1 + root) / Tc);
}

double TPengRobinson::AlphaFunction(int i, double T) {
    const double base = 1 + Kappa(i, T) * (1 - CheckedSqrt(T / ComponentTc[i]));
    return base * base;
}

double TPengRobinson::AlphaDerivative(int i, double T) {
    const double Tc = ComponentTc[i];
    const double root = CheckedSqrt(T / Tc);
    const double kappa = Kappa(i, T);
    // Product rule: kappa and the root both vary with T. From Tr = 0.7 upwards the first part
    // drops out and only the root's share remains.
    return 2 * (1 + kappa * (1 - root)) * ((1 - root) * KappaDerivative(i, T) - kappa / (2 * root * Tc));
}

void TPengRobinson::MixParameters(TComponentVector x, int n, double T) { MixWithRule(x, n, T, false, true); }

double TPengRobinson::AttractionParameter(TComponentVector x, int n, double T) { return MixedAttraction(x, n, T); }

double TPengRobinson::AttractionDerivative(TComponentVector x, int n, double T) {
    return MixedAttractionSlope(x, n, T, true);
}

double TPengRobinson::IdealGasEnergy(TComponentVector x, int n, double T) {
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        const double* C = ComponentCp[i - 1];
        const double T0 = ComponentT0[i];
        double U = ComponentH0[i] + (C[0] - GasConstantKJ) * (T - T0);
        // Stops at 6 because the seventh coefficient is unused; k = 2 integrates C2 T to C2 T^2 /
        // 2.
        for (int k = 2; k <= 6; ++k) U += C[k - 1] * (std::pow(T, k) - std::pow(T0, k)) / k;
        sum += x[i] * U;
    }
    return 1000 * sum;
}

double TPengRobinson::IdealGasEntropy(TComponentVector x, int n, double T) {
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        const double* C = ComponentCp[i - 1];
        const double T0 = ComponentT0[i];
        // The full cp is used, without subtracting R as the energy does, because this is the
        // entropy change at constant pressure.
        double S = ComponentS0[i] + C[0] * CheckedLn(T / T0);
        for (int k = 2; k <= 6; ++k) S += C[k - 1] * (std::pow(T, k - 1) - std::pow(T0, k - 1)) / (k - 1);
        sum += x[i] * S;
    }
    return 1000 * sum;
}

}  // namespace coldmere
