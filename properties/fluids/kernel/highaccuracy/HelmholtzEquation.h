// A fluid described by a fundamental equation of state written as its reduced
// Helmholtz energy phi(tau, delta) = phi0 + phiR, with tau = Tc / T and
// delta = rho / rho_c, together with its saturation ancillary equations. Units: K,
// kPa, kg/m3, kJ/kg; the Helmholtz parts are dimensionless.
#pragma once
#include <functional>
#include "properties/fluids/kernel/highaccuracy/KernelMath.h"

namespace qel::highaccuracy {

// What a kernel routine reports; the program turns each into its own message.
enum class KernelStatus {
    Ok,
    DivisionByZero,       // T-x with a temperature that is not positive
    NegativeTemperature,  // T-P with T <= 0
    NegativePressure,     // T-P with P <= 0
    AtSaturation,         // P is the saturation pressure of T: no phase known
    AboveCritical,        // a two-phase pair above the critical point
    NotConverged,
    QualityOutOfRange,
    EnergyPair,           // h with u
    EnergyEntropyMismatch,  // an h/u-v, s-v or h/u-s search did not converge
    OutsideRange,         // the only state found lies outside TMin..TMax; its T is in the result
    Cancelled,
};

// Asked once per search step; true ends the search with KernelStatus::Cancelled.
using CancelCheck = std::function<bool()>;

struct HelmholtzConstants {
    Real GasConstant = 0;  // kJ/kmol-K, as the fluid's equation was fitted
    Real TCritical = 0;    // K
    Real PCritical = 0;    // kPa
    Real VCritical = 0;    // m3/kg
    Real MolarWeight = 0;  // kg/kmol
    Real TMin = 0, TMax = 0;  // K
    Real PMax = 0;         // kPa
};

class HelmholtzEquation {
public:
    explicit HelmholtzEquation(const HelmholtzConstants& constants) : C(constants) {}
    virtual ~HelmholtzEquation() = default;

    const HelmholtzConstants& Constants() const { return C; }
    // kJ/kg-K.
    Real SpecificGasConstant() const { return C.GasConstant / C.MolarWeight; }

    virtual Real Phi0(Real tau, Real delta) const = 0;
    virtual Real PhiR(Real tau, Real delta) const = 0;
    virtual Real PhiRDelta(Real tau, Real delta) const = 0;
    virtual Real Phi0Tau(Real tau, Real delta) const = 0;
    virtual Real PhiRTau(Real tau, Real delta) const = 0;

    // Ancillary equations of the saturation line, T in K.
    virtual Real SatPressure(Real T) const = 0;
    virtual Real SatLiquidDensity(Real T) const = 0;
    virtual Real SatVaporDensity(Real T) const = 0;
    // The temperature whose SatPressure is P, between TMin and TCritical (below TMin
    // for a pressure below the line's lowest; TCritical for one between the line's
    // top, SatPressure(TCritical), and PCritical); status NotConverged when P lies
    // above both, or the search runs out of steps.
    virtual Real SatTemperature(Real P, KernelStatus& status) const;

    // Pressure of the equation at T and rho (kPa).
    Real EquationPressure(Real T, Real rho) const;
    // The density near guess whose pressure on the equation is SatPressure(T), or the
    // guess itself when the secant search does not settle within 15 steps.
    Real SaturationDensity(Real T, Real guess) const;
    // Central differences for equations without analytic derivatives.
    Real NumericPhiRDelta(Real tau, Real delta) const;
    Real NumericPhiRTau(Real tau, Real delta) const;
    Real NumericPhi0Tau(Real tau, Real delta) const;

protected:
    HelmholtzConstants C;
};

}  // namespace qel::highaccuracy
