// Small operations on the variable state of modules that several commands share:
// counting equations, the check summary line, Update Guesses, Reset Guesses, the
// solve list and the main program's record at start-up.
#pragma once
#include <cstdint>
#include <string>
#include "core/model/ModelRecords.h"

namespace qel {

// True when the user's locale language begins with "FR".
bool UserLanguageIsFrench();
// Number of equations in the module's chain.
int32_t CountEquations(const TModuleRecord* module);
// The status line of Check and Solve ("There are ..."), French when the user's
// language is French; cut to 255 characters. Sets DegreesOfFreedom.
void BuildCheckSummary(TModuleRecord* module, int32_t tableInputs, std::string& text);
std::string BuildCheckSummary(TModuleRecord* module, int32_t tableInputs);
// module: number in ModuleList plus one (1 = main program), or -1 for all.
void UpdateGuesses(int32_t module);
// Guess and bounds from the default variable information: one variable, or all of
// the module's when index is out of 1..NumVariables.
void ResetVariableDefaults(TModuleRecord* module, int32_t index);
// ResetVariableDefaults for every defined module that is not a library module.
void ResetGuesses(int32_t index);
// Removes the variable from CurrentModule's solve list (nothing when absent).
void RemoveFromSolveList(int32_t index);
// Puts a fixed variable back at the end of CurrentModule's solve list, an unknown
// again (nothing when the list is full or the variable is on it).
void ReturnToSolveList(int32_t index);
// Prepares MainModule at start-up.
void ResetMainModule();

}  // namespace qel
