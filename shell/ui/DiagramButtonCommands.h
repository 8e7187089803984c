// What the diagram's buttons ask of the program: calculations, plot windows, models,
// macros, help, and the inputs' files; installed when the main window is made.
#pragma once

namespace qel {

class MainFrame;
class DiagramForm;

void InstallDiagramButtonCommands(MainFrame& frame, DiagramForm* diagram);
void RemoveDiagramButtonCommands();

}  // namespace qel
