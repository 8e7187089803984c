// The global initialisation that runs once when the main window is created: the
// compiler's character sets for the locale's decimal separator, the built-in
// tables, the settings files and the start values of the global state. It sits
// above every other part of the model core and may use all of them.
#pragma once
#include <string>

namespace qel {

// Runs the start-up steps in their fixed order. libraryFolder is the configured
// library folder (second line of QEL.DIR; empty for none). False when the defaults
// could not be read: the message has been shown and the program must end.
bool InitializeProgramState(const std::string& libraryFolder);

}  // namespace qel
