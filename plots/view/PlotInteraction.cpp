/*
 * Turns mouse and key events into edits of one plot window's texts, drawing objects and plot area,
 * with the current mode deciding what each event means. A press hit-tests and picks a mode, moves
 * act on it, and the release commits the result and goes back to idle. Texts and objects move in
 * the model during the drag, while a plot move or resize changes only a frame that the release
 * hands over to the model. Double clicks and right clicks open dialogs through optional view
 * callbacks, which are tested before each call. The window is looked up by number at each use, so
 * the private helpers that skip the null test rely on their callers having made it.
 */
#include "plots/view/PlotInteraction.h"

#include <algorithm>
#include <cstdlib>
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "plots/model/AlignItems.h"
#include "plots/model/PlotClipboard.h"
#include "plots/model/CoordinateReadout.h"
#include "plots/model/DrawObjectGeometry.h"
#include "plots/model/PlotAreaMapping.h"
#include "plots/model/PlotDialogs.h"

namespace qel {

namespace {

// The resize handle on screen reaches this far around the plot's lower right corner.
constexpr int32_t ResizeReach = 10;
// The axis bands: below the plot for X, beside it for the Y axes.
constexpr int32_t XAxisBand = 25, YAxisBand = 40;
// The in-place editor stands this far above the press.
constexpr int32_t EditorAbovePress = 8;

// All four edges count as inside, so a point on the border between the plot area and an axis band
// lies in both, and the order of the tests decides which one wins.
bool Inside(const TIntRect& r, TPoint p) { return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom; }

// Text extents are stored in 16 bits. Limiting to 32600 before the cast keeps a far drag from
// wrapping to the other sign: 40000 becomes 32600.
int16_t Clip16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32600, 32600)); }

// Moves a text by the delta; pushed past the left or top edge it stops at 0.
void MoveText(TPlotTextItem& t, int32_t dx, int32_t dy, bool clampAtEdge) {
    if (clampAtEdge) {
        // The delta is shortened rather than the resulting edges, so both sides move equally and
        // the text keeps its size. With the left edge at 5 and dx -8, dx becomes -5 and the text
        // stops at 0.
        const TIntRect r = TextHitRect(t);
        if (r.Left + dx < 0) dx = -r.Left;
        if (r.Top + dy < 0) dy = -r.Top;
    }
    t.Extent[0] = Clip16(t.Extent[0] + dx);
    t.Extent[1] = Clip16(t.Extent[1] + dy);
    // The far corner may still hold the unmeasured marker. Adding a delta would turn the marker
    // into an ordinary coordinate, so it is left as it is.
    if (t.Extent[2] != UnmeasuredExtent) t.Extent[2] = Clip16(t.Extent[2] + dx);
    if (t.Extent[3] != UnmeasuredExtent) t.Extent[3] = Clip16(t.Extent[3] + dy);
}

// Gives the values of plotSelectionKind_ for objects; there 1 stands for texts and 0 for no
// selection. Any kind other than line and rectangle gives 4.
int32_t SelectionKindOf(uint8_t objectKind) { return objectKind == DrawLine ? 2 : objectKind == DrawRectangle ? 3 : 4; }

PlotCursor CursorOfPart(uint8_t part) {
    switch (part) {
        case HitLineStart:
        case HitLineEnd: return PlotCursor::SizeAll;
        case HitLeftHandle:
        case HitRightHandle: return PlotCursor::SizeWE;
        case HitTopHandle:
        case HitBottomHandle: return PlotCursor::SizeNS;
        default: return PlotCursor::Drag;
    }
}

// A line is tested with its normalized bounds as well, because its stored points keep the
// direction in which it was drawn and may run right to left or upwards.
bool ObjectUnder(const TDrawObject& o, TPoint p) {
    if (o.Kind == DrawLine) return LineHit(o, NormalizedBounds(o.Bounds), p);
    return ClosedShapeHit(o, p);
}

}  // namespace

// Keeps the number, not a pointer, so no pointer to the window is held between two events.
TPlotInteraction::TPlotInteraction(int32_t window) : window_(window) {}

// The square reaches inside the plot as well as outside: for a corner at (400, 300) it spans 390
// to 410 and 290 to 310.
TIntRect TPlotInteraction::ResizeHandle() const {
    const TIntRect a = W() ? PlotAreaOf(*W()) : TIntRect{};
    return {a.Right - ResizeReach, a.Bottom - ResizeReach, a.Right + ResizeReach, a.Bottom + ResizeReach};
}

