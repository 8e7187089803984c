// Where the pressure equations fitted for this library to reference tables (argon,
// ethylene, air) are not held to their stated figures: above the highest temperature
// of the tables they were fitted to, and next to the critical point, where the
// tables' isotherms lie too far apart to fit or to measure the equation between them
// (cp was measured 44 % and the density 2 % off there, and at the critical point
// itself the two equations part further). A state there is computed with a warning.
#pragma once
#include <string>
#include "coldmere/fluids/Refrigerant.h"

namespace coldmere {

// The band next to the critical point, in T/Tck and rho/rhoc (rhoc = 1/Vck).
inline constexpr double NearCriticalTLow = 0.97, NearCriticalTHigh = 1.05;
inline constexpr double NearCriticalRhoLow = 0.4, NearCriticalRhoHigh = 1.6;

// The warning for the state (the arguments of TRefrigerant::StateNote) of a fluid
// whose pressure equation was fitted up to TFitted, or empty.
std::string FittedEquationNote(TRefrigerant& fluid, double TFitted, double T, double P, double V, bool saturated);

}  // namespace coldmere
