// Connects the compile driver to the solver: the solve that follows a compile and the
// early solving of single-unknown equations while the text is read, and the min/max
// set-up and optimiser behind the dispatcher. The program, the
// solver driver and the benchmarks call it once at start-up.
#pragma once

namespace qel {

void InstallSolverHooks();
// Registers the resets of the min/max and uncertainty settings with the model core:
// a new model starts from their defaults.
void InstallSolverSettingsResets();

}  // namespace qel
