#include "coldmere/fluids/DensityTerms.h"
#include <cmath>
#include "coldmere/CheckedMath.h"

namespace coldmere {

TDensityTerms::TDensityTerms(double T, double rho, double R, double gamma)
    : T_(T), rho_(rho), R_(R), gamma_(gamma), E_(CheckedExp(-gamma * rho * rho)) {}

double TDensityTerms::Entropy() const { return entropy_ - R_ * CheckedLn(rho_); }

void TDensityTerms::Add(double f, double dfdT, double d2fdT2, double g, double dgdrho, double I) {
    pressure_ += f * g;
    energy_ += (f - T_ * dfdT) * I;
    entropy_ -= dfdT * I;
    pressureT_ += dfdT * g;
    pressureRho_ += f * dgdrho;
    cv_ -= T_ * d2fdT2 * I;
}

void TDensityTerms::AddPower(double c, int k, int n) {
    const double f = c * std::pow(T_, k);
    const double rn1 = std::pow(rho_, n - 1);
    Add(f, k * f / T_, k * (k - 1) * f / (T_ * T_), rn1 * rho_, n * rn1, rn1 / (n - 1));
}

void TDensityTerms::AddRootT(double c, int n) {
    const double f = c * CheckedSqrt(T_);
    const double rn1 = std::pow(rho_, n - 1);
    Add(f, f / (2 * T_), -f / (4 * T_ * T_), rn1 * rho_, n * rn1, rn1 / (n - 1));
}

void TDensityTerms::AddExponential(double c, int k, int m) {
    const double f = c * std::pow(T_, k);
    // g = rho^(2m+1) E: g' = ((2m+1) - 2 gamma rho^2) rho^(2m) E.
    const double r2m = std::pow(rho_, 2 * m);
    Add(f, k * f / T_, k * (k - 1) * f / (T_ * T_), r2m * rho_ * E_,
        (2 * m + 1 - 2 * gamma_ * rho_ * rho_) * r2m * E_, ExponentialIntegral(m));
}

double TDensityTerms::ExponentialIntegral(int m) const {
    // rho^(2m) E / 2 times sum over j of X^j / (m (m+1) ... (m+j)), X = gamma
    // rho^2: a series of positive terms, free of the cancellation that the
    // recurrence from (1 - E) / (2 gamma) suffers at low density.
    const double X = gamma_ * rho_ * rho_;
    double term = 1.0 / m, sum = term;
    for (int j = 1; j < 1000 && term > 1e-17 * sum; ++j) {
        term *= X / (m + j);
        sum += term;
    }
    return std::pow(rho_, 2 * m) * E_ / 2 * sum;
}

}  // namespace coldmere
