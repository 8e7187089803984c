/*
 * Looks up a button or window by its place and compares it whole with an earlier copy, giving
 * nullptr when they differ.
 */
#include "diagram/view/SetupTarget.h"

namespace qel::diagram {

TPlotButton* ButtonStillAt(TDiagramModel& d, std::size_t index, const TPlotButton& before) {
    if (index >= d.Buttons.size() || !(d.Buttons[index] == before)) return nullptr;
    return &d.Buttons[index];
}

TDiagramWindow* WindowStillAt(TDiagramModel& d, int32_t window, const TDiagramWindow& before) {
    TDiagramWindow* w = d.Window(window);
    return w && *w == before ? w : nullptr;
}

}  // namespace qel::diagram
