/*
 * Takes a snapshot of the shown and active child windows in Opened and goes back to it before each
 * new preview and at Closed. Outside that span, Highlighted and Closed do nothing.
 */
#include "shell/PlotWindowPreview.h"

#include <algorithm>
#include "windows/ChildWindow.h"

namespace qel {

void TPlotWindowPreview::Opened(PreviewFrame& frame) {
    previewing_ = true;
    returnWindow_ = frame.ActiveChildWindow();
    shown_ = frame.ShownChildren();
}

void TPlotWindowPreview::Restore(PreviewFrame& frame) {
    for (ChildWindow* w : frame.ShownChildren())
        if (std::find(shown_.begin(), shown_.end(), w) == shown_.end()) frame.HideChild(w);
    if (returnWindow_) frame.BringToFront(returnWindow_);
}

void TPlotWindowPreview::Highlighted(PreviewFrame& frame, int32_t plotNumber, bool enabled, bool ctrlHeld) {
    if (!previewing_) return;
    // Done before the test below, so that an earlier preview is not taken for the active window.
    Restore(frame);
    if (plotNumber < 1 || !enabled || ctrlHeld) return;
    const ChildWindow* active = frame.ActiveChildWindow();
    if (active && active->Kind() == PlotWindowKind(plotNumber)) return;
    frame.ShowPlotWindow(plotNumber);
}

void TPlotWindowPreview::Closed(PreviewFrame& frame) {
    if (!previewing_) return;
    Restore(frame);
    previewing_ = false;
    // Bare pointers, not kept beyond the menu's life.
    returnWindow_ = nullptr;
    shown_.clear();
}

}  // namespace qel
