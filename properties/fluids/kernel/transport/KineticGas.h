// The dilute gas of kinetic theory: the Chapman-Enskog viscosity of a Lennard-Jones
// gas with its reduced collision integral, and the Eucken-type conductivity that
// adds the internal energy of the molecules to it.
#pragma once

namespace qel::transport {

// The reduced collision integral Omega(2,2) at y = (epsilon/k) / T, from the nine-term
// series in y^(1/3) the alkane correlations use.
long double CollisionIntegral(long double y);

// The dilute-gas viscosity in micropascal-seconds at T (K) of a gas of molar weight
// molarWeight (kg/kmol) whose Lennard-Jones collision diameter is sigma (nm) and well
// depth epsilonOverK (K).
long double ChapmanEnskogViscosity(long double sigma, long double epsilonOverK, long double molarWeight, long double T);

// The dilute-gas conductivity in W/(m K) from the dilute-gas viscosity eta0 (micropascal-
// seconds) and the ideal-gas heat capacity cp0 (J/(mol K)):
// k0 = (eta0 / M) (3.75 R + (cp0 - 2.5 R) (f1 + f2 (epsilon/k) / T)). The monatomic part
// 3.75 R is exact; f1 = 1.32, f2 = 0 is the modified Eucken factor of the internal part.
struct EuckenFactors {
    long double f1 = 1.32L, f2 = 0;
};
long double EuckenConductivity(long double eta0, long double cp0, long double gasConstant, long double molarWeight,
                               const EuckenFactors& f, long double epsilonOverK, long double T);

// Chung's factor on the internal part (cp0 - 2.5 R) in the form above, from his
// conductivity correlation k0 M / eta0 = 3.75 R Psi written as 3.75 R + (cp0 - 2.5 R) f:
// with alpha = cv0 / R - 3/2, beta = 0.7862 - 0.7109 omega + 1.3168 omega^2 and
// Z = 2 + 10.5 Tr^2, f = 3.75 (0.215 + 0.28288 alpha - 1.061 beta + 0.26665 Z) /
// (0.6366 + beta Z + 1.061 alpha beta). omega is the acentric factor, Tr = T / Tc.
long double ChungEuckenFactor(long double cp0, long double gasConstant, long double omega, long double reducedT);

}  // namespace qel::transport