TIntRect TPlotInteraction::XAxisZone() const {
    const TIntRect a = W() ? PlotAreaOf(*W()) : TIntRect{};
    return {a.Left, a.Bottom, a.Right, a.Bottom + XAxisBand};
}

TIntRect TPlotInteraction::LeftAxisZone() const {
    const TIntRect a = W() ? PlotAreaOf(*W()) : TIntRect{};
    return {a.Left - YAxisBand, a.Top, a.Left, a.Bottom};
}

TIntRect TPlotInteraction::RightAxisZone() const {
    const TIntRect a = W() ? PlotAreaOf(*W()) : TIntRect{};
    return {a.Right, a.Top, a.Right + YAxisBand, a.Bottom};
}

// Clears the global saved flag. A running drag calls this on its moves too, not just at the
// release.
void TPlotInteraction::Changed() { DocumentSaved = 0; }

void TPlotInteraction::Repaint() {
    if (view_.Repaint) view_.Repaint();
}

int32_t TPlotInteraction::SelectedTexts() const {
    const TPlotWindow* w = W();
    return w ? static_cast<int32_t>(std::count_if(w->Texts.begin(), w->Texts.end(),
                                                  [](const TPlotTextItem& t) { return t.Selected != 0; }))
             : 0;
}

int32_t TPlotInteraction::SelectedObjects() const {
    const TPlotWindow* w = W();
    return w ? static_cast<int32_t>(std::count_if(w->Objects.begin(), w->Objects.end(),
                                                  [](const TDrawObject& o) { return o.Selected != 0; }))
             : 0;
}

// Also stops a drag that depends on the selection, so callers that start one must call this before
// they set the mode, or it would fall back to idle at once. The waiting, typing, drawing and
// readout modes are left alone. With the reference index at -1, the next item pressed becomes the
// alignment reference.
void TPlotInteraction::UnselectAll() {
    if (TPlotWindow* w = W()) {
        for (TPlotTextItem& t : w->Texts) t.Selected = 0;
        for (TDrawObject& o : w->Objects) o.Selected = 0;
    }
    firstSelectedText_ = -1;
    plotSelectionKind_ = 0;
    if (mode_ == PlotMode::DraggingPlot || mode_ == PlotMode::ResizingPlot || mode_ == PlotMode::DraggingTexts ||
        mode_ == PlotMode::DraggingObjects)
        mode_ = PlotMode::Idle;
    alignReferenceIndex_ = -1;
    alignEnabled_ = false;
    cursor_ = PlotCursor::Arrow;
    Repaint();
}

void TPlotInteraction::SetFirstSelectedText() {
    const TPlotWindow* w = W();
    if (!w || SelectedTexts() <= 1) {
        firstSelectedText_ = -1;
        return;
    }
    // A remembered index can outlive its text, through a cut that shortened the list or a Shift
    // press that unselected it. Both are dropped before the index is trusted again.
    if (firstSelectedText_ >= static_cast<int32_t>(w->Texts.size()) ||
        (firstSelectedText_ >= 0 && !w->Texts[static_cast<std::size_t>(firstSelectedText_)].Selected))
        firstSelectedText_ = -1;
    if (firstSelectedText_ < 0)
        for (std::size_t i = 0; i < w->Texts.size(); ++i)
            if (w->Texts[i].Selected) firstSelectedText_ = static_cast<int32_t>(i);
}

// Returns the last text in the list that contains the point, or -1, and changes the selection on
// the way. With Shift each text hit is toggled. Without it, a press on an unselected text replaces
// the selection, while a press on a selected one keeps the group so that it can be dragged
// together. If texts 0 and 2 overlap and neither is selected, only 2 stays selected.
int32_t TPlotInteraction::InTextRect(TPoint p, bool shift) {
    TPlotWindow* w = W();
    int32_t found = -1;
    for (std::size_t i = 0; w && i < w->Texts.size(); ++i) {
        if (!Inside(TextHitRect(w->Texts[i]), p)) continue;
        found = static_cast<int32_t>(i);
        if (shift) {
            w->Texts[i].Selected = !w->Texts[i].Selected;
        } else {
            if (!w->Texts[i].Selected) UnselectAll();
            w->Texts[i].Selected = 1;
        }
    }
    return found;
}

