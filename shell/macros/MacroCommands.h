// The macro language's commands for documents, solving, tables and settings, and the
// table of all macro commands that each line is matched with (MacroCommandTable.h).
// A new command is a row of that table, its handler, and its lines in the test of
// the command forms.
#pragma once
#include <string>
#include "shell/macros/MacroRun.h"

namespace qel {

// Runs the command whose keyword begins the line; a line that no command takes and
// that is not blank is error 359 ("Unrecognized command").
void DispatchMacroCommand(TMacroRun& run, const std::string& line);

}  // namespace qel
