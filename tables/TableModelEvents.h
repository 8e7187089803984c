// What the table windows do when the model changes under them. A Parametric or
// Integral column heading shows its variable's name and units: a renamed variable of
// the main program gives its columns the new name, and variable information written
// back (units among it) redraws the Parametric table; a table whose cells changed is
// redrawn; the model reset closes the tables, except while a document is read. Registered at start-up.
#pragma once

namespace qel {

void InstallTableEventListeners();
// The table windows no longer listen (tests that install them put things back).
void RemoveTableEventListeners();

}  // namespace qel
