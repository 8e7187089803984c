// Connects the compile driver to the solver: the solve that follows a compile, the
// early solving of single-unknown equations while the text is read, whether the
// calculation's progress dialog is open, the integration variables, and the min/max
// set-up, optimiser and export files behind the dispatcher. Part of the program's
// start-up (shell/ProgramHookInstaller.h); calling it again changes nothing.
#pragma once

namespace qel {

void InstallSolverHooks();
// Registers the resets of the min/max and uncertainty settings with the model core:
// a new model starts from their defaults.
void InstallSolverSettingsResets();

}  // namespace qel
