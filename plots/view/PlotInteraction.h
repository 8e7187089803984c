// A plot window as a small drawing editor, apart from any widget: what a press, a
// move, a release, a double or right click and a key do to the window's texts,
// drawing objects and plot area; the modes that wait for the first press of a new
// text or object and the Ctrl coordinate readout. The widget forwards its mouse and
// key events here, paints the overlays this class describes and opens the dialogs
// it is asked for.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "plots/model/DrawObject.h"
#include "plots/model/PlotWindowModel.h"

namespace qel {

enum class PlotCursor { Arrow, Drag, SizeAll, SizeNWSE, SizeWE, SizeNS, IBeam, Cross, Hidden };

enum class PlotMode {
    Idle, DraggingPlot, ResizingPlot, DraggingTexts, DraggingObjects,
    WaitingForText, AddingText, WaitingForObject, DrawingObject, Readout
};

enum class PlotKey { Left, Up, Right, Down, Delete, Control, Other };

struct TPlotModifiers {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

// The font a text typed in place takes: the window's last text's, else the plot-font
// preference's.
struct TInPlaceFont {
    int16_t Font = 0, Size = 10, Style = 0, Color = 0;
};

// What the window asks of the widget that shows it.
struct TPlotInteractionView {
    std::function<void()> Repaint;
    std::function<void()> Beep;
    // Format Text Item for the text at index; -1 a new text.
    std::function<void(int32_t textIndex)> FormatText;
    // The line dialog (true) or the rectangle and ellipse dialog.
    std::function<void(bool line)> ObjectDialog;
    // The Alignment dialog for n selected items; false when cancelled.
    std::function<bool(int32_t selected, int32_t& horizontal, int32_t& vertical)> AlignDialog;
    std::function<void()> ToggleToolBar;
    // The readout's caption (empty where no value can be read), and the window's
    // own caption back when the readout ends.
    std::function<void(const std::string& caption)> ShowReadout;
    std::function<void()> RestoreCaption;
    // A Ctrl shortcut pressed during the readout goes on to the main window.
    std::function<void(PlotKey key, int32_t code, TPlotModifiers modifiers)> ForwardKey;
    // The in-place editor of a new text at (x, y) in that font.
    std::function<void(int32_t x, int32_t y, const TInPlaceFont& font)> ShowTextEditor;
    std::function<void()> HideTextEditor;
    // Lines that follow their tables take what the tables hold now.
    std::function<void()> CheckHotWire;
};

class TPlotInteraction {
public:
    explicit TPlotInteraction(int32_t window);
    void SetView(TPlotInteractionView view) { view_ = std::move(view); }

    // Mouse events in plot coordinates. A press during the readout ends it first.
    void Press(TPoint p, bool rightButton, TPlotModifiers keys);
    void Move(TPoint p, TPlotModifiers keys);
    void Release(TPoint p, TPlotModifiers keys);
    // A double click at the last press (the widget then delivers the press).
    void DoubleClick(TPlotModifiers keys = {});
    // True when the key was used.
    bool KeyDown(PlotKey key, int32_t code, TPlotModifiers keys);
    void KeyUp(PlotKey key, TPlotModifiers keys);
    // The window's keys went elsewhere (a shortcut ran a command, another window took
    // the focus): the readout ends, its crosshair goes and the caption comes back.
    void EndReadoutElsewhere();

    // Tool bar: a text typed in place, a new line, rectangle (1) or ellipse (2), Align.
    void BeginText();
    void BeginObject(uint8_t kind);
    void Align();
    // Ends the in-place text with what the editor holds (empty adds nothing). The
    // widget calls it before it forwards a press, when its editor takes Enter or Esc
    // and when the window is deactivated.
    void FinishAddText(const std::string& text);

    // The Edit menu on this window: Cut takes the selected texts, else the selected
    // objects, into the plot clipboard (so does Delete); Copy copies them, false when
    // nothing is selected (the whole plot is copied then); Paste adds the clipboard's
    // texts, else its objects. Cut and Paste leave nothing selected.
    void CutItems();
    bool CopyItems();
    void PasteItems();

    void UnselectAll();
    int32_t SelectedTexts() const;
    int32_t SelectedObjects() const;

    PlotMode Mode() const { return mode_; }
    PlotCursor Cursor() const { return cursor_; }
    bool AlignEnabled() const { return alignEnabled_; }
    // The plot-move or resize frame, while one runs.
    bool FrameShown() const { return mode_ == PlotMode::DraggingPlot || mode_ == PlotMode::ResizingPlot; }
    const TIntRect& DragFrame() const { return dragFrame_; }
    // The object being drawn, while its rubber band shows.
    bool RubberObjectShown() const { return mode_ == PlotMode::DrawingObject; }
    const TDrawObject& RubberObject() const { return newObject_; }
    // The crosshair point of the readout.
    bool CrosshairShown() const { return mode_ == PlotMode::Readout && crosshairValid_; }
    TPoint Crosshair() const { return crosshair_; }
    TPoint TextEditorAt() const { return editAt_; }
    int32_t TextUnderMouse() const { return textUnderMouse_; }
    int32_t ObjectUnderMouse() const { return objectUnderMouse_; }
    int32_t FirstSelectedText() const { return firstSelectedText_; }
    // Hit zones around the plot area.
    TIntRect ResizeHandle() const;
    TIntRect XAxisZone() const;
    TIntRect LeftAxisZone() const;
    TIntRect RightAxisZone() const;

private:
    TPlotWindow* W() const { return PlotWindow(window_); }
    int32_t InTextRect(TPoint p, bool shift);
    void SetFirstSelectedText();
    void Changed();
    void Repaint();
    void EndPressSteps();
    void EndReadout(bool forward, PlotKey key, int32_t code, TPlotModifiers keys);
    void DragSelected(TPoint p, TPlotModifiers keys);
    void MoveSelectedByKey(int32_t dx, int32_t dy);
    void DoAlign(int32_t horizontal, int32_t vertical);

    int32_t window_;
    TPlotInteractionView view_;
    PlotMode mode_ = PlotMode::Idle;
    PlotCursor cursor_ = PlotCursor::Arrow;
    TPoint pressPoint_, lastMouse_;
    int32_t textUnderMouse_ = -1;
    int32_t objectUnderMouse_ = -1;
    uint8_t hitPart_ = 0;
    TIntRect dragFrame_{}, resizeStartArea_{};
    bool inDoubleClick_ = false, rightClick_ = false;
    int32_t plotSelectionKind_ = 0;
    int32_t alignReferenceIndex_ = -1, alignReferenceKind_ = 0;
    int32_t firstSelectedText_ = -1;
    bool alignEnabled_ = false;
    // Drawing a new object.
    TDrawObject newObject_;
    bool objectStarted_ = false;
    TPoint objectStart_;
    // Typing a new text.
    TPoint editAt_;
    TInPlaceFont editFont_;
    // The readout.
    TPoint crosshair_;
    bool crosshairValid_ = false;
};

}  // namespace qel
