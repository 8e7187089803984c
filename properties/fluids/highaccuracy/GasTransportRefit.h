// The dilute-gas transport fits of the high-accuracy fluids whose fits were never
// published, computed from kinetic theory: the Chapman-Enskog viscosity with the
// fluid's Lennard-Jones parameters and the modified Eucken conductivity with the
// ideal-gas heat capacity of the fluid's own equation of state, each fitted by a cubic
// in T over the range the theory is trusted in.
#pragma once
#include <span>
#include <string>
#include <vector>
#include "properties/fluids/kernel/highaccuracy/HelmholtzEquation.h"
#include "properties/fluids/kernel/highaccuracy/HelmholtzFluids.h"

namespace qel::highaccuracy {

struct TemperatureRange {
    Real Min = -1, Max = -1;  // K; a negative minimum: left without data
};

// What the theory needs of one fluid, and where its parameters come from.
struct KineticGasData {
    HelmholtzFluid Fluid;
    // Lennard-Jones collision diameter (nm) and well depth (K); both 0: from the
    // critical point by Chung's rules, with the factor 1 - 0.2756 omega on the viscosity.
    Real Sigma = 0, EpsilonOverK = 0;
    TemperatureRange Viscosity, Conductivity;
    const char* Source = "";
    const char* RangeNote = "";
};

// The fluids refitted, in catalogue order.
std::span<const KineticGasData> KineticGasFluids();
// nullptr for a fluid without kinetic-theory data.
const KineticGasData* FindKineticGasData(const std::string& fluidName);

// The parameters the theory uses for a fluid: resolved Lennard-Jones values and the
// viscosity factor (1 for tabulated parameters).
struct KineticGasModel {
    Real Sigma = 0, EpsilonOverK = 0, Factor = 1, MolarWeight = 0, GasConstant = 0;
    Real AcentricFactor = 0, TCritical = 0;
};
KineticGasModel ModelOf(const HelmholtzEquation& equation, Real sigma, Real epsilonOverK);
inline KineticGasModel ModelOf(const HelmholtzEquation& equation, const KineticGasData& data) {
    return ModelOf(equation, data.Sigma, data.EpsilonOverK);
}

// The acentric factor of the equation: -1 - log10(Psat(0.7 Tc) / Pc) from its own
// equal-area saturation line; 0 when the line cannot be solved there.
Real AcentricFactor(const HelmholtzEquation& equation);

// The ideal-gas heat capacity of the equation in J/(mol K).
Real IdealGasCp(const HelmholtzEquation& equation, Real T);

// The theory's dilute-gas viscosity (Pa s) and conductivity (W/(m K)) at T (K). The
// conductivity is the Eucken form with Chung's factor on the internal part; the plain
// modified Eucken factor 1.32 came out 8 to 12 per cent high at 300 K on the alkanes,
// carbon dioxide and R23 whose transport is known.
Real TheoryViscosity(const KineticGasModel& model, Real T);
Real TheoryConductivity(const KineticGasModel& model, const HelmholtzEquation& equation, Real T);

// A cubic c0 + c1 T + c2 T^2 + c3 T^3 fitted in relative deviation, and its worst
// relative deviation from the theory over the range.
struct CubicFit {
    bool Ok = false;
    std::vector<Real> Coeffs;
    Real WorstDeviation = 0, WorstT = 0;
};
CubicFit FitCubicInT(const std::vector<Real>& temperatures, const std::vector<Real>& values);

struct GasTransportRefit {
    TemperatureRange ViscosityRange, ConductivityRange;
    CubicFit Viscosity, Conductivity;  // viscosity in 1e-12 Pa s, conductivity in W/(m K)
    int Points = 0;
};
GasTransportRefit RefitGasTransport(const HelmholtzEquation& equation, const KineticGasData& data, int points = 120);

// The checks of the method on fluids whose dilute-gas transport is known: the theory
// with published Lennard-Jones parameters (both 0: Chung's rules) against the fluid's
// own correlation.
struct KineticGasCheck {
    const char* Fluid;
    Real Sigma, EpsilonOverK;
    const char* Source;
};
std::span<const KineticGasCheck> KineticGasChecks();
// The equation of state of a checked fluid (the high-accuracy catalogue and the
// alkanes and nitrogen of their own), nullptr for another name.
const HelmholtzEquation* CheckedEquation(const std::string& fluidName);
// The dilute-gas viscosity (Pa s) and conductivity (W/(m K)) of a checked fluid's own
// correlation at T.
Real KnownDiluteViscosity(const std::string& fluidName, Real T);
Real KnownDiluteConductivity(const std::string& fluidName, Real T);

// The coefficient file of a fluid, with its provenance and the worst deviations.
std::string GasFitFileText(const KineticGasData& data, const KineticGasModel& model, const GasTransportRefit& refit);

}  // namespace qel::highaccuracy
