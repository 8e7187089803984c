/*
 * Builds both transport properties on the same dilute-gas viscosity, which the conductivity turns
 * into its own dilute part with the ideal heat capacity. The density terms are then added, and
 * they vanish at zero density.
 */
#include "properties/fluids/kernel/highaccuracy/AlkaneTransport.h"

#include <cmath>
#include "properties/fluids/kernel/highaccuracy/KernelMath.h"
#include "properties/fluids/kernel/transport/KineticGas.h"

namespace qel::highaccuracy {

Real AlkaneDiluteViscosity(const AlkaneRecord& r, Real T) {
    // The argument is the inverse of the reduced temperature, so it grows as T falls.
    const Real omega = transport::CollisionIntegral(r.EpsilonOverK / T);
    return r.DiluteViscosityFactor * std::sqrt(T) / (r.CollisionDiameter * r.CollisionDiameter * omega);
}

Real AlkaneViscosity(const AlkaneRecord& r, Real T, Real rhoM, Real rhoC) {
    const Real eta0 = AlkaneDiluteViscosity(r, T);
    const Real* a = r.InitialViscosityCoeffs;
    const Real lnT = a[2] - std::log(T / a[3]);
    const Real eta1 = a[0] + a[1] * lnT * lnT;
    // Stored in the order j1, j4, j2, j3, j5, j6, j7.
    const Real* j = r.ExcessViscosityCoeffs;
    // theta changes sign at the critical density: -1 at zero density, 0 at rhoC, 1 at twice rhoC.
    const Real theta = (rhoM - rhoC) / rhoC;
    const Real inner = RealPow(rhoM, 0.1L) * (j[2] + j[3] / RealPow(T, 1.5L)) +
                       theta * RealPow(rhoM, 0.5L) * (j[4] + j[5] / T + j[6] / (T * T));
    // Both parts of inner carry a power of rhoM, so at rhoM = 0 the factor exp(inner) - 1 is zero
    // and only eta0 remains.
    const Real excess = std::exp(j[0] + j[1] / T) * (std::exp(inner) - 1);
    return 1E-6L * (eta0 + eta1 * rhoM + excess);
}

Real AlkaneIdealCp(const AlkaneRecord& r, Real T, Real gasConstant) {
    const Real* g = r.IdealCpCoeffs;
    Real sum = 0;
    // The powers run from T^-3 (i = 0) to T^3 (i = 6).
    for (int i = 0; i < 7; ++i) sum += g[i] * IntPow(T, i - 3);
    const Real u = g[8] / T;
    const Real eu = std::exp(u);
    // Vibrational term; u = 1 gives 2.718 / 1.718^2 = 0.921. At u = 0 it would be 0/0.
    sum += g[7] * u * u * eu / ((eu - 1) * (eu - 1));
    return gasConstant * sum;
}

Real AlkaneConductivity(const AlkaneRecord& r, Real T, Real rhoM, Real gasConstant, Real molarWeight) {
    const Real eta0 = AlkaneDiluteViscosity(r, T);
    const Real cp0 = AlkaneIdealCp(r, T, gasConstant);
    const Real k0 = transport::EuckenConductivity(eta0, cp0, gasConstant, molarWeight,
                                                  {r.EuckenCoeffs[0], r.EuckenCoeffs[1]}, r.EpsilonOverK, T);
    const Real* c = r.ExcessConductivityCoeffs;  // l0, l1, l2, g0, g1, g2, m0, m1
    const Real l = c[0] + c[1] / T + c[2] / (T * T);
    const Real g = c[3] + c[4] / T + c[5] / (T * T);
    const Real m = c[6] + c[7] / T;
    return k0 + rhoM * (l + g * rhoM) / (1 + m * rhoM);
}

}  // namespace qel::highaccuracy
