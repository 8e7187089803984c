/*
 * Turns presses, pointer moves, releases, double clicks and keys on one diagram window into
 * changes of the diagram model. Press picks a gesture from what lies under the pointer, Move
 * carries it on and Release ends it; the three share gesture_, press_ and last_ and rely on being
 * called in that order. EditMode decides whether a press edits the diagram or runs it. The
 * selection lives in the Selected flags of the model's texts and objects, while reference_,
 * firstSelectedText_ and currentObject_ are positions in the model's vectors, which
 * DeleteSelection resets because erasing shifts them. Dialogs, repainting and child windows are
 * reached through hooks in view_, tested before they are called.
 */
#include "diagram/view/DiagramEditing.h"

#include <algorithm>
#include <cstdlib>
#include <vector>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "diagram/model/DiagramVariables.h"
#include "plots/model/AlignItems.h"
#include "plots/model/DrawObjectGeometry.h"

namespace qel::diagram {

namespace {

// All four edges count as inside, so a rectangle whose corners coincide still contains that one
// point.
bool Inside(const TIntRect& r, TPoint p) { return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom; }

bool Inside(const TSmallRect& r, TPoint p) { return Inside(SmallRectToRect(r), p); }

// Tells an unplaced handle from a placed one. HitObject needs the test because Inside counts
// edges, and an all-zero handle would otherwise be hit at (0, 0).
bool EmptyRect(const TSmallRect& r) { return r == TSmallRect{}; }

// Puts the corners in order, since a band pulled up or to the left has Right < Left or Bottom <
// Top: {50, 40, 10, 20} becomes {10, 20, 50, 40}.
TIntRect Normalized(const TIntRect& r) {
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
}

// Strict comparisons: rectangles that only share an edge do not intersect. One ending at x = 50
// and one starting at x = 50 may lie side by side as hot areas without a question.
bool Intersects(const TIntRect& a, const TIntRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Edges may touch, so an item exactly as large as the band counts as inside. Both rectangles must
// have ordered corners.
bool WhollyInside(const TIntRect& inner, const TIntRect& outer) {
    return inner.Left >= outer.Left && inner.Right <= outer.Right && inner.Top >= outer.Top && inner.Bottom <= outer.Bottom;
}

// The buttons a message box returns.
constexpr int32_t AnswerOk = 1, AnswerYes = 6;

// Model coordinates are 16 bits wide. Clamping keeps an item at the limit where a plain cast would
// wrap to the other side: 40000 becomes 32767, not -25536.
int16_t Clip16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

// Moves an item, keeping a side that is still to be measured unmeasured.
void OffsetItem(TDiagramTextItem& t, int32_t dx, int32_t dy) {
    t.Bounds.Left = Clip16(t.Bounds.Left + dx);
    t.Bounds.Top = Clip16(t.Bounds.Top + dy);
    // NotMeasured is a marker, not a coordinate. Adding dx would turn it into an ordinary number,
    // and ItemBox would then take it for a real right side.
    if (t.Bounds.Right != NotMeasured) t.Bounds.Right = Clip16(t.Bounds.Right + dx);
    if (t.Bounds.Bottom != NotMeasured) t.Bounds.Bottom = Clip16(t.Bounds.Bottom + dy);
}

// Moves a button's rectangle, kept at Left >= 0 and Top >= 0 with its size.
void OffsetClamped(TSmallRect& r, int32_t dx, int32_t dy) {
    // The step is shortened rather than the corner set, which keeps the size: Left 5 with dx -8
    // gives dx -5, so Left ends at 0 and Right moves by the same 5.
    if (r.Left + dx < 0) dx = -r.Left;
    if (r.Top + dy < 0) dy = -r.Top;
    OffsetSmallRect(r, dx, dy);
}

// The rectangle in which a double click finds an object: a flat line counts 1 high.
TIntRect DoubleClickBox(const TDrawObject& o) {
    // Ordered corners are needed here because a line keeps the direction it was drawn in and may
    // have Right < Left.
    TIntRect r = SmallRectToRect(NormalizedBounds(o.Bounds));
    if (r.Bottom == r.Top) r.Bottom += 1;
    return r;
}

// The ends of a line move freely, the side handles along one axis; a body hit falls to the
// default.
DiagramCursor CursorOfPart(uint8_t part) {
    switch (part) {
        case HitLineStart:
        case HitLineEnd: return DiagramCursor::SizeAll;
        case HitLeftHandle:
        case HitRightHandle: return DiagramCursor::SizeWE;
        case HitTopHandle:
        case HitBottomHandle: return DiagramCursor::SizeNS;
        default: return DiagramCursor::Drag;
    }
}

}  // namespace

// A new object takes its look from the latest object of its kind, so colours and line type carry
// on from one drawing to the next. The first of a kind gets the defaults below.
TDrawObject NewDiagramObjectTemplate(const TDiagramModel& d, uint8_t kind, int32_t window) {
    TDrawObject o;
    const TDrawObject* last = nullptr;
    // The loop runs to the end, so the last match in the list wins. A line may take its look from
    // any window, a closed shape only from one in the same window.
    for (const TDrawObject& x : d.Objects)
        if (x.Kind == kind && (kind == DrawLine || x.DiagramWindow == window)) last = &x;
    if (last) {
        o = *last;
    } else {
        o.Kind = kind;
        o.LineType = 1;
        o.LineColor = 0;
        o.ArrowType = 0;
        o.Fixed = 0;
        o.ArrowSize = kind == DrawLine ? DefaultArrowSize : 0;
        o.SingleArrow = 1;
        o.FillStyle = 0;
        o.FillColor = 0xFFFFFF;
    }
    // The copy of an existing object also brought its place, handles, selection and window. These
    // belong to the single object and are reset, whichever branch filled the rest.
    o.Bounds = {};
    o.Handles = {};
    o.Selected = 0;
    o.ObjectAligned = 0;
    o.DiagramWindow = static_cast<int16_t>(window);
    return o;
}

// Sets the bars of the main window and of the child windows hosted directly by it; windows hosted
// by other child windows keep theirs. A distributable program forces the bars off whatever show
// says.
void SetDiagramToolBars(TDiagramModel& d, bool show, bool distributable) {
    if (distributable) show = false;
    d.Main.ToolBar.Visible = show;
    for (THotArea& a : d.HotAreas)
        if (a.HostWindow == 0) a.Window.ToolBar.Visible = show;
    DocumentSaved = 0;
}

// There is no separate mode flag: a visible tool bar is edit mode. Hiding the bar therefore
// switches the window to run mode, and a distributable program or an unknown window stays in run
// mode.
bool TDiagramEditing::EditMode() const {
    const TDiagramWindow* w = d_.Window(window_);
    return w && w->ToolBar.Visible && !Distributable;
}

void TDiagramEditing::Repaint() {
    if (view_.Repaint) view_.Repaint();
}

void TDiagramEditing::Changed() { DocumentSaved = 0; }

void TDiagramEditing::ToggleToolBar() {
    TDiagramWindow* w = d_.Window(window_);
    if (!w) return;
    // The name hinted before names what was under the pointer then.
    hint_.clear();
    if (w->ToolBar.Visible) {
        w->ToolBar.Visible = false;
    } else if (!Distributable) {
        w->ToolBar.Visible = true;
        // Back inside the client area (where the window is scrolled to), its left and
        // top edges never above or left of it.
        TSmallRect& b = w->ToolBar.Bounds;
        // The right and bottom limits come first and the left and top ones last, so the latter win
        // when the bar is larger than the client area. With viewX_ 0, clientW_ 100 and barW_ 150,
        // Left becomes -50 here and 0 below.
        if (b.Left + barW_ > viewX_ + clientW_) b.Left = Clip16(viewX_ + clientW_ - barW_);
        if (b.Top + barH_ > viewY_ + clientH_) b.Top = Clip16(viewY_ + clientH_ - barH_);
        b.Left = Clip16(std::max<int32_t>(b.Left, viewX_));
        b.Top = Clip16(std::max<int32_t>(b.Top, viewY_));
    }
    // A drawing tool chosen before the bar closed draws nothing in run mode.
    if (gesture_ == DiagramGesture::WaitingForObject || gesture_ == DiagramGesture::DrawingObject)
        gesture_ = DiagramGesture::None;
    UnselectAll();
    Changed();
    Repaint();
}

TIntRect TDiagramEditing::ItemBox(const TDiagramTextItem& t) {
    const int32_t right = t.Bounds.Right == NotMeasured ? t.Bounds.Left + 60 : t.Bounds.Right;
    const int32_t bottom = t.Bounds.Bottom == NotMeasured ? t.Bounds.Top + 16 : t.Bounds.Bottom;
    return {t.Bounds.Left, t.Bounds.Top, right, bottom};
}

// The size comes from PlacePicture for the present client area, not from the model. Without a
// picture the result is all zeros, which Inside still matches at (0, 0), so Press checks for a
// picture first.
TIntRect TDiagramEditing::PictureBox() const {
    TDiagramWindow* w = d_.Window(window_);
    if (!w || !w->Picture) return {};
    const TPicturePlacement place = PlacePicture(*w->Picture, clientW_, clientH_);
    return {w->PictureOriginX, w->PictureOriginY, w->PictureOriginX + place.Width, w->PictureOriginY + place.Height};
}

// Returns the area's number, which is its index plus one, or -1; callers test for >= 1 and
// subtract one to index HotAreas. The search runs from the end, so of overlapping areas the one
// added last answers. A disabled area is passed over, which lets an enabled one beneath it answer.
int32_t TDiagramEditing::InHotArea(TPoint p, bool allowDisabled) const {
    for (int32_t i = static_cast<int32_t>(d_.HotAreas.size()) - 1; i >= 0; --i) {
        const THotArea& a = d_.HotAreas[static_cast<std::size_t>(i)];
        if (a.HostWindow != window_ || !Inside(Normalized(a.Bounds), p)) continue;
        if (a.Enabled || allowDisabled) return i + 1;
    }
    return -1;
}

// Returns an index from 0, unlike InHotArea, or -1. The text last in the list wins where several
// overlap, and pending ones cannot be hit.
int32_t TDiagramEditing::TextAt(TPoint p) const {
    for (int32_t i = static_cast<int32_t>(d_.TextItems.size()) - 1; i >= 0; --i) {
        const TDiagramTextItem& t = d_.TextItems[static_cast<std::size_t>(i)];
        if (Mine(t) && !t.Pending && Inside(ItemBox(t), p)) return i;
    }
    return -1;
}

int32_t TDiagramEditing::NTextSelected() const {
    return static_cast<int32_t>(std::count_if(d_.TextItems.begin(), d_.TextItems.end(),
                                              [this](const TDiagramTextItem& t) { return Mine(t) && t.Selected; }));
}

int32_t TDiagramEditing::NObjectsSelected() const {
    return static_cast<int32_t>(
        std::count_if(d_.Objects.begin(), d_.Objects.end(), [this](const TDrawObject& o) { return Mine(o) && o.Selected; }));
}

void TDiagramEditing::UpdateAlignEnabled() { alignEnabled_ = NTextSelected() + NObjectsSelected() > 1; }

// Clears more than the flags: the align reference, the mark of a handled double click and a
// picture drag go too. Code that wants one of these set must set it after this call, as Press and
// DoubleClick do. It does not repaint.
void TDiagramEditing::UnselectAll() {
    for (TDrawObject& o : d_.Objects) o.Selected = 0;
    for (TDiagramTextItem& t : d_.TextItems)
        if (Mine(t)) t.Selected = 0;
    firstSelectedText_ = -1;
    doubleClickHandled_ = false;
    if (gesture_ == DiagramGesture::PictureDrag) gesture_ = DiagramGesture::None;
    reference_ = {};
    alignEnabled_ = false;
}

void TDiagramEditing::SelectAll() {
    for (TDrawObject& o : d_.Objects)
        if (Mine(o)) o.Selected = 1;
    for (TDiagramTextItem& t : d_.TextItems)
        if (Mine(t)) t.Selected = 1;
    SetFirstSelectedText();
    UpdateAlignEnabled();
    Repaint();
}

void TDiagramEditing::DeleteSelection() {
    std::erase_if(d_.Objects, [this](const TDrawObject& o) { return Mine(o) && o.Selected; });
    std::erase_if(d_.TextItems, [this](const TDiagramTextItem& t) { return Mine(t) && t.Selected; });
    // Erasing shifts the later elements, so stored positions may now name another item.
    // UnselectAll drops firstSelectedText_ and reference_ for the same reason.
    currentItem_ = currentObject_ = -1;
    UnselectAll();
    Changed();
    Repaint();
}

// Brings firstSelectedText_ and a text reference back in line with the flags. It must run after a
// change of the text selection, because both are positions that may have been unselected or
// erased. Below two selected texts firstSelectedText_ is -1.
void TDiagramEditing::SetFirstSelectedText() {
    const int32_t n = NTextSelected();
    auto selectedText = [this](int32_t i) {
        return i >= 0 && i < static_cast<int32_t>(d_.TextItems.size()) && Mine(d_.TextItems[static_cast<std::size_t>(i)]) &&
               d_.TextItems[static_cast<std::size_t>(i)].Selected;
    };
    if (n < 2 || !selectedText(firstSelectedText_)) firstSelectedText_ = -1;
    // A text reference that left the selection is no reference.
    if (reference_.Kind == AlignRefKind::Text && !selectedText(reference_.Index)) reference_ = {};
    if (firstSelectedText_ < 0 && n >= 2) {
        // The loop does not stop at a match, so the highest position stays: with texts 2, 5 and 7
        // selected the result is 7.
        for (std::size_t i = 0; i < d_.TextItems.size(); ++i)
            if (Mine(d_.TextItems[i]) && d_.TextItems[i].Selected) firstSelectedText_ = static_cast<int32_t>(i);
        if (reference_.Kind == AlignRefKind::None) reference_ = {firstSelectedText_, AlignRefKind::Text};
    }
}

// Finds the object under p, the last in the list first, and tells through part which handle or
// body was hit. It may clear the selection but does not select the object; Press does that next.
// beside can be true although another object was hit, so it means something only with a result of
// -1.
int32_t TDiagramEditing::HitObject(TPoint p, TDiagramKeys keys, uint8_t& part, bool& beside) {
    beside = false;
    for (int32_t i = static_cast<int32_t>(d_.Objects.size()) - 1; i >= 0; --i) {
        TDrawObject& o = d_.Objects[static_cast<std::size_t>(i)];
        if (!Mine(o)) continue;
        bool handle = false;
        bool hit = false;
        if (o.Kind == DrawLine) {
            // The handles are tested before the body because they lie on it; otherwise a press on
            // an end would move the whole line.
            if (!EmptyRect(o.Handles[0]) && Inside(o.Handles[0], p)) {
                part = HitLineStart;
                handle = true;
            } else if (!EmptyRect(o.Handles[1]) && Inside(o.Handles[1], p)) {
                part = HitLineEnd;
                handle = true;
            } else {
                const LineBodyHit body = LineBodyTest(o, NormalizedBounds(o.Bounds), p);
                if (body == LineBodyHit::Beside) beside = true;
                hit = body == LineBodyHit::Hit;
                part = HitLineBody;
            }
        } else {
            for (uint8_t h = 0; h < 4 && !handle; ++h)
                if (!EmptyRect(o.Handles[h]) && Inside(o.Handles[h], p)) {
                    // Relies on the four handle parts being numbered one after another in the
                    // order of Handles.
                    part = static_cast<uint8_t>(HitLeftHandle + h);
                    handle = true;
                }
            if (!handle) {
                hit = ClosedShapeHit(o, p);
                part = o.Kind == DrawRectangle ? HitRectBody : HitEllipseBody;
            }
        }
        if (!handle && !hit) continue;
        // A handle clears the selection; a body of an unselected object does unless
        // Shift adds to it.
        if (handle || (!o.Selected && !keys.Shift)) UnselectAll();
        currentObject_ = i;
        return i;
    }
    return -1;
}

// The first target that answers takes the press: a waiting drawing tool, the tool bar, a text, the
// Ctrl+Shift band, a hot area, an object, then the empty ground. In run mode only hot areas and
// texts remain, with the hot area first. A right press counts as a double click at its point.
void TDiagramEditing::Press(TPoint p, bool rightButton, TDiagramKeys keys, uint32_t tick) {
    if (rightButton) {
        press_ = last_ = p;
        rightPress_ = true;
        DoubleClick(keys);
        return;
    }
    rightPress_ = false;
    // Open inputs are committed before anything else changes. When the hook returns false the
    // press is dropped, and gesture and selection stay as they were.
    if (view_.CommitInputs && !view_.CommitInputs()) return;
    // A double click that opened a dialog swallows the next left press, once, so that press starts
    // no drag.
    if (doubleClickHandled_) {
        doubleClickHandled_ = false;
        return;
    }
    press_ = last_ = p;
    pressTick_ = tick;
    textPlace_.reset();
    const bool edit = EditMode();
    if (edit && gesture_ == DiagramGesture::WaitingForObject) {
        // Both corners start at the press; Left and Top stay there while Move pulls Right and
        // Bottom.
        newObject_.Bounds = {Clip16(p.X), Clip16(p.Y), Clip16(p.X), Clip16(p.Y)};
        gesture_ = DiagramGesture::DrawingObject;
        return;
    }
    gesture_ = DiagramGesture::None;
    pictureMoved_ = false;
    const TDiagramWindow* w = d_.Window(window_);
    if (edit && w && barW_ > 0 &&
        Inside(TIntRect{w->ToolBar.Bounds.Left, w->ToolBar.Bounds.Top, w->ToolBar.Bounds.Left + barW_,
                        w->ToolBar.Bounds.Top + barH_},
               p)) {
        UnselectAll();
        gesture_ = DiagramGesture::ToolBarDrag;
        cursor_ = DiagramCursor::Drag;
        return;
    }
    const int32_t text = edit ? TextAt(p) : -1;
    if (text >= 0) {
        TDiagramTextItem& t = d_.TextItems[static_cast<std::size_t>(text)];
        currentItem_ = text;
        gesture_ = DiagramGesture::TextDrag;
        if (keys.Ctrl) {
            t.Selected = !t.Selected;
        } else {
            // A plain press on a text that is already selected keeps the whole selection, so
            // several items can be dragged together.
            if (!t.Selected && !keys.Shift) UnselectAll();
            t.Selected = 1;
        }
        if (reference_.Kind == AlignRefKind::None && t.Selected) reference_ = {text, AlignRefKind::Text};
        SetFirstSelectedText();
        cursor_ = DiagramCursor::Drag;
        UpdateAlignEnabled();
        Repaint();
        return;
    }
    if (edit && keys.Ctrl && keys.Shift) {
        gesture_ = DiagramGesture::HotAreaBand;
        band_ = {p.X, p.Y, p.X, p.Y};
        UpdateAlignEnabled();
        return;
    }
    if (const int32_t area = InHotArea(p); area >= 1) {
        THotArea& a = d_.HotAreas[static_cast<std::size_t>(area - 1)];
        // The child window may be reached from here only while it knows its parent, so the number
        // is set before the window is shown.
        a.Window.ParentWindowNumber = window_;
        if (view_.ShowChildWindow) view_.ShowChildWindow(area);
        return;
    }
    if (edit) {
        uint8_t part = 0;
        bool beside = false;
        const int32_t hit = HitObject(p, keys, part, beside);
        if (beside && hit < 0) ThrottledBeep();
        if (hit >= 0) {
            TDrawObject& o = d_.Objects[static_cast<std::size_t>(hit)];
            // When HitObject cleared the selection it emptied reference_ as well, so this object
            // becomes the reference. When the press only adds to a selection, the earlier
            // reference stays.
            if (reference_.Kind == AlignRefKind::None) reference_ = {hit, AlignRefKind::Object};
            o.Selected = keys.Ctrl ? !o.Selected : 1;
            // Ctrl has just unselected the last object. There is nothing to drag, so the press
            // ends without a gesture.
            if (NObjectsSelected() == 0) {
                reference_ = {};
                UpdateAlignEnabled();
                Repaint();
                return;
            }
            hitPart_ = part;
            gesture_ = DiagramGesture::ObjectDrag;
            cursor_ = CursorOfPart(part);
            UpdateAlignEnabled();
            Repaint();
            return;
        }
    }
    // In edit mode a text would have taken the press above, so this gives -1 and clears
    // currentItem_. In run mode it finds the input to open.
    const int32_t under = TextAt(p);
    currentItem_ = under;
    if (!edit) {
        UnselectAll();
        if (under >= 0 && view_.OpenInput) view_.OpenInput(under);
        return;
    }
    UnselectAll();
    // Set only when an edit-mode press met nothing; Press clears it at the start of each press
    // that gets this far.
    textPlace_ = p;
    // The gesture is set after UnselectAll, which would cancel a picture drag. Shift allows a
    // selection band to start on top of the picture.
    if (w && w->Picture && !keys.Shift && Inside(PictureBox(), p)) {
        gesture_ = DiagramGesture::PictureDrag;
    } else {
        gesture_ = DiagramGesture::SelectionBand;
        band_ = {p.X, p.Y, p.X, p.Y};
    }
    UpdateAlignEnabled();
    Repaint();
}

// Drags work in steps: each call moves things by p - last_, and last_ is set to p at the end. Code
// that returns early must decide for itself whether last_ moves on.
void TDiagramEditing::Move(TPoint p, TDiagramKeys keys, uint32_t tick) {
    const bool edit = EditMode();
    switch (gesture_) {
        case DiagramGesture::ToolBarDrag: {
            TSmallRect& b = d_.Window(window_)->ToolBar.Bounds;
            b.Left = Clip16(std::max(0, b.Left + p.X - last_.X));
            b.Top = Clip16(std::max(0, b.Top + p.Y - last_.Y));
            Repaint();
            break;
        }
        case DiagramGesture::HotAreaBand:
        case DiagramGesture::SelectionBand:
            band_.Right = p.X;
            band_.Bottom = p.Y;
            Repaint();
            break;
        case DiagramGesture::ObjectDrag: MoveSelected(p, keys); break;
        case DiagramGesture::TextDrag:
            // Unsigned subtraction stays right when the tick counter wraps: a press at 0xFFFFFFF0
            // and a move at 0x10 give 32. The delay keeps a slightly shaky click from shifting the
            // text.
            if (edit && tick - pressTick_ > TextDragDelayMs) MoveSelected(p, keys);
            else return;  // the last position stays at the press until the drag starts
            break;
        case DiagramGesture::PictureDrag:
            if (!edit) break;
            // Nothing in the model moves yet; EndPictureDrag applies the whole distance from
            // press_ at the release.
            pictureMoved_ = true;
            Changed();
            cursor_ = keys.Ctrl ? DiagramCursor::Drag : DiagramCursor::MultiDrag;
            last_ = p;
            Repaint();
            return;
        case DiagramGesture::DrawingObject: {
            const TPoint start{newObject_.Bounds.Left, newObject_.Bounds.Top};
            TPoint end = p;
            if (keys.Shift && newObject_.Kind == DrawLine) end = ConstrainNewLineEnd(start, p);
            // Shift makes a closed shape as wide as high, using the shorter side and keeping the
            // direction. From (10, 10) to (50, -20), dx is 40 and dy -30, so side is 30 and the
            // end is (40, -20).
            if (keys.Shift && newObject_.Kind != DrawLine) {
                const int32_t dx = p.X - start.X, dy = p.Y - start.Y;
                const int32_t side = std::min(std::abs(dx), std::abs(dy));
                end = {start.X + (dx < 0 ? -side : side), start.Y + (dy < 0 ? -side : side)};
            }
            newObject_.Bounds.Right = Clip16(end.X);
            newObject_.Bounds.Bottom = Clip16(end.Y);
            Repaint();
            break;
        }
        default: Hover(p); break;
    }
    last_ = p;
}

// Sets the cursor and the name shown at the pointer. A hot area hides the texts beneath it, and
// names appear only in edit mode.
void TDiagramEditing::Hover(TPoint p) {
    const std::string old = hint_;
    hint_.clear();
    if (gesture_ == DiagramGesture::WaitingForObject) {
        cursor_ = DiagramCursor::Cross;
        return;
    }
    if (const int32_t area = InHotArea(p); area >= 1) {
        cursor_ = DiagramCursor::Hand;
        if (EditMode()) {
            hint_ = d_.HotAreas[static_cast<std::size_t>(area - 1)].Name;
            hintAt_ = {p.X, p.Y - 5};
        }
    } else {
        cursor_ = DiagramCursor::Arrow;
        if (EditMode())
            for (const TDiagramTextItem& t : d_.TextItems) {
                if (!Mine(t) || t.Kind == ItemStatic || !Inside(ItemBox(t), p)) continue;
                const TVariableRecord* v = ItemVariable(t);
                // An item whose variable is not found shows question marks instead of a name.
                hint_ = v ? v->Name : "????";
                hintAt_ = {t.Bounds.Left, t.Bounds.Top - 5};
                break;
            }
    }
    // Hover runs with each pointer move outside a gesture, so it repaints only when the name
    // changes.
    if (hint_ != old) Repaint();
}

// Moves by the distance since last_, which Move updates only afterwards. A single pressed object
// may be resized by its handle; otherwise selected objects and texts move together, except fixed
// objects and texts that are not movable.
void TDiagramEditing::MoveSelected(TPoint p, TDiagramKeys keys) {
    const int32_t dx = p.X - last_.X, dy = p.Y - last_.Y;
    const int32_t objects = NObjectsSelected();
    // The object pressed last counts only while it is still selected (Ctrl may have
    // just unselected it, leaving another one selected).
    const bool single = gesture_ == DiagramGesture::ObjectDrag && objects == 1 &&
                        reference_.Kind != AlignRefKind::Text && currentObject_ >= 0 &&
                        currentObject_ < static_cast<int32_t>(d_.Objects.size()) &&
                        d_.Objects[static_cast<std::size_t>(currentObject_)].Selected &&
                        Mine(d_.Objects[static_cast<std::size_t>(currentObject_)]);
    if (single) {
        // The object pressed changes by the part that was hit.
        TDrawObject& o = d_.Objects[static_cast<std::size_t>(currentObject_)];
        if (hitPart_ == HitLineBody || hitPart_ == HitRectBody || hitPart_ == HitEllipseBody) MoveObjectClamped(o, dx, dy);
        else DragObjectPart(o, hitPart_, p, {dx, dy}, keys.Shift);
    } else {
        for (TDrawObject& o : d_.Objects) {
            if (!Mine(o) || !o.Selected || o.Fixed) continue;
            MoveObjectClamped(o, dx, dy);
            SetObjectHandles(o);
        }
    }
    for (TDiagramTextItem& t : d_.TextItems) {
        if (!Mine(t) || !t.Selected || !t.Movable) continue;
        // Kept at Left >= 0 and Top >= 0 without changing its size.
        const int32_t mx = t.Bounds.Left + dx < 0 ? -t.Bounds.Left : dx;
        // Each axis is cut on its own: Top 5 with dy -8 gives my -5, while mx keeps its full step.
        const int32_t my = t.Bounds.Top + dy < 0 ? -t.Bounds.Top : dy;
        OffsetItem(t, mx, my);
    }
    Changed();
    Repaint();
}

void TDiagramEditing::Release(TPoint p, TDiagramKeys keys) {
    const DiagramGesture g = gesture_;
    // The gesture ends before its result is worked out, so a dialog opened by an End method finds
    // no drag still running.
    gesture_ = DiagramGesture::None;
    if (g == DiagramGesture::HotAreaBand || g == DiagramGesture::SelectionBand) {
        band_.Right = p.X;
        band_.Bottom = p.Y;
    }
    switch (g) {
        case DiagramGesture::HotAreaBand: EndHotAreaBand(); break;
        case DiagramGesture::PictureDrag: EndPictureDrag(p, keys); break;
        case DiagramGesture::SelectionBand: EndSelectionBand(); break;
        case DiagramGesture::DrawingObject: EndObjectDrawing(p, keys); break;
        // The button went up after a tool was chosen but before the drawing press, so the tool
        // stays ready.
        case DiagramGesture::WaitingForObject: gesture_ = g; return;
        default: break;
    }
    // The selected objects end their drag with ordered corners and new handles.
    bool any = false;
    for (TDrawObject& o : d_.Objects) {
        if (!Mine(o) || !o.Selected) continue;
        // A line keeps its corners as drawn, because their order tells its start from its end.
        if (o.Kind != DrawLine) o.Bounds = NormalizedBounds(o.Bounds);
        SetObjectHandles(o);
        any = true;
    }
    if (cursor_ != DiagramCursor::Hand) cursor_ = DiagramCursor::Arrow;
    pictureMoved_ = false;
    UpdateAlignEnabled();
    if (any || g != DiagramGesture::None) Repaint();
}

// Turns the band into a new hot area after up to two kinds of question: one for each area it
// overlaps and one for the name. A refusal at any point leaves the model as it was.
void TDiagramEditing::EndHotAreaBand() {
    const TIntRect band = Normalized(band_);
    // A Ctrl+Shift click without a drag gives a band of area 0.
    if ((band.Right - band.Left) * (band.Bottom - band.Top) < SmallestHotAreaBand) return;
    for (const THotArea& a : d_.HotAreas) {
        if (a.HostWindow != window_ || !Intersects(Normalized(a.Bounds), band)) continue;
        SetMessageParam(1, a.Name);
        if (ShowMessageDialog(LoadMessageText(MsgHotAreaOverlaps), mkWarningYesNo, false) != AnswerYes) return;
    }
    if (!view_.AskText) return;
    std::optional<std::string> name = view_.AskText(LoadMessageText(MsgHotAreaName), "Name: ");
    if (!name) return;
    // Strips leading blanks only. A name made up of blanks is erased whole and then makes no area.
    name->erase(0, name->find_first_not_of(' ') == std::string::npos ? name->size() : name->find_first_not_of(' '));
    if (name->empty()) return;
    THotArea a;
    a.Name = *name;
    a.Bounds = band;
    a.Enabled = true;
    a.HostWindow = window_;
    // Read before push_back, so with two areas present the new one gets number 3 and lands at
    // index 2, which matches the number InHotArea returns.
    a.Window.WindowNumber = static_cast<int32_t>(d_.HotAreas.size()) + 1;
    a.Window.ParentWindowNumber = window_;
    d_.HotAreas.push_back(a);
    Changed();
}

// Moves the picture by the whole way from the press to the release and, without Ctrl, takes the
// window's texts, objects, hot areas and buttons along, so that they keep their places on it.
// Fixed objects and texts that are not movable go too. Plot buttons stop at the left and top
// edges.
void TDiagramEditing::EndPictureDrag(TPoint p, TDiagramKeys keys) {
    const int32_t dx = p.X - press_.X, dy = p.Y - press_.Y;
    TDiagramWindow* w = d_.Window(window_);
    if (!w || (dx == 0 && dy == 0)) return;
    w->PictureOriginX = Clip16(w->PictureOriginX + dx);
    w->PictureOriginY = Clip16(w->PictureOriginY + dy);
    Changed();
    if (keys.Ctrl) return;  // the picture alone
    for (TDiagramTextItem& t : d_.TextItems)
        if (Mine(t)) OffsetItem(t, dx, dy);
    for (TDrawObject& o : d_.Objects)
        if (Mine(o)) {
            OffsetSmallRect(o.Bounds, dx, dy);
            SetObjectHandles(o);
        }
    if (w->Calculate.Visible) OffsetSmallRect(w->Calculate.Bounds, dx, dy);
    if (w->Help.Visible) OffsetSmallRect(w->Help.Bounds, dx, dy);
    for (THotArea& a : d_.HotAreas)
        if (a.HostWindow == window_) {
            a.Bounds.Left += dx;
            a.Bounds.Right += dx;
            a.Bounds.Top += dy;
            a.Bounds.Bottom += dy;
        }
    for (TPlotButton& b : d_.Buttons)
        if (b.WindowNumber == window_) OffsetClamped(b.Bounds, dx, dy);
    // Save and Load belong to the main window only, which is window 0.
    if (window_ == 0) {
        if (d_.Save.Visible) OffsetSmallRect(d_.Save.Bounds, dx, dy);
        if (d_.Load.Visible) OffsetSmallRect(d_.Load.Bounds, dx, dy);
    }
}

// Selects what lies wholly inside the band; Press has already emptied the selection. Texts come
// first, so a banded text is preferred over an object as the align reference.
void TDiagramEditing::EndSelectionBand() {
    const TIntRect band = Normalized(band_);
    for (std::size_t i = 0; i < d_.TextItems.size(); ++i) {
        TDiagramTextItem& t = d_.TextItems[i];
        if (!Mine(t) || t.Pending || !WhollyInside(ItemBox(t), band)) continue;
        t.Selected = 1;
        if (reference_.Kind == AlignRefKind::None) reference_ = {static_cast<int32_t>(i), AlignRefKind::Text};
    }
    for (std::size_t i = 0; i < d_.Objects.size(); ++i) {
        TDrawObject& o = d_.Objects[i];
        if (!Mine(o) || !WhollyInside(SmallRectToRect(NormalizedBounds(o.Bounds)), band)) continue;
        o.Selected = 1;
        if (reference_.Kind == AlignRefKind::None) reference_ = {static_cast<int32_t>(i), AlignRefKind::Object};
    }
    SetFirstSelectedText();
}

void TDiagramEditing::EndObjectDrawing(TPoint p, TDiagramKeys keys) {
    // Move handles the release point as one last step, which applies Shift there too. It needs the
    // drawing gesture back for that; the tick of 0 is not used by this gesture.
    gesture_ = DiagramGesture::DrawingObject;
    Move(p, keys, 0);
    gesture_ = DiagramGesture::None;
    TDrawObject o = newObject_;
    SetObjectHandles(o);
    d_.Objects.push_back(o);
    Changed();
}

// Choosing a tool only prepares newObject_. Press fixes its first corner, and after one object is
// drawn the gesture is gone, so each object needs a new call.
void TDiagramEditing::BeginObject(uint8_t kind) {
    UnselectAll();
    newObject_ = NewDiagramObjectTemplate(d_, kind, window_);
    gesture_ = DiagramGesture::WaitingForObject;
    cursor_ = DiagramCursor::Cross;
}

// Works at press_, the point stored by the last press, and only in edit mode. It tries a text,
// then the objects, then with Ctrl+Shift a hot area instead of both, then a selection of several
// texts, and at last offers to fit the diagram to the screen.
void TDiagramEditing::DoubleClick(TDiagramKeys keys) {
    if (!EditMode()) return;
    const TPoint p = press_;
    const bool frames = keys.Ctrl && keys.Shift;
    if (!frames) {
        for (std::size_t i = 0; i < d_.TextItems.size(); ++i) {
            TDiagramTextItem& t = d_.TextItems[i];
            if (!Mine(t) || t.Pending || !Inside(ItemBox(t), p)) continue;
            t.Selected = 1;
            currentItem_ = static_cast<int32_t>(i);
            if (t.Kind == ItemInput && view_.CommitInputs) view_.CommitInputs();
            doubleClickHandled_ = true;
            if (view_.TextDialog) view_.TextDialog(static_cast<int32_t>(i));
            Repaint();
            return;
        }
        int32_t found = -1;
        for (std::size_t i = 0; i < d_.Objects.size() && found < 0; ++i) {
            TDrawObject& o = d_.Objects[i];
            if (!Mine(o) || !Inside(DoubleClickBox(o), p)) continue;
            const bool hit = o.Kind == DrawLine ? LineHit(o, NormalizedBounds(o.Bounds), p) : ClosedShapeHit(o, p);
            // A selected object counts anywhere in its box, an unselected one only where its shape
            // is hit.
            if (!o.Selected && !hit) continue;
            if (NObjectsSelected() == 0) currentObject_ = static_cast<int32_t>(i);
            o.Selected = 1;
            found = static_cast<int32_t>(i);
        }
        if (NObjectsSelected() > 0) {
            // The click met no object but some are selected, so the first of them decides which
            // dialog opens. Since the count is above zero, found is a valid index from here on.
            if (found < 0)
                for (std::size_t i = 0; i < d_.Objects.size() && found < 0; ++i)
                    if (Mine(d_.Objects[i]) && d_.Objects[i].Selected) found = static_cast<int32_t>(i);
            const bool line = d_.Objects[static_cast<std::size_t>(found)].Kind == DrawLine;
            if (view_.ObjectDialog) view_.ObjectDialog(line);
            const bool right = rightPress_;
            UnselectAll();
            // Must follow UnselectAll, which clears the flag. After a right press it stays false,
            // so the next left press is not swallowed.
            doubleClickHandled_ = !right;
            Repaint();
            return;
        }
    }
    if (frames) {
        // Disabled areas are included here, or they could not be opened for a change.
        if (const int32_t area = InHotArea(p, true); area >= 1) {
            if (view_.ModifyHotAreaDlg) view_.ModifyHotAreaDlg(area);
            Repaint();
            return;
        }
    }
    // Items of another window may have gone since the selection was made.
    SetFirstSelectedText();
    if (firstSelectedText_ >= 0 && NTextSelected() >= 2) {
        if (view_.CommitInputs) view_.CommitInputs();
        if (view_.TextDialog) view_.TextDialog(TextDialogOnSelection);
        Repaint();
        return;
    }
    // Without a fit to offer there is nothing to ask.
    if (!view_.FitToScreen) return;
    if (ShowMessageDialog(LoadMessageText(MsgResizeDiagramToFit), mkWarningOKCancel, false) == AnswerOk && view_.FitToScreen)
        view_.FitToScreen();
    Repaint();
}

// Returns true when the key was used up. The hot area frames and Escape on a band are handled
// before the edit mode test, so they also work in run mode.
bool TDiagramEditing::KeyDown(DiagramKey key, TDiagramKeys keys) {
    if (keys.Ctrl && keys.Shift && !hotAreasShown_) {
        hotAreasShown_ = true;
        Repaint();
    }
    if (key == DiagramKey::Escape && BandShown()) {
        // The band selects nothing.
        gesture_ = DiagramGesture::None;
        Repaint();
        return true;
    }
    if (!EditMode()) return false;
    switch (key) {
        case DiagramKey::Left: MoveByKey(-1, 0); return true;
        case DiagramKey::Up: MoveByKey(0, -1); return true;
        case DiagramKey::Right: MoveByKey(1, 0); return true;
        case DiagramKey::Down: MoveByKey(0, 1); return true;
        case DiagramKey::Delete:
            // With nothing selected the key is left to the caller.
            if (NTextSelected() + NObjectsSelected() == 0) return false;
            if (view_.Cut) view_.Cut();
            else DeleteSelection();
            Repaint();
            return true;
        case DiagramKey::Escape:
            if (gesture_ == DiagramGesture::WaitingForObject) {
                gesture_ = DiagramGesture::None;
                cursor_ = DiagramCursor::Arrow;
                return true;
            }
            return false;
        default: return false;
    }
}

// The frames go as soon as either Ctrl or Shift is released.
void TDiagramEditing::KeyUp(TDiagramKeys keys) {
    if (hotAreasShown_ && !(keys.Ctrl && keys.Shift)) {
        hotAreasShown_ = false;
        Repaint();
    }
}

// Moves the selection by one unit per key. Unlike a mouse drag it tests neither Fixed nor Movable
// and does not stop at 0.
void TDiagramEditing::MoveByKey(int32_t dx, int32_t dy) {
    bool moved = false;
    for (TDiagramTextItem& t : d_.TextItems)
        if (Mine(t) && t.Selected) {
            OffsetItem(t, dx, dy);
            moved = true;
        }
    for (TDrawObject& o : d_.Objects)
        if (Mine(o) && o.Selected) {
            OffsetSmallRect(o.Bounds, dx, dy);
            SetObjectHandles(o);
            moved = true;
        }
    if (!moved) return;
    Changed();
    Repaint();
}

// The selection is cleared even when the dialog is cancelled. The count passed to it includes
// fixed objects, which AlignSelection then leaves out.
void TDiagramEditing::Align() {
    const int32_t n = NTextSelected() + NObjectsSelected();
    if (n <= 1) return;
    int32_t horizontal = 0, vertical = 0;
    if (view_.AlignDialog && view_.AlignDialog(n, horizontal, vertical)) AlignSelection(horizontal, vertical);
    UnselectAll();
    Repaint();
}

void TDiagramEditing::AlignSelection(int32_t horizontal, int32_t vertical) {
    // The reference: the element selected first; when its kind has no selected element
    // left, the first selected element of the other kind.
    TAlignReference ref = reference_;
    auto firstText = [this]() -> int32_t {
        for (std::size_t i = 0; i < d_.TextItems.size(); ++i)
            if (Mine(d_.TextItems[i]) && d_.TextItems[i].Selected) return static_cast<int32_t>(i);
        return -1;
    };
    auto firstObject = [this]() -> int32_t {
        for (std::size_t i = 0; i < d_.Objects.size(); ++i)
            if (Mine(d_.Objects[i]) && d_.Objects[i].Selected && !d_.Objects[i].Fixed) return static_cast<int32_t>(i);
        return -1;
    };
    auto selectedObject = [this](int32_t i) {
        return i >= 0 && i < static_cast<int32_t>(d_.Objects.size()) && Mine(d_.Objects[static_cast<std::size_t>(i)]) &&
               d_.Objects[static_cast<std::size_t>(i)].Selected && !d_.Objects[static_cast<std::size_t>(i)].Fixed;
    };
    if (ref.Kind == AlignRefKind::Object && !selectedObject(ref.Index)) ref = {firstText(), AlignRefKind::Text};
    else if (ref.Kind == AlignRefKind::Text && NTextSelected() == 0) ref = {firstObject(), AlignRefKind::Object};
    // Reached with -1 when the first replacement found nothing either. If the reference object was
    // unselected and no text is selected, ref is {-1, Text}, and the first selected object that is
    // not fixed takes over.
    if (ref.Kind == AlignRefKind::None || ref.Index < 0) {
        ref = firstText() >= 0 ? TAlignReference{firstText(), AlignRefKind::Text} : TAlignReference{firstObject(), AlignRefKind::Object};
        if (ref.Index < 0) return;
    }

    struct Member {
        bool Text;
        std::size_t Index;
    };
    std::vector<Member> members;
    std::vector<TAlignItem> items;
    // A position in items, not in the model. With two texts selected and the first selected object
    // as reference, refPos is 2.
    std::size_t refPos = 0;
    for (std::size_t i = 0; i < d_.TextItems.size(); ++i) {
        const TDiagramTextItem& t = d_.TextItems[i];
        if (!Mine(t) || !t.Selected) continue;
        if (ref.Kind == AlignRefKind::Text && static_cast<int32_t>(i) == ref.Index) refPos = items.size();
        members.push_back({true, i});
        items.push_back({ItemBox(t), true, true});
    }
    for (std::size_t i = 0; i < d_.Objects.size(); ++i) {
        const TDrawObject& o = d_.Objects[i];
        if (!Mine(o) || !o.Selected || o.Fixed) continue;
        if (ref.Kind == AlignRefKind::Object && static_cast<int32_t>(i) == ref.Index) refPos = items.size();
        members.push_back({false, i});
        items.push_back({SmallRectToRect(NormalizedBounds(o.Bounds)), false, true});
    }
    // Fixed objects were left out, so fewer than two may remain although Align counted more.
    if (items.size() < 2) return;
    std::vector<TIntRect> before;
    // AlignItems changes the boxes in place, so the old ones are kept to work out how far each
    // element moved.
    for (const TAlignItem& it : items) before.push_back(it.Box);
    AlignItems(items, refPos, horizontal, vertical);
    // Each element moves by what its box moved; a line keeps its drawing direction.
    for (std::size_t k = 0; k < members.size(); ++k) {
        const int32_t dx = items[k].Box.Left - before[k].Left, dy = items[k].Box.Top - before[k].Top;
        if (members[k].Text) {
            OffsetItem(d_.TextItems[members[k].Index], dx, dy);
        } else {
            TDrawObject& o = d_.Objects[members[k].Index];
            OffsetSmallRect(o.Bounds, dx, dy);
            SetObjectHandles(o);
        }
    }
    Changed();
}

}  // namespace qel::diagram
