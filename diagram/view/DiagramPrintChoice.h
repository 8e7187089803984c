// Which diagram windows the Print command prints: the main window and any of the
// child windows, each by its print flag, shown and chosen in the selection dialog.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "diagram/model/DiagramModel.h"

namespace qel::diagram {

struct TDiagramPrintLine {
    std::string Text;
    bool Selected = false;
};

// "Main Diagram Window", then each child window by its hot area's name, in window
// order, each selected by its print flag.
std::vector<TDiagramPrintLine> DiagramWindowsToPrint(const TDiagramModel& diagram);
// Writes the choices back, in the same order; windows beyond them are not printed.
void ChooseDiagramWindowsToPrint(TDiagramModel& diagram, const std::vector<bool>& selected);
// The numbers of the windows chosen, the main window first.
std::vector<int32_t> DiagramWindowsChosen(const TDiagramModel& diagram);

}  // namespace qel::diagram
