// The states an export is asked for, held against the fluid: a temperature,
// pressure or volume that is not above 0 is refused, in or out; a saturation state
// above the critical point is refused (there is none); a state outside the range of
// the fluid's equations is computed and said to be an extrapolation. The routines
// describe their inputs and result by kind letters:
//   'T' temperature, 'P' pressure, 'V' specific volume of a state;
//   't' a saturation temperature (at most Tck), 'p' a saturation pressure (at most
//   the pressure of the saturation curve at Tck), 'v' a saturated volume;
//   any other letter (enthalpy, entropy, a guess, a phase selector) is not checked.
#pragma once
#include <string>
#include "coldmere/fluids/Refrigerant.h"

namespace coldmere {

struct TStateCheck {
    std::string Error;    // the call gives ErrorValue with this text
    std::string Warning;  // the value stands; the text says why it may be poor
};

// The inputs by their kinds (kinds[i] for input i; count inputs given).
void CheckInputs(TRefrigerant& fluid, const char* kinds, const double* inputs, int count, TStateCheck& check);
// A result by its kind: 'T', 'P', 'V' (and 't', 'p', 'v') must be above 0, a
// temperature outside the range of the equations or a pressure above it is said,
// and so is a correlation
// evaluated outside the temperatures it was fitted to (the fluid's OutsideFitNote,
// which CheckInputs clears before the computation).
void CheckResult(TRefrigerant& fluid, char kind, double value, TStateCheck& check);

// The state the inputs and results describe together (the first temperature, pressure
// and volume among them), held against the fluid's own note on its weak states
// (TRefrigerant::StateNote): a warning where it has one.
void CheckState(TRefrigerant& fluid, const char* kinds, const double* inputs, int count, const char* resultKinds,
                const double* results, int resultCount, TStateCheck& check);

// A number as the messages show it: at most 6 significant digits.
std::string NumberText(double value);

}  // namespace coldmere
