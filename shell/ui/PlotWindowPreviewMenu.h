// Connects the Windows menu and its Plot Windows submenu to the plot-window preview.
#pragma once

namespace qel {

class MainFrame;

// Called once the frame's menus are built.
void InstallPlotWindowPreview(MainFrame& frame);

}  // namespace qel
