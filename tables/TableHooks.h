// Where the compiler and the solver reach the table windows: the Lookup table that
// $OPENLOOKUP opens and $SAVELOOKUP saves after a solve, the Arrays table that Solve
// rebuilds and $ARRAY OFF frees, the Parametric table behind Solve Table, the Integral
// table behind the integration loops, and the cell edits a macro recording takes.
#pragma once

namespace qel {

// Installs the tables' handlers in those hooks; calling it again changes nothing.
void InstallTableHooks();

}  // namespace qel
