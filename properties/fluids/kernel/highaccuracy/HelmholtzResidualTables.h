// The residual terms of the tabulated Helmholtz equations, one table per fluid in
// the order of its published equation.
#pragma once
#include <span>
#include "properties/fluids/kernel/highaccuracy/HelmholtzFluids.h"
#include "properties/fluids/kernel/highaccuracy/KernelMath.h"

namespace qel::highaccuracy {

enum class TermKind {
    Polynomial,      // n delta^d tau^t
    Exponential,     // n delta^d tau^t exp(-delta^l)
    BwrExponential,  // n delta^d tau^t exp(-gamma delta^2)
    BwrBoundary,     // n tau^t (exp(-gamma delta^2) - 1): the part that keeps phiR 0 at delta = 0
    Gaussian,        // n delta^d tau^t exp(-alpha (delta - epsilon)^2 - beta (tau - gamma)^2)
    NonAnalytic,     // n Delta^b delta psi, the critical-region terms of carbon dioxide
};

struct ResidualTermData {
    TermKind kind;
    Real n;
    Real d;  // a whole number except in R152a's terms
    Real t;
    int l;
    Real alpha = 0, beta = 0, gamma = 0, epsilon = 0;
    // Non-analytic terms: Delta = w^2 + B ((delta - 1)^2)^a with
    // w = (1 - tau) + A ((delta - 1)^2)^(1 / (2 betaN)), psi = exp(-C (delta - 1)^2 - D (tau - 1)^2).
    Real a = 0, b = 0, betaN = 0, A = 0, B = 0, C = 0, D = 0;
};

// Written by tools/highaccuracy/make_residual_tables.py.
std::span<const ResidualTermData> ResidualTable(HelmholtzFluid fluid);

}  // namespace qel::highaccuracy
