// The correlations some blends use in place of their equation of state: saturation
// pressures (forms K and B), saturated-liquid densities (forms D, P and S) and the
// saturated-liquid transport forms. T in K; results in Pa, m3/kg, Pa s, W/(m K).
// A cube root of a non-positive 1 - T/Tc raises (the base's Power).
#pragma once
#include "coldmere/fluids/Refrigerant.h"

namespace coldmere {

struct TSaturationCorrelation {
    double A, B, C, D;
};

// P = 1000 exp(A + B/T + C ln T + D T^2), from kPa.
inline double SaturationFormK(const TSaturationCorrelation& c, double T) {
    return 1000 * CheckedExp(c.A + c.B / T + c.C * CheckedLn(T) + c.D * T * T);
}

// P = 100000 exp(A + B/T + C ln T + D T), from bar.
inline double SaturationFormB(const TSaturationCorrelation& c, double T) {
    return 100000 * CheckedExp(c.A + c.B / T + c.C * CheckedLn(T) + c.D * T);
}

// 1/rho, rho = rho_c + sum D_k tau^(k/3), tau = 1 - T/Tc.
inline double LiquidVolumeFormD(double rhoc, const double (&D)[4], double Tc, double T) {
    const double a = TRefrigerant::Power(1 - T / Tc, 1.0 / 3);
    const double rho = rhoc + a * (D[0] + a * (D[1] + a * (D[2] + a * D[3])));
    return CheckedDivide(1, rho);
}

// R407C's: rho = 527.3 (1 + 2.350274 a - 2.029024 a^2 + 2.74646 a^3), a = tau^(1/3).
inline double LiquidVolumeFormP(double Tc, double T) {
    const double a = TRefrigerant::Power(1 - T / Tc, 1.0 / 3);
    return CheckedDivide(1, 527.3 * (1 + a * (2.350274 + a * (-2.029024 + a * 2.74646))));
}

struct TDensityFormS {
    double Tc, a0, rho0;
    double e[5];
};

// 1/rho, rho = rho0 (e0 + e1 a + e2 a^2 + e3 a^3 + e4 a^4), a = tau^(1/3) - a0.
inline double LiquidVolumeFormS(const TDensityFormS& c, double T) {
    const double a = TRefrigerant::Power(1 - T / c.Tc, 1.0 / 3) - c.a0;
    const double sum = c.e[0] + a * (c.e[1] + a * (c.e[2] + a * (c.e[3] + a * c.e[4])));
    return CheckedDivide(1, c.rho0 * sum);
}

// Saturated-liquid viscosity, form E: exp(A + B/Tm + C Tm + D Tm^2) mPa s.
inline double LiquidViscosityFormE(const TSaturationCorrelation& c, double Tm) {
    return CheckedExp(c.A + c.B / Tm + c.C * Tm + c.D * Tm * Tm) / 1000;
}

}  // namespace coldmere

namespace coldmere {

// The temperature the saturated-liquid transport forms are evaluated at: the mean of
// T and the dew temperature at the bubble pressure of T (both of the fluid's own
// operations); ErrorValue where either fails.
inline double LiquidMeanTemperature(TRefrigerant& fluid, double T) {
    const double Pb = fluid.PBubT(T);
    if (Pb == ErrorValue) return ErrorValue;
    const double Td = fluid.TDewP(Pb, -1);
    return Td == ErrorValue ? ErrorValue : (T + Td) / 2;
}

}  // namespace coldmere

#include "coldmere/fluids/PressureCorrection.h"

namespace coldmere {

// Inverse/T + c0 + c1 T + c2 T^2 + c3 T^3.
struct TTemperatureSeries {
    double Inverse, c0, c1, c2, c3;
    double operator()(double T) const { return Inverse / T + c0 + T * (c1 + T * (c2 + T * c3)); }
};

// The gas transport of the R32/125/134a blends: values at 1 bar and of the saturated
// vapour (viscosities in mPa s), joined linearly in ln P (viscosity) and in P
// (conductivity) up to the dew pressure; the 1-bar value at and above Tck.
struct TGasPair {
    TTemperatureSeries Viscosity0, ViscositySaturated, Conductivity0, ConductivitySaturated;
};

inline double GasPairViscosity(TRefrigerant& fluid, const TGasPair& pair, double T, double P) {
    return GasTransport(
        fluid, TPressureCorrection::Logarithmic, T, P, [&](double t) { return pair.Viscosity0(t) / 1000; },
        [&](double t) { return pair.ViscositySaturated(t) / 1000; });
}

inline double GasPairConductivity(TRefrigerant& fluid, const TGasPair& pair, double T, double P) {
    return GasTransport(
        fluid, TPressureCorrection::Linear, T, P, [&](double t) { return pair.Conductivity0(t); },
        [&](double t) { return pair.ConductivitySaturated(t); });
}

// Form E at the liquid mean temperature.
inline double SaturatedLiquidViscosity(TRefrigerant& fluid, const TSaturationCorrelation& c, double T) {
    const double Tm = LiquidMeanTemperature(fluid, T);
    return Tm == ErrorValue ? ErrorValue : LiquidViscosityFormE(c, Tm);
}

// Form R at the liquid mean temperature: a cubic in t = (1 - Tm/Tck)^(1/3), W/(m K).
inline double SaturatedLiquidConductivityFormR(TRefrigerant& fluid, const double (&c)[4], double T) {
    const double Tm = LiquidMeanTemperature(fluid, T);
    if (Tm == ErrorValue) return ErrorValue;
    const double t = TRefrigerant::Power(1 - Tm / fluid.Tck(), 1.0 / 3);
    return c[0] + t * (c[1] + t * (c[2] + t * c[3]));
}

}  // namespace coldmere
