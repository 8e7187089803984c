// One diagram window as a small drawing editor, without a display: what a press, a
// move, a release, a double click and a key do to the window's text items, drawing
// objects, hot areas and picture in edit mode (its tool bar shown), and the little a
// press does in run mode. The widget forwards its mouse and key events here, paints
// the overlays this class describes and opens the dialogs it is asked for.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include "diagram/model/DiagramModel.h"

namespace qel::diagram {

enum class DiagramCursor { Arrow, Drag, MultiDrag, SizeAll, SizeWE, SizeNS, Hand, Cross };

enum class DiagramGesture {
    None, ToolBarDrag, HotAreaBand, ObjectDrag, TextDrag, PictureDrag, SelectionBand, WaitingForObject, DrawingObject
};

enum class DiagramKey { Left, Up, Right, Down, Delete, Escape, Other };

struct TDiagramKeys {
    bool Shift = false;
    bool Ctrl = false;
};

// A text drag starts only when the button has been held this long.
inline constexpr uint32_t TextDragDelayMs = 150;
// A hot-area band of less area than this is dropped without a word.
inline constexpr int32_t SmallestHotAreaBand = 50;
// The text dialog opened on the whole selection instead of one item.
inline constexpr int32_t TextDialogOnSelection = -1;

// The first element selected since the selection was last cleared.
enum class AlignRefKind : uint8_t { None = 0, Text = 1, Object = 2 };
struct TAlignReference {
    int32_t Index = -1;
    AlignRefKind Kind = AlignRefKind::None;
};

// What the window asks of the widget that shows it; each may be left empty.
struct TDiagramEditView {
    std::function<void()> Repaint;
    // Commits the value typed in the window's in-place editor; false when refused.
    std::function<bool()> CommitInputs;
    // Run mode: a press on an input opens it for typing.
    std::function<void(int32_t item)> OpenInput;
    // A press in a hot area shows that area's window (its number).
    std::function<void(int32_t window)> ShowChildWindow;
    // A line of text asked of the user; nothing when cancelled.
    std::function<std::optional<std::string>(const std::string& caption, const std::string& prompt)> AskText;
    // The text item dialog on an item, or on the selection (TextDialogOnSelection).
    std::function<void(int32_t item)> TextDialog;
    // The line dialog (true) or the rectangle and ellipse dialog, in diagram mode.
    std::function<void(bool line)> ObjectDialog;
    // The hot-area dialog on hot area n (1-based).
    std::function<void(int32_t hotArea)> ModifyHotAreaDlg;
    // The Alignment dialog for n selected elements; false when cancelled.
    std::function<bool(int32_t selected, int32_t& horizontal, int32_t& vertical)> AlignDialog;
    std::function<void()> FitToScreen;
    // Delete with a selection: the selection goes to the clipboard and leaves.
    std::function<void()> Cut;
};

class TDiagramEditing {
public:
    TDiagramEditing(TDiagramModel& diagram, int32_t window) : d_(diagram), window_(window) {}
    void SetView(TDiagramEditView view) { view_ = std::move(view); }
    int32_t Window() const { return window_; }

    // The client area in diagram units (where the picture is placed, where the tool bar
    // is kept) and the tool bar's size.
    void SetClientSize(int32_t width, int32_t height) { clientW_ = width; clientH_ = height; }
    void SetToolBarSize(int32_t width, int32_t height) { barW_ = width; barH_ = height; }
    // The scroll positions: the client area's corner in diagram coordinates.
    void SetViewOrigin(int32_t x, int32_t y) { viewX_ = x; viewY_ = y; }

    // Edit mode while the window's tool bar is shown.
    bool EditMode() const;
    // Shows a hidden tool bar (kept inside the client area) or hides a shown one; the
    // selection is cleared.
    void ToggleToolBar();

    // Mouse events in diagram coordinates; tick is the time in milliseconds.
    void Press(TPoint p, bool rightButton, TDiagramKeys keys, uint32_t tick);
    void Move(TPoint p, TDiagramKeys keys, uint32_t tick);
    void Release(TPoint p, TDiagramKeys keys);
    // A double click at the last press (the widget then delivers the press, which is
    // ignored when the double click opened something).
    void DoubleClick(TDiagramKeys keys);
    // keys: the modifiers held with (or after) the key. True when the key was used.
    bool KeyDown(DiagramKey key, TDiagramKeys keys);
    void KeyUp(TDiagramKeys keys);

    // The drawing tools: the next press and drag draw a line, rectangle (1) or ellipse (2).
    void BeginObject(uint8_t kind);
    // The Align command.
    void Align();
    // Aligns the selection by the two choices of the Alignment dialog.
    void AlignSelection(int32_t horizontal, int32_t vertical);

