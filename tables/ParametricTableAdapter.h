// The Parametric table window as the solver sees it (ParametricTableAccess): the
// Min/Max Table and Uncertainty Propagation Table commands and the integrals over the
// runs read and fill the real table through it. It follows the window as it is created and destroyed, so it is
// installed once at start-up.
#pragma once
#include <cstdint>

namespace qel {

// Installs the adapter as the solver's Parametric table.
void InstallParametricTableAdapter();

// Before an Uncertainty Propagation Table run: one blank uncertainty per run, shown
// in the column of the calculated variable.
void PrepareRunUncertainties(int32_t calculatedVariable);

}  // namespace qel
