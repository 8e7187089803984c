// What the user does while the Macro window is open becomes macro lines: any window
// or command, of any layer, hands its line to RecordMacroLine, and the Macro window
// (installed in MacroLineSink by the program's start-up) appends it.
#pragma once
#include <string>
#include "core/base/ProgramHooks.h"

namespace qel {

extern THook<void(const std::string&)> MacroLineSink;

// Appends line to the macro being built while recording is on (MacroRecording set);
// otherwise does nothing.
void RecordMacroLine(const std::string& line);

}  // namespace qel
