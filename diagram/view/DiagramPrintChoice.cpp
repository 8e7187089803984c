/*
 * Lists the diagram windows with their print flags, writes a selection back and collects the
 * chosen numbers. Position in the list is the window number, with the main window at 0, so all
 * three functions must keep that order.
 */
#include "diagram/view/DiagramPrintChoice.h"

namespace qel::diagram {

std::vector<TDiagramPrintLine> DiagramWindowsToPrint(const TDiagramModel& d) {
    std::vector<TDiagramPrintLine> lines;
    lines.push_back({"Main Diagram Window", d.Main.PrintChosen});
    for (const THotArea& a : d.HotAreas) lines.push_back({a.Name, a.Window.PrintChosen});
    return lines;
}

void ChooseDiagramWindowsToPrint(TDiagramModel& d, const std::vector<bool>& selected) {
    // Each flag is overwritten, so a selection of two entries clears windows 2 and up.
    for (int32_t n = 0; n < d.WindowCount(); ++n)
        d.Window(n)->PrintChosen = static_cast<std::size_t>(n) < selected.size() && selected[static_cast<std::size_t>(n)];
}

std::vector<int32_t> DiagramWindowsChosen(const TDiagramModel& d) {
    std::vector<int32_t> chosen;
    for (int32_t n = 0; n < d.WindowCount(); ++n)
        if (d.Window(n)->PrintChosen) chosen.push_back(n);
    return chosen;
}

}  // namespace qel::diagram
