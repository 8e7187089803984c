// A plot window on screen (kinds 9 to 18): it shows its model window of the same
// number, follows it when it is shown, hidden, emptied or captioned, and paints its
// lines, axes, objects and texts through the renderer. Its mouse and key events go
// to the window's editor (TPlotInteraction); the canvas paints the editor's rubber
// bands and crosshair over the plot and opens the dialogs it asks for. All data
// stay in the model.
#pragma once
#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include "plots/model/PlotAreaMapping.h"
#include "plots/view/PlotInteraction.h"
#include "windows/ui/ChildSubWindow.h"

class QFrame;
class QLineEdit;
class QScrollArea;
class QToolButton;

namespace qel {

class TPlotWindow;
class PlotReturnButton;

// The painted plot: the model's window drawn on white or on the dialog face.
class PlotCanvas : public QWidget {
    Q_OBJECT
public:
    PlotCanvas(int32_t number, TPlotInteraction& editor, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FollowCursor();
    int32_t number_;
    TPlotInteraction& editor_;
};

class PlotForm : public ChildSubWindow {
    Q_OBJECT
public:
    explicit PlotForm(int32_t number, QWidget* parent = nullptr);
    ~PlotForm() override;
    int32_t Number() const { return number_; }
    PlotCanvas* Canvas() const { return canvas_; }
    TPlotInteraction& Editor() { return *editor_; }
    // The in-place editor of a new text and the tool bar, for tests and pictures.
    QLineEdit* TextEditor() const { return textEdit_; }
    QFrame* ToolBar() const { return toolBar_; }
    // The model window, nullptr before the models are made.
    TPlotWindow* Model() const;
    // Takes the model's caption and visibility and repaints.
    void FollowModel();
    // The drawing tool bar: hidden when shown; else shown inside the visible part of
    // the window (Show Tool Bar, a double click beside the plot).
    bool ToolBarShown() const;
    void ToggleToolBar();
    // A diagram's plot button showed this plot: the return button, shown in the
    // client area's corner, hides this window and calls back (shows that diagram).
    void ShowReturnButton(std::function<void()> back);
    QToolButton* ReturnButton() const;

    // A plot window always has its picture to copy; Cut takes the selected texts or
    // objects into the plot clipboard and Paste adds what that holds.
    bool CanCopy() const override { return true; }
    bool CanCut() const override;
    void Cut() override;
    bool CanPaste() const override;
    void Paste() override;
    std::string CommandCaption(WindowCommand command) const override;
    // Copy takes the selected texts or objects; with nothing selected it puts the
    // whole plot on the system clipboard.
    void Copy() override;

protected:
    void OnActivated() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Maximised, the window's plot grows to fill it; restored, it gets its size back.
    void resizeEvent(QResizeEvent* event) override;

private:
    void MakeToolBar();
    void PlaceToolBar();
    void SetToolBarShown(bool shown);
    // A press on the bar's grip or frame and the moves after it drag the bar.
    void DragToolBar(QEvent* event);
    void ConnectEditor();
    void FinishTyping();

    int32_t number_;
    std::unique_ptr<TPlotInteraction> editor_;
    PlotCanvas* canvas_;
    QScrollArea* scroll_;
    QLineEdit* textEdit_ = nullptr;
    QFrame* toolBar_ = nullptr;
    QFrame* toolGrip_ = nullptr;
    bool draggingToolBar_ = false;
    QPoint toolBarGrab_;
    QToolButton* alignButton_ = nullptr;
    bool sized_ = false;
    // The canvas size the drawing needed when the model last changed: a drawing that
    // grows beyond the window (a legend put beside the plot) widens the window.
    QSize needed_;
    PlotReturnButton* returnButton_ = nullptr;
    // The plot as it was before the window was maximised, while it is.
    std::optional<TPlotBeforeMaximise> beforeMaximise_;
};

// Lets the model's windows tell their plot windows on screen of every change.
void InstallPlotWindowViews();

}  // namespace qel
