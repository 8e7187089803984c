// How the windows of equations and results follow the model events.
#pragma once

namespace qel {

// On the model reset the Equations window empties, the Solution, Residuals and
// Formatted Equations windows are hidden and the Debug window is released; changed
// preferences redraw the result windows that are shown. Installed once at start-up.
void InstallResultWindowsEvents();

}  // namespace qel
