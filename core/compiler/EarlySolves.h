// Equations with a single unknown solved while the text is read, so that later
// statements (subscripts, DUPLICATE limits, CALLs) can use the value: each is solved
// with the guess and bounds its unknown has for the model, those of a variable-
// information file that $INCLUDE named too. One that a file read after it changes
// (a $INCLUDE further down the text) is left to the solve's pass over single unknowns,
// with every such equation that used its value.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>
#include "core/errors/Fault.h"
#include "core/base/Types.h"
#include "core/model/ModelRecords.h"

namespace qel {

struct TCompileRun;

// The guess and bounds an equation's unknown was solved with while the text was read.
struct TEarlySolve {
    TModuleRecord* module = nullptr;
    TEquationRecord* equation = nullptr;
    int32_t variable = 0;
    Extended guess = 0, lower = 0, upper = 0;
    int16_t guessVar = 0, lowerVar = 0, upperVar = 0;
};

// Solves the equation's single unknown now, when it can, from the variable
// information the text has named (its caller drops the errors: the solve's pass meets
// them again).
void SolveEarly(TCompileRun& run, TEquationRecord* equation);

// After the variable-information files are read: every equation solved early whose
// unknown's guess or bounds they changed, or that used the value of one of those,
// becomes an equation to solve again, its unknown an unknown again. A fault, with the
// equation's text range and line as the compile's, when a subscript or a DUPLICATE
// limit already used such a value: the text was read with a value the solve may change.
std::optional<TFault> ReopenChangedEarlySolves(TCompileRun& run);

}  // namespace qel