// Common end of a left press. The frame is reloaded from the model so that a plot drag starts at
// the real area, and Align is enabled from two selected items upwards, texts and objects counted
// together.
void TPlotInteraction::EndPressSteps() {
    if (const TPlotWindow* w = W()) dragFrame_ = PlotAreaOf(*w);
    inDoubleClick_ = false;
    alignEnabled_ = SelectedTexts() + SelectedObjects() > 1;
    Repaint();
}

// The current mode is served first, then the right button, then the press that belongs to a double
// click. Only after that are the targets tried in order: resize handle, texts, objects, plot area,
// empty space.
void TPlotInteraction::Press(TPoint p, bool rightButton, TPlotModifiers keys) {
    TPlotWindow* w = W();
    if (Printing || !w) return;
    switch (mode_) {
        case PlotMode::Readout:
            // A press with Ctrl held ends the readout and does what it does without it:
            // pressed on the plot's corner it resizes the plot, keeping the texts' sizes.
            EndReadout(false, PlotKey::Control, 0, keys);
            break;
        case PlotMode::WaitingForText:
            // A right press is ignored here and the mode goes on waiting for a left one.
            if (rightButton) return;
            mode_ = PlotMode::AddingText;
            editAt_ = {p.X, p.Y - EditorAbovePress};
            if (!w->Texts.empty()) {
                const TPlotTextItem& last = w->Texts.back();
                editFont_ = {last.Font, last.Size, last.Style, last.Color};
            } else {
                editFont_ = {Preferences.PlotTextFonts[0], Preferences.PlotTextSizes[0], 0, 0};
            }
            if (view_.ShowTextEditor) view_.ShowTextEditor(editAt_.X, editAt_.Y, editFont_);
            Changed();
            return;
        case PlotMode::WaitingForObject:
            if (rightButton) return;
            // The start is kept apart from the new object's bounds because Move rebuilds the
            // bounds from it on each event, with or without the Shift constraint.
            objectStart_ = p;
            SetSmallRect(newObject_.Bounds, p.X, p.Y, p.X, p.Y);
            mode_ = PlotMode::DrawingObject;
            Repaint();
            return;
        default: break;
    }
    if (rightButton) {
        // A right click runs the double-click actions. DoubleClick reads its position from
        // pressPoint_, so that is set first, and rightClick_ is true only during the call, for the
        // cleanup after a dialog.
        pressPoint_ = p;
        rightClick_ = true;
        DoubleClick(keys);
        rightClick_ = false;
        return;
    }
    // The double click has already acted on this position. Its own press is swallowed so that it
    // neither changes the selection nor starts a drag.
    if (inDoubleClick_) {
        EndPressSteps();
        return;
    }
    pressPoint_ = p;
    const TIntRect area = PlotAreaOf(*w);
    // The corner is recorded before any drag can change the area.
    w->OldPlotRight = area.Right;
    w->OldPlotBottom = area.Bottom;
    // This already changes the selection, before the resize handle is tested. If the handle wins,
    // the UnselectAll below discards that change.
    textUnderMouse_ = InTextRect(p, keys.Shift);
    lastMouse_ = p;
    if (Inside(ResizeHandle(), p)) {
        UnselectAll();
        resizeStartArea_ = area;
        mode_ = PlotMode::ResizingPlot;
        cursor_ = PlotCursor::SizeNWSE;
        EndPressSteps();
        return;
    }
    if (textUnderMouse_ >= 0) {
        // The first item pressed since the last UnselectAll stays the reference. Adding more items
        // with Shift does not replace it.
        if (alignReferenceIndex_ < 0) {
            alignReferenceIndex_ = textUnderMouse_;
            alignReferenceKind_ = 1;
        }
        // A Shift press may just have unselected the last selected text. Then there is nothing to
        // drag and the mode stays idle.
        if (SelectedTexts() > 0) {
            plotSelectionKind_ = 1;
            SetFirstSelectedText();
            mode_ = PlotMode::DraggingTexts;
            cursor_ = PlotCursor::Drag;
        }
        EndPressSteps();
        return;
    }
    // The callback lets OnObject clear the whole selection, texts included, although it is given
    // only the object list.
    const TObjectHit hit = OnObject(w->Objects, p, keys.Shift, [this] { UnselectAll(); });
    if (hit.Beep && view_.Beep) view_.Beep();
    objectUnderMouse_ = hit.Index;
    if (hit.Index >= 0) {
        const TDrawObject& o = w->Objects[static_cast<std::size_t>(hit.Index)];
        hitPart_ = hit.HitPart;
        if (o.Selected) {
            if (alignReferenceIndex_ < 0) {
                alignReferenceIndex_ = hit.Index;
                alignReferenceKind_ = 2;
            }
            plotSelectionKind_ = SelectionKindOf(o.Kind);
            mode_ = PlotMode::DraggingObjects;
            cursor_ = CursorOfPart(hitPart_);
            // A fixed object alone stays where it is.
            if (o.Fixed && SelectedObjects() == 1) mode_ = PlotMode::Idle;
        } else {
            // The object was hit but is not selected after the press, as when Shift toggles it
            // off, so it is not remembered as a drag target.
            objectUnderMouse_ = -1;
        }
    } else if (Inside(area, p)) {
        UnselectAll();
        mode_ = PlotMode::DraggingPlot;
        cursor_ = PlotCursor::SizeAll;
    } else {
        UnselectAll();
        cursor_ = PlotCursor::Arrow;
    }
    EndPressSteps();
}

