// The macro commands that change an existing plot: MODIFYAX (one axis's scale and
// label style, through the same code as the Modify Axis dialog, so that its recorded
// "ModifyAxis ..." lines replay to the same plot) and MODIFYPLOT (the plot area's
// size in inches or centimetres).
#pragma once
#include <string>
#include "shell/macros/MacroRun.h"

namespace qel {

// MODIFYAX X|Y|Y2 [PLOT n] items. A refused item reports its message and leaves the
// plot as it was.
void ModifyAxisMacroCommand(TMacroRun& run, const std::string& line);

// MODIFYPLOT [n] WIDTH w [CM|IN] HEIGHT h [CM|IN]; a size left out stays.
void ModifyPlotMacroCommand(TMacroRun& run, const std::string& line);

}  // namespace qel
