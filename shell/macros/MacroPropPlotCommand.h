// The PROPPLOT macro command: "PROPPLOT substance type n v1 .. vn m w1 .. wm
// [DOQLINES]" fills the property plot dialog's kept lines and draws the diagram as
// the dialog's OK does, so that the "PropPlot ..." line the dialog records replays
// to the same plot.
#pragma once
#include <string>
#include "shell/macros/MacroRun.h"

namespace qel {

// line as written (the keyword first). A line that ends before its values are
// complete stops the command.
void PropPlotMacroCommand(TMacroRun& run, const std::string& line);

}  // namespace qel
