/*
 * Computes water's pressure, enthalpy and entropy from a single free-energy function, so the three
 * stay consistent with each other. Column evaluates one column of the coefficient table at a
 * density, Q and its two derivatives combine the seven columns with powers of 1000/T, and the
 * public methods assemble the results from those. Saturation pressure and liquid volume are
 * separate fits. All densities are in kg/m3.
 */
#include "coldmere/fluids/CRefrig718.h"
#include <cmath>
#include "coldmere/fluids/ReynoldsForms.h"
#include "coldmere/fluids/WaterTable.h"

namespace coldmere {

namespace {

constexpr double DensityDecay = 0.0048;  // of the e^(-0.0048 rho) terms
constexpr double IdealCV[6] = {46000, 1011.249, 0.83893, -0.000219989, 2.46619e-07, -9.7047e-11};

// Column j (1 to 7) of the table at rho: W_j and its derivative by rho.
struct TColumn {
    double W, dW;
};

TColumn Column(int j, double rho) {
    const double(&A)[10][7] = WaterTableA;
    // Column 1 is expanded about 634 and the others about 1000, and the table's coefficients hold
    // only for these centres.
    const double x = rho - (j == 1 ? 634.0 : 1000.0), e = std::exp(-DensityDecay * rho);
    double W = 0, dW = 0, xi = 1, previous = 0;  // xi = x^(i-1), previous = x^(i-2)
    for (int i = 1; i <= 8; ++i) {
        W += A[i - 1][j - 1] * xi;
        dW += (i - 1) * A[i - 1][j - 1] * previous;
        previous = xi;
        xi *= x;
    }
    const double a9 = A[8][j - 1], a10 = A[9][j - 1];
    W += e * (a9 + a10 * rho);
    // Product rule on e (a9 + a10 rho), the decay bringing down -DensityDecay.
    dW += e * (a10 - DensityDecay * (a9 + a10 * rho));
    return {W, dW};
}

}  // namespace

TRefrigR718::TRefrigR718() {
    StoreConstants(CatalogueNumber<TRefrigR718>(), {647.286, 173.15, 22089000, 120000000, 0.003155, 18.016, 2575188.119,
                    7697.252184,
                    "J. H. Keenan, F. G. Keyes, P. G. Hill, J. G. Moore, Steam Tables, Wiley, New York, 1969.",
                    NotAvailableText});
    FTMax = 2273.15;
    // IdealEnergy and IdealEntropy are 0 at T0, so moving it alone would shift enthalpies and
    // entropies by a constant.
    T0 = 273.16;
}

double TRefrigR718::Q(double rho, double T) const {
    const double tau = 1000 / T, tauc = 1000 / FTck;
    double sum = 0, power = 1;  // (tau - 2.5)^(j-2)
    // At 400 K, tau is 2.5 and only j = 2 contributes; at Tck the factor (tau - tauc) leaves
    // column 1 alone.
    for (int j = 2; j <= 7; ++j) {
        sum += power * Column(j, rho).W;
        power *= tau - 2.5;
    }
    return Column(1, rho).W + (tau - tauc) * sum;
}

double TRefrigR718::DQDRho(double rho, double T) const {
    const double tau = 1000 / T, tauc = 1000 / FTck;
    double sum = 0, power = 1;
    for (int j = 2; j <= 7; ++j) {
        sum += power * Column(j, rho).dW;
        power *= tau - 2.5;
    }
    return Column(1, rho).dW + (tau - tauc) * sum;
}

double TRefrigR718::DQDT(double rho, double T) const {
    const double tau = 1000 / T, tauc = 1000 / FTck;
    // dQ/dtau = sum over j >= 2 of W_j [(tau - 2.5)^(j-2) + (tau - tauc)(j - 2)(tau - 2.5)^(j-3)].
    double dQdtau = 0, power = 1, previous = 0;
    for (int j = 2; j <= 7; ++j) {
        // For j = 2 the second part is 0 through both (j - 2) and previous, so no negative power
        // is formed.
        dQdtau += Column(j, rho).W * (power + (tau - tauc) * (j - 2) * previous);
        previous = power;
        power *= tau - 2.5;
    }
    // Chain rule: dtau/dT = -1000 / T^2, at constant rho.
    return -1000 / (T * T) * dQdtau;
}

double TRefrigR718::IdealEnergy(double T) const { return InverseTPolynomialIdealGas(1, IdealCV, T, T0); }

double TRefrigR718::IdealEntropy(double T) const { return InverseTPolynomialIdealGas(2, IdealCV, T, T0); }

double TRefrigR718::PTV(uint8_t, double T, double V) {
    const double rho = CheckedDivide(1, V);
    // As rho goes to 0 the bracket tends to 1, the ideal gas.
    return rho * GasConstant() * T * (1 + rho * Q(rho, T) + rho * rho * DQDRho(rho, T));
}

double TRefrigR718::HGTV(uint8_t, double T, double V) {
    const double rho = CheckedDivide(1, V);
    // Internal energy plus P V; unlike in TRefrigR717, H0 is added in J/kg.
    return IdealEnergy(T) - DQDT(rho, T) * T * T * rho * GasConstant() + PTV(1, T, V) * V + H0 + HOffset;
}

double TRefrigR718::SGTV(uint8_t, double T, double V) {
    const double rho = CheckedDivide(1, V), R = GasConstant();
    // Minus the temperature derivative of the free energy. The logarithm takes rho in kg/m3, so S0
    // is tied to that unit.
    return IdealEntropy(T) - R * CheckedLn(rho) - rho * R * Q(rho, T) - rho * R * T * DQDT(rho, T) + S0 + SOffset;
}

namespace {

constexpr double DewF[8] = {-7.419242,   -0.29721,   -0.1155286,  -0.008685635,
                            0.001094098, 0.00439993, 0.002520658, 0.0005218684};

}  // namespace

double TRefrigR718::PDewT(double T) {
    // y is 0 at 338.15 K, where S = -7.419242 and the pressure comes to about 25.03 kPa. At Tck
    // the factor (FTck / T - 1) is 0 and the result is FPck.
    const double y = 0.01 * (338.15 - T);
    double S = 0, yj = 1;
    for (double F : DewF) {
        S += F * yj;
        yj *= y;
    }
    return FPck * CheckedExp((FTck / T - 1) * S);
}

double TRefrigR718::DPDewDT(double T) {
    const double y = 0.01 * (338.15 - T);
    double S = 0, dSdy = 0, yj = 1, previous = 0;
    for (int j = 0; j < 8; ++j) {
        S += DewF[j] * yj;
        dSdy += j * DewF[j] * previous;
        previous = yj;
        yj *= y;
    }
    const double a = FTck / T - 1;
    // Product rule on a S, where -0.01 is dy/dT.
    return PDewT(T) * (-FTck / (T * T) * S + a * dSdy * -0.01);
}

double TRefrigR718::VBubT(double T) {
    if (std::fabs(T - FTck) < 0.01) return FVck;
    static constexpr double D[8] = {3.6711257, -28.512396, 222.6524,  -882.43852,
                                    2000.2765, -2612.2557, 1829.7674, -533.5052};
    const double x = Power(1 - T / FTck, 1.0 / 3);
    double sum = 0, xi = 1;
    for (double d : D) {
        // Multiplying first starts the series at x^1, so density tends to 1 / FVck as x goes to 0.
        xi *= x;
        sum += d * xi;
    }
    return CheckedDivide(FVck, 1 + sum);
}

}  // namespace coldmere
