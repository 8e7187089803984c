// The macro language's commands for documents, solving, tables and settings, and the
// table of all macro commands that each line is matched with (MacroCommandTable.h).
// A new command is a row of that table, its handler, its lines in the test of the
// command forms, and its syntax and example on the Macros help page.
#pragma once
#include <span>
#include <string>
#include "shell/macros/MacroCommandTable.h"
#include "shell/macros/MacroRun.h"

namespace qel {

// Runs the command whose keyword begins the line; a line that no command takes and
// that is not blank is error 359 ("Unrecognized command").
void DispatchMacroCommand(TMacroRun& run, const std::string& line);

// Every command's row, as the dispatcher matches lines with them.
std::span<const TMacroCommandRow> MacroCommandRows();

}  // namespace qel
