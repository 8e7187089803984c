// The dense-gas part of a gas thermal conductivity: the Stiel-Thodos residual
// conductivity as a function of the reduced density, shared by every fluid family
// that adds it to a dilute-gas value.
#pragma once

namespace qel::transport {

// The correlation's last band ends here; callers refuse denser states.
inline constexpr long double DenseGasConductivityMaxReducedDensity = 2.8L;

// (k - k0) Gs in W/(m K) for the reduced density rr = rho / rho_c <= 2.8, with
// Gs = Zc^5 Tc^(1/6) sqrt(M) / Pc^(2/3) (Tc in K, Pc in bar or atm as the caller's
// correlation takes it): the published constants in cal/(cm s K) times 418.4.
long double DenseGasConductivityTerm(long double rr);

}  // namespace qel::transport
