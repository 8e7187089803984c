// Saturation ancillary equations: fitted functions of temperature that approximate a
// fluid's vapour pressure and saturated densities without solving the phase
// equilibrium. Every form the high-accuracy fluids use is here; a fluid names its
// three forms with their exponents, literals and coefficients. T in K, kPa, kg/m3.
#pragma once
#include <span>
#include "properties/fluids/kernel/highaccuracy/KernelMath.h"

namespace qel::highaccuracy {

class HelmholtzEquation;

// theta = 1 - T/Tc, Tr = T/Tc, x = Tc/T - 1. Coefficients run in the order given
// after each form; "series" is the sum of n_i v^(t_i) over the shape's exponents.
enum class AncillaryForm {
    // Vapour pressure.
    V1,  // ln(P/Pc) = (Tc/T) series(theta)
    V2,  // P = Pc exp(14.23649 - 3592.871/T - 0.02202347 T + 2.162013E-05 T^2 + 0.2515515 theta^1.5); none
    V3,  // P = Pc Tr (1 + series(x))
    V4,  // P = exp(sum i=-1..8 of n_i Tr^i + n theta^1.9) / 1000; n_-1 .. n_8, n
    V5,  // ln(P/Pc) = n1 + n2 Tr + n3/Tr + n4 Tr^1.5 + n5 Tr^2 + n6 Tr^0.5 + n7/Tr^0.5
    V6,  // ln(P/Pc) = n1 theta + n2 theta/(1 - theta) + n3 theta^1.9 + n4 theta^2 + n5 theta^3
    // Saturated liquid.
    L1,  // rho = rho_c (1 + series(theta))
    L2,  // rho = r0 + series(theta)
    L3,  // rho = rho_c exp(series(theta))
    L4,  // rho = rho_c (1 + series(theta) + m ln(Tc/T)); series..., m
    L5,  // rho = rho_c (1 + n1 xi^0.325 + n2 xi + n3 xi^(5/3) + n4 xi^3 + n5 ln Tr), xi = (Tc - T)/T
    L6,  // rho = M (17.399 + 19.1159 exp(sum c_i (1 - z^e_i) + c ln z)), z = (5.195301 - T)/3.018501; c_1..c_5, c
    L7,  // rho = rho_c (1 + (n1 theta^0.355 + n2 theta^2 + n3 theta^3 + n4 theta^4) / (1 + n5 theta^0.645))
    L8,  // rho = rho_c (1 + n0/y + n1 y + n2 y^0.975 + n3 y^2 + n4 y^4 + n5 y^5 + n6 y^8), y = x^(1/3)
    // Saturated vapour.
    G1,  // rho = r0 exp(series(theta) [+ n0]); series..., [n0]
    G2,  // rho = rho_c exp((Tc/T) series(theta))
    G3,  // rho = rho_c exp(series(theta) + m ln Tr); series..., m
    G4,  // rho = P / (R T Z), Z = 0.3785464 - 0.8049173 theta^(1/3) + 4.48494 theta^(2/3) - 3.132017 theta; none
    G5,  // rho = P / (R T (1 + n0 (P/Pc) (Tc/T)^8 (1 + (n1 theta^0.355 + n2 theta^0.71 + n3 (theta + theta^4)
         //   + n4 theta^2) / (1 + n5 theta)))); n0..n5
    G6,  // rho = rho_c / exp(series(theta) + n0); series..., n0
    G7,  // rho = M (17.399 - 17.104941 exp(sum c_i (1 - z^e_i) + c ln z)), z as in L6; c_1..c_7, c
    G8,  // rho = rho_c exp(m ln Tr + series(x)); series..., m
};

// The fixed part of one ancillary equation: its form, exponents and literals.
struct AncillaryShape {
    AncillaryForm Form = AncillaryForm::V1;
    std::span<const Real> Exponents{};
    Real LiteralTc = 0;     // replaces TCritical where not 0
    Real Reference = 0;     // Pc (kPa) or r0 (kg/m3) where not 0; else PCritical or rho_c
    bool ConstantTerm = false;  // G1: a constant n0 after the series
    bool Refined = false;   // a density refined on the equation of state
    Real IdealGasUpTo = 0;  // a vapour density of the ideal gas at or below this T
    Real IdealGasR = 0;     // ... with this molar gas constant
    bool MirrorAboveTc = false;  // theta replaced by -theta above the critical temperature
};

// Number of coefficients the shape takes.
int CoefficientCount(const AncillaryShape& shape);

struct AncillaryEquation {
    AncillaryShape Shape;
    std::span<const Real> N{};
};

// The three ancillaries of a fluid.
struct SaturationAncillaries {
    AncillaryEquation Pressure, Liquid, Vapour;
};

// What the forms read of the fluid.
struct AncillaryFluidData {
    Real TCritical = 0, PCritical = 0, RhoCritical = 0, MolarWeight = 0, GasConstant = 0;
};
AncillaryFluidData AncillaryDataOf(const HelmholtzEquation& fluid);

// The value of a pressure ancillary at T.
Real EvaluatePressureAncillary(const AncillaryEquation& equation, const AncillaryFluidData& fluid, Real T);
// The fitted value of a density ancillary at T; psat is the fluid's SatPressure(T)
// for the forms that use it.
Real EvaluateDensityAncillary(const AncillaryEquation& equation, const AncillaryFluidData& fluid, Real T, Real psat);

// The values of a fitted form for the least-squares refit: the form is written as
// g(value) = sum of p_k phi_k, with the weight making g's residual a relative
// deviation of the value. False where the value lies outside the transform's domain.
// Basis functions may read the value itself (the rational forms). The fit's p map to
// the coefficients through CoefficientsFromLinear.
struct LinearisedPoint {
    Real G = 0, Weight = 1;
    Real Phi[16] = {};
};
int LinearParameterCount(const AncillaryShape& shape);
bool Linearise(const AncillaryShape& shape, const AncillaryFluidData& fluid, Real T, Real value, Real psat,
               LinearisedPoint& point);
void CoefficientsFromLinear(const AncillaryShape& shape, std::span<const Real> p, std::span<Real> n);

// A fluid whose ancillaries are these forms: SatPressure, and the densities refined
// on the equation of state where the shape says so.
Real AncillarySatPressure(const AncillaryEquation& pressure, const HelmholtzEquation& fluid, Real T);
Real AncillarySatDensity(const AncillaryEquation& density, const HelmholtzEquation& fluid, Real T);

}  // namespace qel::highaccuracy
