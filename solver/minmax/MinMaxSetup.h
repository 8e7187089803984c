// Before a minimisation or maximisation: the degrees-of-freedom check, the variables
// that may serve as objective or independent variable, and the bounds that each
// independent variable needs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/ProgramHooks.h"

namespace qel {

// Takes the integration variables out of the main program's solve list, counts its
// degrees of freedom (less the Parametric-table inputs of FirstRun when withTable is
// set) and analyses its structure. False with ErrNoDegreesOfFreedom (none) or
// ErrTooManyDegreesOfFreedom (more than ten), which ShowMinMaxError has shown.
bool PrepareMinMax(int32_t withTable);
// Shows ErrorCode's message with the question whether to open the Debug window and
// opens it on Yes; MinMaxMode is 0 afterwards. An unattended run shows nothing.
void ShowMinMaxError();

// The main-program variables that may be chosen as objective or independent
// variable, sorted by name: the unknowns that are not locked in a closed block of
// two or more equations (such a block fixes its variables whatever the others
// are), or in table mode the Parametric-table columns not entered in FirstRun whose
// variable is not locked so. Needs the structure that PrepareMinMax analysed; marks
// the variables' BlockNumber (1 locked, 0 free).
std::vector<int16_t> FindMinMaxCandidates(bool tableMode);
// A candidate as the lists show it: each "@n\" module prefix becomes the name of
// module n (or the digits alone when there is no such module).
std::string CandidateDisplayName(const std::string& name);

// True when every independent variable of MinMaxSettings has both bounds set and
// finite, with the lower not above the upper; while that holds, a guess outside its
// bounds moves to their middle.
bool IndependentBoundsSet();

// The Variable Information dialog over the given variables (windows supply it); false
// when the user cancelled it.
extern THook<bool()> VariableInfoDialog;
// The Bounds button: the Variable Information dialog over the independent variables
// alone, shown again while a guess lies outside its bounds (message 52). Nothing
// without independent variables or without the dialog.
void EditIndependentBounds();

}  // namespace qel