// Applies the step since the last event, so the caller must update lastMouse_ afterwards: from
// (120, 80) to (123, 78) is a step of 3 and -2. Move has already checked the window.
void TPlotInteraction::DragSelected(TPoint p, TPlotModifiers keys) {
    TPlotWindow* w = W();
    const int32_t dx = p.X - lastMouse_.X, dy = p.Y - lastMouse_.Y;
    // Several objects, or any object dragged along with a reference text, move as a whole. Only a
    // single object that is itself the reference can be reshaped by the handle that was pressed.
    const bool whole = SelectedObjects() > 1 || alignReferenceKind_ == 1;
    if (whole) {
        for (TDrawObject& o : w->Objects)
            if (o.Selected) MoveObjectClamped(o, dx, dy);
    } else if (alignReferenceKind_ == 2 && alignReferenceIndex_ >= 0 &&
               alignReferenceIndex_ < static_cast<int32_t>(w->Objects.size())) {
        TDrawObject& o = w->Objects[static_cast<std::size_t>(alignReferenceIndex_)];
        if (o.Selected) DragObjectPart(o, hitPart_, p, {dx, dy}, keys.Shift);
    }
    // Each text is stopped at the edge by itself, so texts pushed against the left or top edge can
    // change their distances from one another.
    for (TPlotTextItem& t : w->Texts)
        if (t.Selected) MoveText(t, dx, dy, true);
}

