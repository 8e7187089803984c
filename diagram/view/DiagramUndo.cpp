#include "diagram/view/DiagramUndo.h"

#include <utility>

namespace qel::diagram {

void TDiagramUndo::Keep(int32_t window, TDiagramModel before, TDiagramModel after) {
    window_ = window;
    other_ = std::move(before);
    current_ = std::move(after);
}

bool TDiagramUndo::CanRestore(const TDiagramModel& now, int32_t window) const {
    return window == window_ && other_ && current_ && now == *current_;
}

bool TDiagramUndo::Restore(TDiagramModel& now, int32_t window) {
    if (!CanRestore(now, window)) return false;
    now = *other_;
    std::swap(other_, current_);
    return true;
}

void TDiagramUndo::Forget() {
    window_ = -1;
    other_.reset();
    current_.reset();
}

TDiagramUndo& DiagramUndo() {
    static TDiagramUndo undo;
    return undo;
}

}  // namespace qel::diagram
