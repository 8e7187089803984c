// The macro language's commands for documents, solving, tables and settings, and the
// fixed order in which the recognisers are offered each line (the order settles the
// overlaps: SOLVETABLE before SOLVE, SAVESOL before SAVE, NEWTABLE before NEW).
#pragma once
#include <string>
#include "shell/macros/MacroRun.h"

namespace qel {

// Offers one line to the recognisers until one takes it; a line that none takes and
// that is not blank is error 359 ("Unrecognized command").
void DispatchMacroCommand(TMacroRun& run, const std::string& line);

}  // namespace qel