void TPlotInteraction::Move(TPoint p, TPlotModifiers keys) {
    TPlotWindow* w = W();
    if (!w) return;
    switch (mode_) {
        case PlotMode::AddingText:
        case PlotMode::WaitingForText: cursor_ = PlotCursor::IBeam; return;
        case PlotMode::WaitingForObject: cursor_ = PlotCursor::Cross; return;
        case PlotMode::DrawingObject: {
            // Shift replaces the free end by a constrained one, worked out from the fixed start
            // and the current mouse point, so pressing or letting go of Shift takes effect at the
            // next move.
            TPoint end = p;
            if (keys.Shift)
                end = newObject_.Kind == DrawLine ? ConstrainNewLineEnd(objectStart_, p) : ConstrainNewBoxCorner(objectStart_, p);
            SetSmallRect(newObject_.Bounds, objectStart_.X, objectStart_.Y, end.X, end.Y);
            Repaint();
            return;
        }
        case PlotMode::Readout: {
            const TIntRect a = PlotAreaOf(*w);
            // The crosshair stays within the plot area even when the mouse leaves it. The inner
            // max keeps the upper limit from falling below the lower one, which std::clamp does
            // not allow.
            const TPoint at{std::clamp(p.X, a.Left, std::max(a.Left, a.Right)), std::clamp(p.Y, a.Top, std::max(a.Top, a.Bottom))};
            // While the mouse is outside, many moves clamp to the same point; these skip the new
            // caption and the repaint.
            if (crosshairValid_ && at == crosshair_) return;
            crosshair_ = at;
            crosshairValid_ = true;
            if (view_.ShowReadout) view_.ShowReadout(ReadoutCaption(*w, at.X, at.Y));
            Repaint();
            return;
        }
        case PlotMode::DraggingPlot: {
            int32_t dx = p.X - lastMouse_.X, dy = p.Y - lastMouse_.Y;
            // Stops the frame at 0 without changing its size: with its left edge at 12 and dx -20,
            // the frame moves by -12. The plot itself stays where it is until the release.
            if (dragFrame_.Left + dx < 0) dx = -dragFrame_.Left;
            if (dragFrame_.Top + dy < 0) dy = -dragFrame_.Top;
            dragFrame_ = {dragFrame_.Left + dx, dragFrame_.Top + dy, dragFrame_.Right + dx, dragFrame_.Bottom + dy};
            lastMouse_ = p;
            Changed();
            Repaint();
            return;
        }
        case PlotMode::ResizingPlot:
            // The plot area keeps a least size however far past its corner the mouse goes.
            dragFrame_.Right = std::max(p.X, dragFrame_.Left + MinPlotAreaSide);
            dragFrame_.Bottom = std::max(p.Y, dragFrame_.Top + MinPlotAreaSide);
            lastMouse_ = p;
            Changed();
            Repaint();
            return;
        case PlotMode::DraggingTexts:
        case PlotMode::DraggingObjects:
            Changed();
            DragSelected(p, keys);
            lastMouse_ = p;
            Repaint();
            return;
        // Only idle gets here, and it shows whether a press at this point would resize the plot.
        default: cursor_ = Inside(ResizeHandle(), p) ? PlotCursor::SizeNWSE : PlotCursor::Arrow; return;
    }
}

// Commits what the mode has prepared. A release in any other mode, such as the one after the press
// that opened the text editor, returns without changing the mode.
void TPlotInteraction::Release(TPoint, TPlotModifiers keys) {
    TPlotWindow* w = W();
    rightClick_ = false;
    if (!w) return;
    switch (mode_) {
        case PlotMode::DrawingObject: {
            // The handles are computed before the object is added, because the list stores a copy.
            SetObjectHandles(newObject_);
            w->Objects.push_back(newObject_);
            mode_ = PlotMode::Idle;
            cursor_ = PlotCursor::Arrow;
            Changed();
            break;
        }
        case PlotMode::DraggingPlot: {
            const TIntRect a = PlotAreaOf(*w);
            // The total move is the frame's distance from the area still held by the model: a
            // frame at 75 over an area at 60 gives dx 15.
            const int32_t dx = dragFrame_.Left - a.Left, dy = dragFrame_.Top - a.Top;
            // A press that slipped a pixel down is not a move.
            if (!(dx == 0 && std::abs(dy) <= 1)) MovePlot(*w, dx, dy);
            mode_ = PlotMode::Idle;
            break;
        }
        case PlotMode::ResizingPlot:
            // Ctrl counts as it is at the release, not as it was at the press.
            ResizePlotArea(*w, dragFrame_.Right, dragFrame_.Bottom, keys.Ctrl);
            mode_ = PlotMode::Idle;
            break;
        case PlotMode::DraggingTexts:
        case PlotMode::DraggingObjects:
            // Done for text drags too, since selected objects move along with the texts and their
            // handles must follow.
            for (TDrawObject& o : w->Objects)
                if (o.Selected) SetObjectHandles(o);
            mode_ = PlotMode::Idle;
            break;
        default: return;
    }
    // Takes the area from the model again, so the frame agrees with what the move or resize really
    // produced.
    if (const TPlotWindow* pw = W()) dragFrame_ = PlotAreaOf(*pw);
    Repaint();
}

