// Viscosity and thermal conductivity of nitrogen and argon by the correlations of Lemmon
// and Jacobsen, Int. J. Thermophys. 25, 21-69 (2004): a dilute-gas part from the
// collision integral, a residual part in tau and delta, and for the conductivity the
// simplified Olchowy-Sengers critical enhancement, whose thermodynamic inputs come from
// the caller's equation of state.
#pragma once

namespace qel::transport {

enum class LemmonJacobsenFluid { Nitrogen, Argon };

// The equation-of-state values the critical enhancement needs at (T, rho).
struct TLemmonJacobsenState {
    long double cp = 0, cv = 0;  // J/(mol K)
    long double dRhoDp = 0;      // (d rho / d p) at T, (mol/L)/MPa
    long double dRhoDpRef = 0;   // the same at the reference temperature and the same density
};

// Micropascal-seconds at T (K) and molar density rhoM (mol/L); the dilute gas alone.
long double LemmonJacobsenDiluteViscosity(LemmonJacobsenFluid fluid, long double T);
long double LemmonJacobsenViscosity(LemmonJacobsenFluid fluid, long double T, long double rhoM);
// Milliwatts per metre-kelvin: the dilute and residual parts, and the enhancement.
long double LemmonJacobsenBackgroundConductivity(LemmonJacobsenFluid fluid, long double T, long double rhoM);
long double LemmonJacobsenEnhancement(LemmonJacobsenFluid fluid, long double T, long double rhoM,
                                      const TLemmonJacobsenState& state);
// The temperature (K) far above the critical one at which the enhancement's reference
// susceptibility is taken.
long double LemmonJacobsenReferenceTemperature(LemmonJacobsenFluid fluid);

}  // namespace qel::transport
