// What the Formatted Equations command does before the window shows: a quiet check of
// the equations that keeps the solution available.
#pragma once
#include <string>

namespace qel {

// True when the equations compiled; otherwise the error is at its equation.
bool CheckForFormattedEquations(const std::string& equationText);

// False in a distributable model that hides its equations: the right button then
// does not jump to an equation's text.
extern bool FormattedJumpsToEquations;

}  // namespace qel
