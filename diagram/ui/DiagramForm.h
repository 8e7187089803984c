// The main diagram window in run mode: the picture with its items, an in-place editor
// for the input being typed, drop-down lists for string inputs and the Calculate
// button. What it shows and how inputs commit live in the display-free model and run
// mode; this window only shows them and passes on the user's presses and keys.
#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>
#include "diagram/model/DiagramModel.h"
#include "diagram/view/DiagramRunMode.h"
#include "windows/ui/ChildSubWindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace qel {

class DiagramEditHost;
class DiagramButtonWidgets;
class DiagramNavigation;
class DiagramScrollArea;

class DiagramCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DiagramCanvas(QWidget* parent = nullptr, int32_t window = 0);
    int32_t WindowNumber() const { return window_; }

    // Commits the value being typed; false when it was refused (the editor stays on it).
    bool CommitEditor();
    // The window shows the model again: editor, drop-downs and buttons in their places.
    void Sync();
    // Opens the editor on item i (an input without a drop-down).
    void OpenEditor(int32_t item);
    QLineEdit* Editor() const { return editor_; }
    QPushButton* CalculateButton() const { return calculate_; }
    const std::vector<QComboBox*>& DropDowns() const { return boxes_; }
    diagram::TDiagramRunMode& RunMode() { return run_; }
    // Where item i stands in the window (its bounds, measured at the last paint).
    QRect ItemRect(int32_t item) const;
    // Edit mode: the tool bar, selection, drags and the item dialogs.
    DiagramEditHost* EditHost() const { return edit_; }
    // The window's client area (the scrolled view's size), and the part of the diagram
    // in view, in diagram coordinates.
    QSize ClientSize() const;
    QRect ViewRect() const;
    // Told the window's content extent (buttons included) when a paint changed it.
    void SetContentListener(std::function<void(const TIntRect&)> listener) { contentListener_ = std::move(listener); }
    const TIntRect& Content() const { return content_; }
    DiagramButtonWidgets* ButtonWidgets() const { return buttons_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tab: from the editor to the next input, from the last one to the Calculate button.
    void TabFrom(int32_t item);
    void Chosen(int32_t item, int32_t entry);

    diagram::TDiagramRunMode run_;
    QLineEdit* editor_;
    QPushButton* calculate_;
    std::vector<QComboBox*> boxes_;
    std::vector<int32_t> boxItems_;
    // False when an entry of boxItems_ no longer names a drop-down input of this window.
    bool BoxesCurrent() const;
    bool syncing_ = false;
    DiagramEditHost* edit_ = nullptr;
    int32_t window_ = 0;
    DiagramButtonWidgets* buttons_ = nullptr;
    std::function<void(const TIntRect&)> contentListener_;
    TIntRect content_{};
    // A distributable model may ask for the content fitted to the window once.
    bool fitPending_ = true;
};

class DiagramForm : public ChildSubWindow {
    Q_OBJECT
public:
    // window: 0 the main diagram window, n the child window of the n-th hot area.
    explicit DiagramForm(QWidget* parent = nullptr, int32_t window = 0);
    ~DiagramForm() override;
    DiagramCanvas* Canvas() const { return canvas_; }
    DiagramScrollArea* ScrollArea() const { return scroll_; }
    // A child window's buttons back to the main window and up one level (none on the
    // main window).
    DiagramNavigation* Navigation() const { return navigation_; }
    std::string CommandCaption(WindowCommand command) const override;
    bool CanSelectAll() const override;
    void SelectAll() override;
    // Shows or hides the tool bar: edit mode on or off.
    void ToggleToolBar();
    bool ToolBarShown() const;
    // Copy: the selected items for pasting, else the window as a picture (with Ctrl
    // held, without its texts); Cut: the selected items; Paste: the copied items, or
    // the clipboard's picture (Paste Diagram).
    bool CanCopy() const override { return true; }
    void Copy() override;
    bool CanCut() const override;
    void Cut() override;
    bool CanPaste() const override;
    void Paste() override;
    // Undo of a picture paste (the only diagram edit that keeps a copy).
    bool CanUndo() const override;
    void Undo() override;

protected:
    void OnActivated() override;

private:
    DiagramCanvas* canvas_;
    DiagramScrollArea* scroll_ = nullptr;
    DiagramNavigation* navigation_ = nullptr;
};

}  // namespace qel
