// What the Formatted Equations command does before the window shows: a quiet check of
// the equations that keeps the solution available.
#pragma once
#include <string>

namespace qel {

// True when the equations compiled; otherwise the error is at its equation.
bool CheckForFormattedEquations(const std::string& equationText);

}  // namespace qel
