// The unit check of the Check Units command: walks the compiled code of one
// equation with a stack of unit entries in place of numbers and reports the first
// place where the units of its terms do not agree. It reads the model and the unit
// list only; it never changes a variable, and it never stops a solve by itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/model/LookupFiles.h"
#include "core/model/ModelRecords.h"

namespace qel {

// Checks one compiled equation of CurrentModule (the caller sets ErrorCode to 0 and
// CurrentModule to the main program). On return ErrorCode is 0 when the units agree
// or the equation is not checked (one variable and no function whose result has
// units; a call of a FUNCTION, MODULE or external routine); otherwise ErrorCode is
// above 0 and MessageText holds the message to show.
void CheckEquationUnits(const TEquationRecord* equation);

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

// The tables that the table functions name live in windows that the model core cannot
// reach; the table code installs these. Unset, the Parametric table and the Lookup
// table window count as missing (the lookup files of LookupFiles are read directly).
struct TUnitCheckTables {
    // The Lookup table window: whether it is open, its file name, and the units of a
    // column (the part of the heading after its carriage return); the column found
    // by name (0 when none).
    bool (*LookupWindowOpen)() = nullptr;
    std::string (*LookupWindowFileName)() = nullptr;
    std::string (*LookupWindowColumnHeading)(int32_t column) = nullptr;
    int32_t (*LookupWindowColumnByName)(const std::string& name) = nullptr;
    // The Parametric table: whether it exists, its size, the main-program variable of
    // a column, a cell's value.
    bool (*ParametricTableOpen)() = nullptr;
    int32_t (*ParametricRows)() = nullptr;
    int32_t (*ParametricCols)() = nullptr;
    int32_t (*ParametricColumnVariable)(int32_t column) = nullptr;
    Extended (*ParametricCell)(int32_t row, int32_t column) = nullptr;
    // A lookup file named by a string variable's text, loaded when needed; nullptr
    // when it cannot be found.
    TLookupFile* (*FindLookupFile)(const std::string& name) = nullptr;
};
extern TUnitCheckTables UnitCheckTables;

}  // namespace qel