// Looks for a target at the last press in this order: texts, objects, axis bands, plot area, and
// finally the space outside, which toggles the tool bar. While a new text is awaited, it opens the
// dialog for a new text instead.
void TPlotInteraction::DoubleClick(TPlotModifiers) {
    TPlotWindow* w = W();
    if (!w || Printing) return;
    if (mode_ == PlotMode::WaitingForText) {
        mode_ = PlotMode::Idle;
        cursor_ = PlotCursor::Arrow;
        if (view_.FormatText) view_.FormatText(-1);
        return;
    }
    if (mode_ != PlotMode::Idle) return;
    // Set before the next test can return, so the press that follows is swallowed even when no
    // dialog opens.
    inDoubleClick_ = true;
    // With texts and objects both selected, neither of the two dialogs would fit the whole
    // selection.
    if (SelectedTexts() > 0 && SelectedObjects() > 0) return;
    const TPoint p = pressPoint_;
    // Ends a dialog's branch; a right click leaves no double click behind.
    auto done = [this] {
        UnselectAll();
        if (rightClick_) inDoubleClick_ = false;
        Repaint();
    };
    for (std::size_t i = 0; i < w->Texts.size(); ++i) {
        if (!Inside(TextHitRect(w->Texts[i]), p)) continue;
        // A selection of another kind is dropped, but already selected texts stay, so the dialog
        // opens with the group still selected. The text is selected after this call, which would
        // otherwise clear it again.
        if (plotSelectionKind_ != 1) UnselectAll();
        w->Texts[i].Selected = 1;
        textUnderMouse_ = static_cast<int32_t>(i);
        Repaint();
        break;
    }
    if (SelectedTexts() > 0 && textUnderMouse_ >= 0) {
        if (view_.FormatText) view_.FormatText(textUnderMouse_);
        done();
        return;
    }
    const bool objectsBefore = SelectedObjects() > 0;
    int32_t found = -1;
    for (std::size_t i = 0; i < w->Objects.size(); ++i) {
        if (!ObjectUnder(w->Objects[i], p)) continue;
        // Lines, rectangles and other shapes are not mixed: a double click on a rectangle while
        // lines are selected leaves only the rectangle selected.
        if (plotSelectionKind_ != SelectionKindOf(w->Objects[i].Kind)) UnselectAll();
        w->Objects[i].Selected = 1;
        if (!objectsBefore) objectUnderMouse_ = static_cast<int32_t>(i);
        found = static_cast<int32_t>(i);
        Repaint();
        break;
    }
    if (SelectedObjects() > 0) {
        // If no object lies under the point although some are selected, the last object in the
        // list decides which dialog opens.
        const uint8_t kind = found >= 0 ? w->Objects[static_cast<std::size_t>(found)].Kind : w->Objects.back().Kind;
        if (view_.ObjectDialog) view_.ObjectDialog(kind == DrawLine);
        done();
        return;
    }
    // The first curve is skipped when looking for one on the right axis. The conditional offset
    // keeps the start from passing the end of an empty list.
    const bool rightAxis = std::any_of(w->Curves.begin() + (w->Curves.empty() ? 0 : 1), w->Curves.end(),
                                       [](const TPlotCurve& c) { return c.AxisSide == 2; });
    int32_t axis = 0;
    // The bands are tested before the plot area because they share its border: with the bottom
    // edge at 300, a point at y 300 opens the X axis dialog, not the plot dialog.
    if (Inside(XAxisZone(), p)) axis = 1;
    else if (Inside(LeftAxisZone(), p)) axis = 2;
    else if (rightAxis && Inside(RightAxisZone(), p)) axis = 3;
    if (axis > 0) {
        UnselectAll();
        // The lines are updated only if the axis dialog reports success; the plot dialog further
        // down is followed by the update in any case.
        if (OpenModifyAxisDialog(window_, axis) && view_.CheckHotWire) view_.CheckHotWire();
        done();
        return;
    }
    if (Inside(PlotAreaOf(*w), p)) {
        UnselectAll();
        OpenModifyPlotDialog(window_);
        if (view_.CheckHotWire) view_.CheckHotWire();
    } else if (view_.ToggleToolBar) {
        view_.ToggleToolBar();
    }
    UnselectAll();
    Repaint();
}

// Selected texts come first, and objects move only when no text is selected. Unlike a mouse drag,
// the keys do not stop a text at the left or top edge. KeyDown has already checked the window.
void TPlotInteraction::MoveSelectedByKey(int32_t dx, int32_t dy) {
    TPlotWindow* w = W();
    if (SelectedTexts() > 0) {
        for (TPlotTextItem& t : w->Texts)
            if (t.Selected) MoveText(t, dx, dy, false);
    } else {
        for (TDrawObject& o : w->Objects)
            if (o.Selected) {
                OffsetSmallRect(o.Bounds, dx, dy);
                SetObjectHandles(o);
            }
    }
    Changed();
    Repaint();
}

