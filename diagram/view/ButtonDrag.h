// Dragging a diagram window's buttons in edit mode, without a display: a press on a
// button starts the drag, each move shifts it by the mouse's movement, the release
// leaves it there (never left of or above the window's corner) and marks the document
// changed when it moved. A press and release in one place changes nothing.
#pragma once
#include <cstdint>
#include "diagram/model/DiagramModel.h"

namespace qel::diagram {

// Which button: the window's own Calculate or Help button, the main window's Save or
// Load button, or a plot, link or Print button by its index in Buttons.
enum class DraggedButton : uint8_t { Calculate, Help, Save, Load, Listed };
struct TButtonRef {
    DraggedButton Kind = DraggedButton::Listed;
    std::size_t Index = 0;  // in Buttons, for Listed
};

class TButtonDrag {
public:
    // p: the press in screen coordinates (the drag follows the mouse's movement);
    // shown: the button's size on screen, which a button stored without a size takes.
    bool Begin(TDiagramModel& diagram, int32_t window, TButtonRef button, TPoint p, TPoint shown = {0, 0});
    // The button's rectangle where the mouse has taken it (also while dragging).
    TSmallRect Move(TPoint p);
    // Ends the drag and stores the place; true when the button moved.
    bool End(TPoint p);
    bool Active() const { return diagram_ != nullptr; }
    TButtonRef Button() const { return button_; }

private:
    TSmallRect* Bounds() const;
    TDiagramModel* diagram_ = nullptr;
    int32_t window_ = 0;
    TButtonRef button_;
    TPoint press_;
    TSmallRect start_;
    TSmallRect now_;
};

}  // namespace qel::diagram
