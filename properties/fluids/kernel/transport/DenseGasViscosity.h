// The dense-gas part of a gas viscosity: the Stiel-Thodos residual viscosity as a
// function of the reduced density. Shared by every fluid family whose gas viscosity
// adds it to a dilute-gas value, so that all of them use one expression.
#pragma once

namespace qel::transport {

// (eta - eta0) xi in micropoise for the reduced density rr = rho / rho_c, with
// xi = Tc^(1/6) / (sqrt(M) Pc^(2/3)) (Tc in K, Pc in atm or bar as the caller's
// correlation takes it). The bands up to 2.6 join continuously; callers refuse the
// densities their correlation does not cover.
long double DenseGasViscosityTerm(long double rr);

}  // namespace qel::transport
