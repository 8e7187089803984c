#include "coldmere/fluids/DensityTerms.h"
#include <cmath>
#include "coldmere/CheckedMath.h"

namespace coldmere {

TDensityTerms::TDensityTerms(double T, double rho, double R, double gamma)
    : T_(T), rho_(rho), R_(R), gamma_(gamma), E_(CheckedExp(-gamma * rho * rho)) {}

double TDensityTerms::Entropy() const { return entropy_ - R_ * CheckedLn(rho_); }

void TDensityTerms::Add(double f, double dfdT, double g, double I) {
    pressure_ += f * g;
    energy_ += (f - T_ * dfdT) * I;
    entropy_ -= dfdT * I;
}

void TDensityTerms::AddPower(double c, int k, int n) {
    const double f = c * std::pow(T_, k);
    Add(f, k * f / T_, std::pow(rho_, n), std::pow(rho_, n - 1) / (n - 1));
}

void TDensityTerms::AddRootT(double c, int n) {
    const double f = c * CheckedSqrt(T_);
    Add(f, f / (2 * T_), std::pow(rho_, n), std::pow(rho_, n - 1) / (n - 1));
}

void TDensityTerms::AddExponential(double c, int k, int m) {
    const double f = c * std::pow(T_, k);
    Add(f, k * f / T_, std::pow(rho_, 2 * m + 1) * E_, ExponentialIntegral(m));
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
