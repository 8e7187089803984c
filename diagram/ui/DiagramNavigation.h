// The navigation buttons of a child diagram window, at the bottom-right corner of its
// client area whatever part of the diagram is scrolled into view: back to the main
// diagram window, and, just left of it, up one level to the window its hot area lies
// on (shown only when that is another child window). Each closes this window.
#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>

class QAbstractScrollArea;
class QToolButton;

namespace qel {

class DiagramNavigation : public QObject {
    Q_OBJECT
public:
    // area: the child window's scrolled view; window: its number (1 and up).
    DiagramNavigation(QAbstractScrollArea* area, int32_t window);
    QToolButton* MainButton() const { return main_; }
    QToolButton* UpButton() const { return up_; }
    // The up button follows where the window's hot area lies now.
    void Sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    // The area's viewport, kept on its own: while the area is torn down it still reports
    // resizes, and the buttons may already be gone.
    QPointer<QWidget> viewport_;
    int32_t window_;
    QPointer<QToolButton> main_;
    QPointer<QToolButton> up_;
};

}  // namespace qel
