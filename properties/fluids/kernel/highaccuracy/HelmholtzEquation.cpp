#include "properties/fluids/kernel/highaccuracy/HelmholtzEquation.h"

#include <cmath>

namespace qel::highaccuracy {

Real HelmholtzEquation::EquationPressure(Real T, Real rho) const {
    const Real delta = rho * C.VCritical;
    return rho * SpecificGasConstant() * T * (1 + delta * PhiRDelta(C.TCritical / T, delta));
}

Real HelmholtzEquation::SatTemperature(Real P, KernelStatus& status) const {
    const Real tc = C.TCritical;
    // The residual in the logarithm of the pressure, searched in 1 / T, where it is
    // nearly a straight line: as exact for the vapour pressure of 1E-7 kPa at a triple
    // point as for 1 MPa.
    const Real lnP = std::log(P);
    auto residual = [&](Real t) {
        const Real ps = SatPressure(t);
        return ps > 0 && std::isfinite(ps) ? std::log(ps) - lnP : NAN;
    };
    // The root lies between TMin and Tc for every pressure of the line: the bracket
    // keeps the search off the ancillary's continuation outside its range, which may
    // reach the same pressure again. A pressure below the line's lowest one is
    // looked for below TMin, where the caller names it out of range.
    Real hi = tc, fHi = residual(hi);
    // An ancillary with a critical temperature of its own may end its line a hair
    // below PCritical (R134a_ha's by 0.008 kPa): a pressure up to PCritical is then
    // that of the line's end.
    if (fHi < 0 && P <= C.PCritical) return tc;
    if (!(fHi >= 0)) {
        status = KernelStatus::NotConverged;
        return 0.999999L * tc;
    }
    Real lo = C.TMin, fLo = residual(lo);
    for (int lower = 0; !(fLo <= 0) && lower < 20; ++lower) fLo = residual(lo *= 0.9L);
    if (!(fLo <= 0)) {
        status = KernelStatus::NotConverged;
        return lo;
    }
    if (fLo == 0) return lo;
    if (fHi == 0) return hi;
    // In x = 1 / T, to the pressure's last digits.
    const BracketedZero z = IllinoisZero([&](Real x) { return residual(1 / x); }, 1 / lo, 1 / hi, fLo, fHi, 1E-13L,
                                         1E-15L, 100);
    if (!z.settled) status = KernelStatus::NotConverged;
    return 1 / z.x;
}

Real HelmholtzEquation::SaturationDensity(Real T, Real guess) const {
    const Real ps = SatPressure(T);
    auto f = [&](Real rho) { return EquationPressure(T, rho) - ps; };
    Real rho0 = guess;
    Real rho1 = 1.001L * guess;
    Real f0 = f(rho0);
    Real f1 = f(rho1);
    for (int steps = 1; steps <= 15; ++steps) {
        if (f0 == f1) return guess;
        Real rhoNew = rho1 - f1 * (rho1 - rho0) / (f1 - f0);
        // A fixed small density instead of a random one, so that runs repeat.
        if (rhoNew < 0) rhoNew = 5E-7L;
        rho0 = rho1;
        f0 = f1;
        rho1 = rhoNew;
        f1 = f(rho1);
        if (std::fabs(f1) < 0.001L) return rhoNew;
    }
    return guess;
}

Real HelmholtzEquation::NumericPhiRDelta(Real tau, Real delta) const {
    const Real hi = 1.001L * delta, lo = 0.999L * delta;
    return (PhiR(tau, hi) - PhiR(tau, lo)) / (hi - lo);
}

Real HelmholtzEquation::NumericPhiRTau(Real tau, Real delta) const {
    const Real hi = 1.001L * tau, lo = 0.999L * tau;
    return (PhiR(hi, delta) - PhiR(lo, delta)) / (hi - lo);
}

Real HelmholtzEquation::NumericPhi0Tau(Real tau, Real delta) const {
    const Real hi = 1.0001L * tau, lo = 0.9999L * tau;
    return (Phi0(hi, delta) - Phi0(lo, delta)) / (hi - lo);
}

}  // namespace qel::highaccuracy
