// The Windows menu's rules apart from any widget: when the result windows may be
// shown, and the macro line that repeats showing a window from the menu.
#pragma once
#include <cstdint>
#include <string>

namespace qel {

// The Solution window has something to show: a solve ended or left values behind.
bool SolutionWindowAvailable();
// The Residuals window also shows the residuals of a solve that failed.
bool ResidualsWindowAvailable();

// The line a macro replays to show the window of this kind again ("Show Solution",
// "Show PlotWindow 3"); empty for windows whose showing is not recorded (Formatted
// Equations, Debug).
std::string ShowWindowMacroLine(int32_t kind);
// Appends that line while a macro is being recorded.
void RecordShowWindow(int32_t kind);

// The Windows menu item that the macro command SHOW runs for its object (upper case,
// known by its beginning: "EQUATIONWINDOW", "SOL...", "RESID...", "PARAM...", ...);
// empty for an object it does not know.
std::string ShowCommandMenuItem(const std::string& object);

}  // namespace qel
