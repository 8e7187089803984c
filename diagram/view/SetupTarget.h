// What a set-up dialog changes, found again when the dialog closes: while a dialog
// is open anything (a macro, a document read, a hot area deleted from another window)
// may change the buttons and windows, so no reference to them is kept across it. The
// element is taken again only when it still stands where it stood, as it was.
#pragma once
#include <cstddef>
#include <cstdint>
#include "diagram/model/DiagramModel.h"

namespace qel::diagram {

// Button index of the list, when it is still the button `before`; else nullptr.
TPlotButton* ButtonStillAt(TDiagramModel& diagram, std::size_t index, const TPlotButton& before);
// Window number window, when it is still the window `before`; else nullptr.
TDiagramWindow* WindowStillAt(TDiagramModel& diagram, int32_t window, const TDiagramWindow& before);

}  // namespace qel::diagram
