#include "diagram/view/ButtonDrag.h"

#include <algorithm>
#include "core/base/RunState.h"

namespace qel::diagram {

TSmallRect* TButtonDrag::Bounds() const {
    if (!diagram_) return nullptr;
    TDiagramWindow* w = diagram_->Window(window_);
    switch (button_.Kind) {
        case DraggedButton::Calculate: return w ? &w->Calculate.Bounds : nullptr;
        case DraggedButton::Help: return w ? &w->Help.Bounds : nullptr;
        case DraggedButton::Save: return window_ == 0 ? &diagram_->Save.Bounds : nullptr;
        case DraggedButton::Load: return window_ == 0 ? &diagram_->Load.Bounds : nullptr;
        case DraggedButton::Listed:
            if (button_.Index >= diagram_->Buttons.size()) return nullptr;
            if (diagram_->Buttons[button_.Index].WindowNumber != window_) return nullptr;
            return &diagram_->Buttons[button_.Index].Bounds;
    }
    return nullptr;
}

bool TButtonDrag::Begin(TDiagramModel& diagram, int32_t window, TButtonRef button, TPoint p, TPoint shown) {
    diagram_ = &diagram;
    window_ = window;
    button_ = button;
    const TSmallRect* b = Bounds();
    if (!b) {
        diagram_ = nullptr;
        return false;
    }
    press_ = p;
    start_ = now_ = *b;
    // A button never placed (drawn at its standard size) is stored with the size it
    // shows, so that the scroll range and the free-place search count it after a move.
    if (start_.Right <= start_.Left && shown.X > 0 && shown.Y > 0)
        SetSmallRect(start_, start_.Left, start_.Top, start_.Left + shown.X, start_.Top + shown.Y);
    return true;
}

TSmallRect TButtonDrag::Move(TPoint p) {
    if (!diagram_) return now_;
    // Kept at Left >= 0 and Top >= 0 without changing its size.
    const int32_t left = std::max(0, start_.Left + p.X - press_.X);
    const int32_t top = std::max(0, start_.Top + p.Y - press_.Y);
    SetSmallRect(now_, left, top, left + (start_.Right - start_.Left), top + (start_.Bottom - start_.Top));
    return now_;
}

bool TButtonDrag::End(TPoint p) {
    if (!diagram_) return false;
    Move(p);
    TSmallRect* b = Bounds();
    const bool moved = b && !(now_ == start_);
    if (moved) {
        *b = now_;
        DocumentSaved = 0;
    }
    diagram_ = nullptr;
    return moved;
}

}  // namespace qel::diagram