bool TPlotInteraction::KeyDown(PlotKey key, int32_t code, TPlotModifiers keys) {
    TPlotWindow* w = W();
    if (Printing || !w) return false;
    if (mode_ == PlotMode::Readout) {
        if (key == PlotKey::Control) return true;  // Ctrl held down repeats
        // Any key but Ctrl ends the readout and counts as used. It is passed on only with Ctrl
        // held, so that a shortcut still works while a plain key does nothing more.
        EndReadout(keys.Ctrl, key, code, keys);
        return true;
    }
    // During a drag or while a text is typed, the key is reported as unused and left to the
    // caller.
    if (mode_ != PlotMode::Idle) return false;
    switch (key) {
        case PlotKey::Left: MoveSelectedByKey(-1, 0); return true;
        case PlotKey::Right: MoveSelectedByKey(1, 0); return true;
        case PlotKey::Up: MoveSelectedByKey(0, -1); return true;
        case PlotKey::Down: MoveSelectedByKey(0, 1); return true;
        case PlotKey::Delete:
            // Delete counts as used even when nothing is selected.
            if (SelectedTexts() + SelectedObjects() > 0) CutItems();
            return true;
        case PlotKey::Control:
            // The readout needs at least one curve and Ctrl alone; with Shift or Alt held the key
            // is left to others.
            if (keys.Shift || keys.Alt || w->Curves.empty()) return false;
            mode_ = PlotMode::Readout;
            cursor_ = PlotCursor::Hidden;
            // No crosshair is drawn until the first move supplies a point.
            crosshairValid_ = false;
            return true;
        default: return false;
    }
}

// Letting go of any key ends the readout, not just Ctrl.
void TPlotInteraction::KeyUp(PlotKey key, TPlotModifiers keys) {
    if (mode_ == PlotMode::Readout) EndReadout(false, key, 0, keys);
}

void TPlotInteraction::EndReadoutElsewhere() {
    if (mode_ == PlotMode::Readout) EndReadout(false, PlotKey::Control, 0, {});
}

// The mode is reset before the callbacks run. If restoring the caption or forwarding the key makes
// the widget call EndReadoutElsewhere, that call finds no readout and does nothing. Forwarding
// comes last, when the window is back to normal.
void TPlotInteraction::EndReadout(bool forward, PlotKey key, int32_t code, TPlotModifiers keys) {
    mode_ = PlotMode::Idle;
    crosshairValid_ = false;
    cursor_ = PlotCursor::Arrow;
    if (view_.RestoreCaption) view_.RestoreCaption();
    Repaint();
    if (forward && view_.ForwardKey) view_.ForwardKey(key, code, keys);
}

void TPlotInteraction::CutItems() {
    TPlotWindow* w = W();
    if (Printing || !w || SelectedTexts() + SelectedObjects() == 0) return;
    CutPlotItems(*w);
    // Besides the selection, this resets the indices of the first selected text and the alignment
    // reference, which could now point at removed items.
    UnselectAll();
    Changed();
}

bool TPlotInteraction::CopyItems() {
    TPlotWindow* w = W();
    // The selection stays, as after any copy.
    return w && CopyPlotItems(*w);
}

void TPlotInteraction::PasteItems() {
    TPlotWindow* w = W();
    if (Printing || !w) return;
    // The document counts as changed only if something was pasted, but the selection is cleared
    // either way.
    if (PastePlotItems(*w)) Changed();
    UnselectAll();
}

void TPlotInteraction::BeginText() {
    // A text already being typed is not interrupted by a second request.
    if (mode_ == PlotMode::AddingText || Printing) return;
    UnselectAll();
    mode_ = PlotMode::WaitingForText;
    cursor_ = PlotCursor::IBeam;
}

void TPlotInteraction::BeginObject(uint8_t kind) {
    TPlotWindow* w = W();
    if (Printing || !w || mode_ == PlotMode::AddingText) return;
    UnselectAll();
    // The template is made from the existing objects. Any kind other than line and ellipse becomes
    // a rectangle.
    newObject_ = kind == DrawLine ? NewLineTemplate(w->Objects) : NewBoxTemplate(w->Objects, kind == DrawEllipse ? DrawEllipse : DrawRectangle);
    mode_ = PlotMode::WaitingForObject;
    cursor_ = PlotCursor::Cross;
}

