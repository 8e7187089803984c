// Edit mode of the diagram window on screen: the movable tool bar with its buttons
// and hints, the canvas's mouse and key events passed to the display-free editor
// (TDiagramEditing), the dialogs it asks for, and the overlays it describes (bands,
// rubber shapes, handles, hot-area frames, the hint), painted over the canvas.
#pragma once
#include <QFrame>
#include <QWidget>
#include <cstdint>
#include "diagram/view/DiagramEditing.h"

class QToolButton;

namespace qel {

class DiagramCanvas;

// The diagram tool bar: a small panel the user drags about the window.
class DiagramToolBar : public QFrame {
    Q_OBJECT
public:
    explicit DiagramToolBar(QWidget* parent);
    QToolButton* Button(const char* name) const;

protected:
    // Presses on the panel itself drag it; they go to the canvas in its coordinates.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class DiagramEditHost : public QWidget {
    Q_OBJECT
public:
    explicit DiagramEditHost(DiagramCanvas* canvas);
    diagram::TDiagramEditing& Editing() { return editing_; }
    DiagramToolBar* ToolBar() const { return bar_; }
    bool EditMode() const { return editing_.EditMode(); }
    // The tool bar shown or hidden (edit mode on or off).
    void ToggleToolBar();
    // The tool bar's place and the drop-downs' state follow the model.
    void Sync();
    // The Text tool: checks the equations quietly and opens the text dialog on a new item.
    void AddText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Forward(QEvent* event);
    void ShowCursor();
    DiagramCanvas* canvas_;
    diagram::TDiagramEditing editing_;
    DiagramToolBar* bar_;
};

}  // namespace qel
