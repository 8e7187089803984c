// The macro commands that make and empty plot windows. NEWPLOT (also NEWXYPLOT) and
// OVERLAYPLOT make their lines from table columns through the same code as plot
// setup, so that the "NewPlot ..." and "OverlayPlot ..." lines plot setup records
// replay to the same plot; DELETEPLOT empties a window.
#pragma once
#include <string>
#include "shell/macros/MacroRun.h"

namespace qel {

// NEWPLOT options, or OVERLAYPLOT n options (overlay): line as written. The window
// and table messages set an error that stops any run.
void PlotMacroCommand(TMacroRun& run, const std::string& line, bool overlay);

// DELETEPLOT n: empties plot window n (1 to 10); any other number, a missing one or
// a further word is refused with its message.
void DeletePlotMacroCommand(const std::string& line);

}  // namespace qel
