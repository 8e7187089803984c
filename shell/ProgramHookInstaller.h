// Every hook of the program in one place: what the start-up of each session (the
// desktop, a macro run without a display, the solver driver, the benchmarks) installs
// where a lower layer reaches up into a higher one, and the reset that puts all of
// them back to that state.
#pragma once

namespace qel {

// Fills every hook the way the program without a display needs it: the solver behind
// the compile driver, the tables behind the directives and the solve, the property
// models behind the compiler, the program's folders behind the lookup files, and for
// every dialog the answer a program without a display gives (Cancel). The desktop
// then puts its dialogs in their place. Assigns only: calling it again changes nothing.
void InstallProgramHooks();

// Every hook, opcode table and service interface back to the state the program has
// right after its start-up without a display: whatever a test or a session put in
// their place goes.
void ResetProgramHooks();

}  // namespace qel
