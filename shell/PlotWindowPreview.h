// The Windows menu's preview of the plot windows: while the highlight moves through
// the Plot Windows submenu each enabled plot window comes up in turn (not while Ctrl
// is held); moving on, or leaving the menu without a choice, brings back the windows
// that were shown and active when the submenu opened and hides the ones previewed.
#pragma once
#include <cstdint>
#include <vector>

namespace qel {

class ChildWindow;

// What the preview asks of the main window.
class PreviewFrame {
public:
    virtual ~PreviewFrame() = default;
    virtual std::vector<ChildWindow*> ShownChildren() const = 0;
    virtual ChildWindow* ActiveChildWindow() const = 0;
    virtual void BringToFront(ChildWindow* window) = 0;
    virtual void HideChild(ChildWindow* window) = 0;
    // Shows plot window n and brings it to the front.
    virtual void ShowPlotWindow(int32_t number) = 0;
};

class TPlotWindowPreview {
public:
    // The submenu opened: the view to come back to.
    void Opened(PreviewFrame& frame);
    // A menu item was highlighted: plot window number (1 to 10) for a Plot Window
    // item, 0 for any other.
    void Highlighted(PreviewFrame& frame, int32_t plotNumber, bool enabled, bool ctrlHeld);
    // The menu closed, with a choice or without: the view as it was (a chosen plot
    // window is shown afterwards by its command).
    void Closed(PreviewFrame& frame);
    bool Previewing() const { return previewing_; }

private:
    void Restore(PreviewFrame& frame);

    bool previewing_ = false;
    ChildWindow* returnWindow_ = nullptr;
    std::vector<ChildWindow*> shown_;
};

}  // namespace qel
