// Units a variable takes from the equation it was solved from, when the user gave
// it none: the single-unknown pass calls this for each variable it solves.
#pragma once
#include <cstdint>
#include "core/model/ModelRecords.h"

namespace qel {

// Units for a variable of CurrentModule just solved from the equation, unless it
// has units the user gave it: copied from the other variable of a = b + k, the
// quantity of a property function, the units of the table column that a LOOKUP,
// INTERPOLATE or TABLEVALUE reads, or the target unit of a CONVERT factor.
void AssignUnitsFromEquation(TEquationRecord* equation, int32_t varIndex);

// After a Min/Max or Uncertainty run, whose varied variables keep the equations that
// read them from being solved one by one: each variable of CurrentModule that an
// equation sets to a property, table or CONVERT call takes the units of what the call
// gives, as a Solve of the same model gives them (the forms a = b + k, whose unknown
// side is not known here, are left alone).
void AssignUnitsOfCallResults();

}  // namespace qel
