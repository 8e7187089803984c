// Undo on a diagram window. Presses, drags and dialogs keep no copy: they cannot be
// undone. A picture paste, which replaces the picture and may remove every text item,
// keeps the diagram as it was before; Undo exchanges the two, so a second Undo puts
// the pasted picture back. The copy serves only while the diagram is exactly as the
// paste (or the last Undo) left it: any later change makes Undo unavailable.
#pragma once
#include <cstdint>
#include <optional>
#include "diagram/model/DiagramModel.h"

namespace qel::diagram {

class TDiagramUndo {
public:
    // Keeps before, to be exchanged with the diagram while it equals after (window is
    // the window that changed, the one whose Undo reaches it).
    void Keep(int32_t window, TDiagramModel before, TDiagramModel after);
    bool CanRestore(const TDiagramModel& now, int32_t window) const;
    // Exchanges the diagram with the kept copy; false (nothing done) when it cannot.
    bool Restore(TDiagramModel& now, int32_t window);
    void Forget();

private:
    int32_t window_ = -1;
    std::optional<TDiagramModel> other_, current_;
};

// The undo copy of the running program.
TDiagramUndo& DiagramUndo();

}  // namespace qel::diagram
