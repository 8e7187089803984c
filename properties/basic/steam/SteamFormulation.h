// The 1984 steam formulation (Haar, Gallagher and Kell: a Helmholtz function of a
// base part, 36 + 4 residual terms and an ideal-gas part) and the routines around it:
// an auxiliary vapour-pressure equation and its inverse, the density solver, the
// coexistence solver, the saturation state at a temperature and the state at a
// temperature and pressure, with ice below 273.15 K.
// Units: T in K, density in g/cm3, pressure in MPa inside and kPa at the two public
// state routines, v in m3/kg, u and h in kJ/kg, s in kJ/kg-K.
#pragma once
#include "core/base/Types.h"

namespace qel {

inline constexpr Extended SteamGasConstant = 0.461522L;
// Highest temperature of the coexistence solver (K).
inline constexpr Extended SteamSaturationTopK = 647.1421L;

// Builds the coefficient table once per run (first steam object).
void InitSteamCoefficients();

Extended SteamSatPressure(Extended tK);        // MPa
Extended SteamSatPressureSlope(Extended tK);   // T dP/dT, MPa
Extended SteamSatTemperature(Extended pKPa);   // K; ErrPressureBecameNegative below 0, ErrAboveCritical above 22064 kPa
// The temperature at which the formulation's own phases coexist at pKPa: the
// auxiliary inverse refined until the Gibbs-corrected pressure equals pKPa, so that
// a saturation state found by pressure is the one found by its temperature.
Extended SteamCoexistenceTemperature(Extended pKPa);

// Base-function coefficients b, B (cm3/g) and their first and second T derivatives.
struct TSteamBaseCoefficients {
    Extended b, db, d2b, B, dB, d2B;
};
TSteamBaseCoefficients SteamBaseCoefficients(Extended tK);

// Base part at (T, rho): a_b = A_b/RT, Z_b, u_b/RT (without the ideal-gas -1),
// pressure (MPa) and dP/drho. Without energy, A and U are left 0: the density search
// needs only the pressure, and A costs two logarithms.
struct TSteamBaseValues {
    Extended A, Z, U, P, DPDRho;
};
TSteamBaseValues SteamBaseFunction(Extended tK, Extended rho, bool withEnergy = true);

// Residual part at (rho, T): A (kJ/kg), P (MPa), dP/drho, s (kJ/kg-K), u (kJ/kg).
struct TSteamResidualValues {
    Extended A, P, DPDRho, S, U;
};
TSteamResidualValues SteamResidualFunction(Extended rho, Extended tK);

// Ideal-gas part at T: a_I and u_I (reduced, with the -1 of the base logarithm).
struct TSteamIdealValues {
    Extended A, U;
};
TSteamIdealValues SteamIdealPart(Extended tK);

// Pressure (MPa) and dP/drho of the whole formulation.
void SteamPressure(Extended tK, Extended rho, Extended& p, Extended& dpdrho);
// Density at T and p (MPa) from a start density; ErrPropertyNotConverged when the step
// limit leaves the pressure more than 1e-4 off.
Extended SteamDensity(Extended tK, Extended rho0, Extended pMPa, Extended& dpdrho);
struct TSteamReduced {
    Extended U, H, S;  // u/RT, h/RT, s/R
};
TSteamReduced SteamReducedProperties(Extended tK, Extended rho);
// Gibbs-energy difference (liquid - vapour) / RT at (p, T); updates the densities.
Extended SteamCoexistence(Extended pMPa, Extended tK, Extended& rhoLiquid, Extended& rhoVapour);
Extended SteamSatPressureCorrected(Extended tK, Extended& rhoLiquid, Extended& rhoVapour);

struct TIceState {
    Extended P, v, u, h, s;  // P in MPa
};
TIceState IcePropertiesSI(Extended tK);

struct TSteamSaturation {
    Extended P;  // kPa
    Extended vf, vg, uf, ug, hf, hg, sf, sg;
};
TSteamSaturation SteamSaturationState(Extended tK);

struct TSteamState {
    Extended u, h, s, x, v;
};
TSteamState SteamStateTP(Extended tK, Extended pKPa);

// Forgets the one-entry caches of the base, residual and ideal parts.
void ResetSteamFormulationCaches();

}  // namespace qel
