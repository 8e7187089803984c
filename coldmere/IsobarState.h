// The state of a given enthalpy or entropy on an isobar, in the phase (T, P) gives it:
// what TVHP and TVSP find. Their Newton iterations start at the critical temperature
// and can land on another branch of the equation (liquid ethylene's h found at 910 K)
// or miss a liquid altogether (argon at 94.93 K); the answer is the temperature at
// which HGTP (SGTP) of the same pressure gives the value, so a round trip lands on
// the state it left.
#pragma once
#include "coldmere/fluids/Refrigerant.h"

namespace coldmere {

enum class TIsobarValue { Enthalpy, Entropy };

// T and V (out) of the state with the value at P. A Newton result (T, V on entry,
// ErrorValue where none) is kept where it is that state, to a hundred-millionth of T,
// and the fluid has no warning for it; otherwise the isobar is searched over the
// fluid's temperatures, and its coldest state of the value is the answer. TStateRefused
// where the value lies between the saturated liquid's and vapour's (two phases) or
// outside the isobar's values; T = V = ErrorValue where the equations fail.
void FindOnIsobar(TRefrigerant& fluid, TIsobarValue kind, double value, double P, double& T, double& V);

}  // namespace coldmere
