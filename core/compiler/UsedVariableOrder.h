// The order in which the used variables of a module are listed (Solution window,
// check summary): by name, array elements by their indices.
#pragma once

namespace qel {

// Sorts the current module's used-variable list: by upper-case name, and elements of
// one array by their subscripts in turn, so that X[2,10] follows X[2,9].
void SortUsedVariables();

}  // namespace qel
