#include "diagram/view/DiagramUndo.h"

#include "core/base/SingletonResets.h"
#include <utility>
#include "core/base/ModelEvents.h"

namespace qel::diagram {

namespace {

void ForgetWithTheDocument(const TModelEventArgs&) { DiagramUndo().Forget(); }

}  // namespace

void TDiagramUndo::Keep(int32_t window, TDiagramModel before, TDiagramModel after) {
    // The copy belongs to the document it was made in: a new or opened document
    // (which may even equal it) never offers it.
    ListenToModelEvent(ModelEvent::NewModel, ForgetWithTheDocument);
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
    [[maybe_unused]] static const bool reset = RegisterSingletonReset("DiagramUndo", [] { undo.Forget(); });
    return undo;
}

}  // namespace qel::diagram
