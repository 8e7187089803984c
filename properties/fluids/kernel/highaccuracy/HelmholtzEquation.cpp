#include "properties/fluids/kernel/highaccuracy/HelmholtzEquation.h"

#include <cmath>

namespace qel::highaccuracy {

Real HelmholtzEquation::EquationPressure(Real T, Real rho) const {
    const Real delta = rho * C.VCritical;
    return rho * SpecificGasConstant() * T * (1 + delta * PhiRDelta(C.TCritical / T, delta));
}

Real HelmholtzEquation::SatTemperature(Real P, KernelStatus& status) const {
    const Real tc = C.TCritical;
    auto residual = [&](Real t) { return t > tc ? 9.99E9L : P - SatPressure(t); };
    Real t1 = 0.7L * tc;
    Real f1 = residual(t1);
    Real t2 = 1.01L * t1;
    Real f2 = residual(t2);
    Real tn = t2;
    for (int steps = 1;; ++steps) {
        Real step = f2 * (t2 - t1) / (f2 - f1);
        tn = t2 - step;
        Real fn = residual(tn);
        for (int halvings = 0; (std::fabs(fn) > std::fabs(f2) || tn > tc) && halvings < 11; ++halvings) {
            step /= 2;
            tn = t2 - step;
            fn = residual(tn);
        }
        const Real change = std::fabs(t2 - tn);
        t1 = t2;
        f1 = f2;
        t2 = tn;
        f2 = fn;
        if (std::fabs(fn) < 1E-6L || change < 0.001L) break;
        // A flat or undefined step cannot lead anywhere.
        if (!std::isfinite(tn) || steps >= 101) {
            status = KernelStatus::NotConverged;
            break;
        }
    }
    return tn;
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

bool HelmholtzEquation::EquationSaturation(Real T, EquationSaturationPoint& point) const {
    const Real tc = C.TCritical, rhoC = 1 / C.VCritical;
    if (!(T > 0) || !(T < tc)) return false;
    const Real tau = tc / T;
    // Pressure and Gibbs energy in reduced form, J = P / (rho_c R T) and
    // K = g / (R T) - 1, with their delta slopes (the ideal part's taken as that of
    // its ln(delta)).
    struct Terms {
        Real J, K, dJ, dK;
    };
    auto terms = [&](Real d) {
        const Real a = PhiRDelta(tau, d), h = 1E-4L * d;
        const Real add = (PhiRDelta(tau, d + h) - PhiRDelta(tau, d - h)) / (2 * h);
        return Terms{d * (1 + d * a), d * a + PhiR(tau, d) + Phi0(tau, d), 1 + 2 * d * a + d * d * add,
                     2 * a + d * add + 1 / d};
    };
    Real dL = SatLiquidDensity(T) / rhoC, dV = SatVaporDensity(T) / rhoC;
    for (int step = 0; step < 30; ++step) {
        if (!(dL > dV) || !(dV > 0) || !std::isfinite(dL)) return false;
        const Terms l = terms(dL), v = terms(dV);
        const Real det = v.dJ * l.dK - l.dJ * v.dK;
        if (!(std::fabs(det) > 0) || !std::isfinite(det)) return false;
        const Real stepL = ((v.K - l.K) * v.dJ - (v.J - l.J) * v.dK) / det;
        const Real stepV = ((v.K - l.K) * l.dJ - (v.J - l.J) * l.dK) / det;
        dL += stepL;
        dV += stepV;
        // Equations with difference derivatives settle to their own rounding only.
        const Real settled = step < 20 ? 1E-12L : 1E-8L;
        if (std::fabs(stepL) < settled * dL && std::fabs(stepV) < settled * dV) {
            if (!(dL > dV * (1 + 1E-6L)) || !(dV > 0)) return false;
            point = EquationSaturationPoint{rhoC * SpecificGasConstant() * T * terms(dV).J, dL * rhoC, dV * rhoC};
            return std::isfinite(point.P) && point.P > 0;
        }
    }
    return false;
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