void TPlotInteraction::FinishAddText(const std::string& text) {
    TPlotWindow* w = W();
    cursor_ = PlotCursor::Arrow;
    // A text that was still waiting for its press is cancelled; no editor is open yet in that
    // mode.
    if (mode_ == PlotMode::WaitingForText) mode_ = PlotMode::Idle;
    if (mode_ != PlotMode::AddingText) return;
    // Set before the editor is hidden, so that a second call caused by hiding it returns at the
    // mode test and cannot add the text twice.
    mode_ = PlotMode::Idle;
    if (view_.HideTextEditor) view_.HideTextEditor();
    if (!w || text.empty()) return;
    TPlotTextItem& t = w->NewText(text, 0, 0, editFont_.Font, editFont_.Size, editFont_.Style, editFont_.Color, 1);
    // Only the upper left corner is known at this point, so the far corner gets the unmeasured
    // marker.
    t.Extent = {Clip16(editAt_.X), Clip16(editAt_.Y), UnmeasuredExtent, UnmeasuredExtent};
    Changed();
    Repaint();
}

void TPlotInteraction::Align() {
    if (alignReferenceKind_ == 0 || !view_.AlignDialog) return;
    // Both directions start as unchanged, so a dialog that sets only one of them leaves the other
    // alone. The selection is cleared afterwards, even on cancel.
    int32_t horizontal = AlignNoChange, vertical = AlignNoChange;
    if (view_.AlignDialog(SelectedTexts() + SelectedObjects(), horizontal, vertical)) DoAlign(horizontal, vertical);
    UnselectAll();
}

// Gathers the selected items as boxes, lets AlignItems shift the boxes, then moves each item by
// the distance its box went. The two lists run in parallel, so an owner has the same index as its
// box.
void TPlotInteraction::DoAlign(int32_t horizontal, int32_t vertical) {
    TPlotWindow* w = W();
    if (!w) return;
    std::vector<TAlignItem> items;
    std::vector<std::pair<int32_t, std::size_t>> owners;  // kind 1 text, 2 object; list index
    std::size_t reference = 0;
    for (std::size_t i = 0; i < w->Texts.size(); ++i) {
        if (!w->Texts[i].Selected) continue;
        // The reference is a position among the gathered items, not in the window's list: with
        // texts 1 and 4 selected and 4 as reference, it is 1. If the reference is no longer
        // selected, the first gathered item is used.
        if (alignReferenceKind_ == 1 && alignReferenceIndex_ == static_cast<int32_t>(i)) reference = items.size();
        items.push_back({TextHitRect(w->Texts[i]), true, true});
        owners.push_back({1, i});
    }
    for (std::size_t i = 0; i < w->Objects.size(); ++i) {
        const TDrawObject& o = w->Objects[i];
        if (!o.Selected) continue;
        if (alignReferenceKind_ == 2 && alignReferenceIndex_ == static_cast<int32_t>(i)) reference = items.size();
        const TSmallRect b = NormalizedBounds(o.Bounds);
        items.push_back({{b.Left, b.Top, b.Right, b.Bottom}, false, o.Fixed == 0});
        owners.push_back({2, i});
    }
    if (items.empty()) return;
    // AlignItems works in place, so the old boxes are kept to find the distances: a left edge
    // going from 40 to 100 gives dx 60.
    std::vector<TAlignItem> before = items;
    AlignItems(items, reference, horizontal, vertical);
    for (std::size_t k = 0; k < items.size(); ++k) {
        const int32_t dx = items[k].Box.Left - before[k].Box.Left, dy = items[k].Box.Top - before[k].Box.Top;
        if (dx == 0 && dy == 0) continue;
        if (owners[k].first == 1) {
            // No stop at the edge here, as that would break the alignment just computed.
            MoveText(w->Texts[owners[k].second], dx, dy, false);
        } else {
            // A line keeps its direction: both its points move.
            TDrawObject& o = w->Objects[owners[k].second];
            if (o.Kind != DrawLine) o.Bounds = NormalizedBounds(o.Bounds);
            OffsetSmallRect(o.Bounds, dx, dy);
            SetObjectHandles(o);
        }
    }
    Changed();
}

}  // namespace qel