    void UnselectAll();
    void SelectAll();
    int32_t NTextSelected() const;
    int32_t NObjectsSelected() const;
    // Removes the selected texts and objects of the window (Delete without a clipboard).
    void DeleteSelection();

    // Where a text item stands (an unmeasured side is taken 60 wide, 16 high).
    static TIntRect ItemBox(const TDiagramTextItem& item);
    // Where the window's picture stands, with the client size set; empty without one.
    TIntRect PictureBox() const;
    // Hit tests: the last enabled hot area of this window containing p (disabled ones
    // too with allowDisabled), 1-based, or -1; the topmost text item, or -1.
    int32_t InHotArea(TPoint p, bool allowDisabled = false) const;
    int32_t TextAt(TPoint p) const;

    DiagramGesture Gesture() const { return gesture_; }
    DiagramCursor Cursor() const { return cursor_; }
    bool AlignEnabled() const { return alignEnabled_; }
    bool HotAreasShown() const { return hotAreasShown_; }
    // The band of a selection or a new hot area, from the press to the mouse.
    bool BandShown() const { return gesture_ == DiagramGesture::SelectionBand || gesture_ == DiagramGesture::HotAreaBand; }
    TIntRect Band() const { return band_; }
    bool RubberObjectShown() const { return gesture_ == DiagramGesture::DrawingObject; }
    const TDrawObject& RubberObject() const { return newObject_; }
    // While the picture is dragged: its frame moved by this much.
    bool PictureFrameShown() const { return gesture_ == DiagramGesture::PictureDrag && pictureMoved_; }
    TPoint PictureShift() const { return {last_.X - press_.X, last_.Y - press_.Y}; }
    // The hint of the element under the mouse in edit mode: a variable's or hot area's
    // name, shown at HintAt; empty for none, and out of edit mode (a diagram whose
    // document went shows none of its names).
    std::string Hint() const { return EditMode() ? hint_ : std::string(); }
    TPoint HintAt() const { return hintAt_; }
    int32_t CurrentItem() const { return currentItem_; }
    int32_t FirstSelectedText() const { return firstSelectedText_; }
    // Where the last press in edit mode fell on empty ground, once: the place of the
    // next text item added. Nothing when the last press hit an element.
    std::optional<TPoint> TakeTextPlace() { return std::exchange(textPlace_, std::nullopt); }
    const TAlignReference& Reference() const { return reference_; }

private:
    bool Mine(const TDrawObject& o) const { return o.DiagramWindow == window_; }
    bool Mine(const TDiagramTextItem& t) const { return t.WindowNumber == window_; }
    void Repaint();
    void Changed();
    void SetFirstSelectedText();
    // The hit test of the window's objects; the hit object becomes current.
    int32_t HitObject(TPoint p, TDiagramKeys keys, uint8_t& part, bool& beside);
    void MoveSelected(TPoint p, TDiagramKeys keys);
    void MoveByKey(int32_t dx, int32_t dy);
    void EndHotAreaBand();
    void EndPictureDrag(TPoint p, TDiagramKeys keys);
    void EndSelectionBand();
    void EndObjectDrawing(TPoint p, TDiagramKeys keys);
    void Hover(TPoint p);
    void UpdateAlignEnabled();

    TDiagramModel& d_;
    int32_t window_;
    TDiagramEditView view_;
    int32_t clientW_ = 800, clientH_ = 600, barW_ = 0, barH_ = 0;
    int32_t viewX_ = 0, viewY_ = 0;
    DiagramGesture gesture_ = DiagramGesture::None;
    DiagramCursor cursor_ = DiagramCursor::Arrow;
    TPoint press_, last_;
    uint32_t pressTick_ = 0;
    bool doubleClickHandled_ = false, rightPress_ = false, pictureMoved_ = false;
    bool alignEnabled_ = false, hotAreasShown_ = false;
    TIntRect band_{};
    int32_t currentItem_ = -1, currentObject_ = -1, firstSelectedText_ = -1;
    uint8_t hitPart_ = 0;
    TAlignReference reference_;
    TDrawObject newObject_;
    std::string hint_;
    TPoint hintAt_;
    std::optional<TPoint> textPlace_;
};

// The template of a new line (kind 0), rectangle (1) or ellipse (2) on a window: a
// copy of the last line anywhere, or of the last shape of the kind on the window;
// else a thin black outline (a line with one head of size 3) with a white fill colour.
TDrawObject NewDiagramObjectTemplate(const TDiagramModel& diagram, uint8_t kind, int32_t window);

// Shows or hides the tool bars of the main window and of the windows of its hot areas
// (never shown in a distributable program); their selections are cleared by the caller.
void SetDiagramToolBars(TDiagramModel& diagram, bool show, bool distributable);

}  // namespace qel::diagram
