/*
 * Evaluates pressure, enthalpy and entropy of the SI Martin-Hou equation from T and V. All three
 * call RequireSet first, so a member without coefficients raises instead of computing on a zeroed
 * Set. Enthalpy and entropy add closed-form volume sums to ideal-gas integrals over the same CP
 * array, then their additive constants.
 */
#include "coldmere/fluids/MartinHou.h"
#include "coldmere/fluids/MartinHouKernelTerms.h"

namespace coldmere {

void TMartinHou::RequireSet() const {
    if (!SetKnown) throw TDataNotAvailable();
}

double TMartinHou::VolumeOfDensitySeries(double T, double rho0, const double (&D)[4]) const {
    const double x = 1 - T / FTck;
    double rho = rho0;
    for (int i = 1; i <= 4; ++i) rho += D[i - 1] * Power(x, i / 3.0);
    return CheckedDivide(1, rho);
}

double TMartinHou::PTV(uint8_t, double T, double V) {
    RequireSet();
    return MartinHouPressure(Set, T, V, FTck);
}

double TMartinHou::HGTV(uint8_t, double T, double V) {
    RequireSet();
    const double P = MartinHouPressure(Set, T, V, FTck), E = TemperatureFunction(Set, T, FTck);
    const TMartinHouSums sums = MartinHouVolumeSums(Set, V, mh::TMartinHouIntegral::Enthalpy);
    const double* CP = Set.CP;
    double ideal = CP[5] * CheckedLn(T), Tj = 1;
    for (int j = 1; j <= 5; ++j) {
        Tj *= T;
        ideal += CP[j - 1] * Tj / j;
    }
    double Tn = 1;
    for (int n = 1; n <= 3; ++n) {
        Tn *= T;
        ideal -= CheckedDivide(CP[5 + n], n * Tn);
    }
    // R T is taken off because the cp0 integral already includes it: u + P V needs the integral of
    // cv0.
    return (P * V - Set.R * T) + sums.A + (1 + Set.k * T / FTck) * E * sums.C + ideal + H0 + HOffset;
}

double TMartinHou::SGTV(uint8_t, double T, double V) {
    RequireSet();
    const double E = TemperatureFunction(Set, T, FTck);
    const TMartinHouSums sums = MartinHouVolumeSums(Set, V, mh::TMartinHouIntegral::Entropy);
    const double* CP = Set.CP;
    double ideal = CP[0] * CheckedLn(T), Tj = 1;
    for (int j = 2; j <= 5; ++j) {
        ideal += CP[j - 1] * Tj * T / (j - 1);
        // Raised only after use, so j = 2 adds CP[1] T and j = 3 adds CP[2] T^2 / 2.
        Tj *= T;
    }
    double Tn = 1;
    for (int n = 1; n <= 4; ++n) {
        Tn *= T;
        ideal -= CheckedDivide(CP[4 + n], n * Tn);
    }
    // Dividing by T inside the logarithm supplies the -R ln T that turns the cp0 integral into
    // that of cv0.
    return -sums.B + Set.k / FTck * E * sums.C + Set.R * CheckedLn(CheckedDivide(V - Set.b, T)) + ideal + S0 + SOffset;
}

}  // namespace coldmere
