// The unit check of the Check Units command: walks the compiled code of one
// equation with a stack of unit entries in place of numbers and reports the first
// place where the units of its terms do not agree. It reads the model and the unit
// list only; it never changes a variable, and it never stops a solve by itself.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "core/model/ModelRecords.h"

namespace qel {

// Checks one compiled equation of CurrentModule (the caller sets ErrorCode to 0 and
// CurrentModule to the main program). On return ErrorCode is 0 when the units agree
// or the equation is not checked (one variable and no function whose result has
// units; a call of a FUNCTION, MODULE or external routine); otherwise ErrorCode is
// above 0 and MessageText holds the message to show.
void CheckEquationUnits(const TEquationRecord* equation);

// The units of the one term that the code words first..end-1 of the equation leave
// (an operand's code, without the words of the rest of the equation), by the rules
// of the check. False, with units empty, when that code leaves no single term or
// breaks a rule. Constants are read from the equation's first one on, so the code
// before first must use none. The error state is left as it was.
bool UnitsOfCodeRange(const TEquationRecord* equation, std::size_t first, std::size_t end, std::string& units);

// One equation whose units do not agree, as the Check Units display lists it.
struct TUnitCheckProblem {
    std::string Text;     // the equation's text, a leading "~" removed
    int32_t Line = 0;     // its line in the Equations text
    std::string Message;  // the checker's message
    const TEquationRecord* Equation = nullptr;
};
// Checks every equation of the main program in order and returns the problems found;
// ErrorCode is 0 afterwards and CurrentModule is the main program.
std::vector<TUnitCheckProblem> CheckMainProgramUnits();


}  // namespace qel
