// The global initialisation that runs once when the main window is created: the
// compiler's character sets for the locale's decimal separator, the built-in
// tables, the settings files and the start values of the global state.
#pragma once
#include <cstdint>
#include <string>
#include "core/base/Types.h"

namespace qel {

extern std::string VersionString;
extern std::string VersionDateText;
// The display format new table columns take.
extern TNumberFormat DefaultColumnFormat;
extern uint8_t ValuesComputed;
extern uint32_t ProgressTick;
extern std::string LookupFileName;

// Runs the start-up steps in their fixed order. libraryFolder is the configured
// library folder (second line of QEL.DIR; empty for none). False when the defaults
// could not be read: the message has been shown and the program must end.
bool InitializeProgramState(const std::string& libraryFolder);

}  // namespace qel
