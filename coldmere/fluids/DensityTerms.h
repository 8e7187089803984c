// The residual parts of a pressure-explicit equation of state written as
// P = rho R T + sum f(T) g(rho). With I(rho) = integral from 0 to rho of
// g/rho'^2, each term adds f g to the pressure, (f - T f') I to the residual
// energy
//   u_res = integral of [P - T (dP/dT)_rho] / rho'^2 drho'
// and -f' I to the residual entropy
//   s_res = -integral of [(dP/dT)_rho - rho' R] / rho'^2 drho',
// so the three are always the same equation, term by term, in closed form; and so
// are the derivatives the heat capacities need: f' g to (dP/dT)_rho, f g' to
// (dP/drho)_T and -T f'' I to the residual cv.
#pragma once
#include "coldmere/CheckedMath.h"

namespace coldmere {

class TDensityTerms {
public:
    // R is the gas constant, J/(kg K); gamma the constant of the exponential
    // groups e^(-gamma rho^2).
    TDensityTerms(double T, double rho, double R, double gamma);

    // c T^k rho^n, n >= 2.
    void AddPower(double c, int k, int n);
    // c sqrt(T) rho^n.
    void AddRootT(double c, int n);
    // c T^k rho^(2m+1) e^(-gamma rho^2), m >= 1.
    void AddExponential(double c, int k, int m);

    // P = rho R T + sum f g.
    double Pressure() const { return rho_ * R_ * T_ + pressure_; }
    // P v + u_res: the enthalpy but for the ideal-gas integral and the constants.
    double Enthalpy() const { return Pressure() / rho_ + energy_; }
    // s_res - R ln rho: the entropy but for the ideal-gas integral and the
    // constants.
    double Entropy() const;
    // (dP/dT) at constant density.
    double PressureSlopeT() const { return rho_ * R_ + pressureT_; }
    // (dP/drho) at constant temperature.
    double PressureSlopeRho() const { return R_ * T_ + pressureRho_; }
    // The residual cv: the heat capacity but for the ideal gas's cv0.
    double ResidualCv() const { return cv_; }

private:
    // f and its first two derivatives by T; g, its derivative by rho and I.
    void Add(double f, double dfdT, double d2fdT2, double g, double dgdrho, double I);
    // The integral from 0 to rho of x^(2m-1) e^(-gamma x^2) dx.
    double ExponentialIntegral(int m) const;

    double T_, rho_, R_, gamma_, E_;
    double pressure_ = 0, energy_ = 0, entropy_ = 0;
    double pressureT_ = 0, pressureRho_ = 0, cv_ = 0;
};

}  // namespace coldmere
