// The Formatted Equations window (kind 5): the compiled model in mathematical
// notation, drawn by the display-free FormattedView. Clicks select, drags move items,
// the right button jumps to an equation's text; Select All marks what is in view and
// Copy puts the selected items on the clipboard as a picture.
#pragma once
#include <QAbstractScrollArea>
#include <QRect>
#include "windows/formatted/FormattedView.h"
#include "windows/ui/ChildSubWindow.h"

namespace qel {

class FormattedCanvas;

class FormattedForm : public ChildSubWindow {
    Q_OBJECT
public:
    explicit FormattedForm(QWidget* parent = nullptr);

    FormattedCanvas* Canvas() const { return canvas_; }
    FormattedView& View() { return TheFormattedView(); }

    bool CanCopy() const override { return TheFormattedView().IsSelected(); }
    void Copy() override;
    bool CanSelectAll() const override { return true; }
    void SelectAll() override;
    bool KeepsStateOf(WindowCommand command) const override { return command == WindowCommand::Paste; }
    std::string CommandCaption(WindowCommand command) const override;

protected:
    void OnActivated() override;

private:
    FormattedCanvas* canvas_ = nullptr;
};

class FormattedCanvas : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit FormattedCanvas(FormattedForm* form);
    // The visible band in view coordinates.
    QRect Visible() const;
    void ResetScroll();
    // Tick of the last repaint a resize caused (the next waits 150 ms).
    uint32_t ResizeTick = 0;
    // The extent of the view drawn since the window was activated.
    int ContentHeight = 0;
    int ContentWidth = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPoint ToView(const QPoint& p) const;

    FormattedForm* form_;
    QRect dragRect_;
    bool resizePending_ = false;
};

}  // namespace qel
