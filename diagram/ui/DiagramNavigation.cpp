/*
 * Keeps two buttons over the bottom-right corner of a child diagram window, leading to the main
 * window and up a level. They are children of the scroll area and not of its viewport, so
 * scrolling leaves them in place. Sync decides whether the up button shows, and Place runs after
 * it and whenever the viewport moves or changes size.
 */
#include "diagram/ui/DiagramNavigation.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QStyle>
#include <QToolButton>
#include "diagram/model/DiagramModel.h"
#include "diagram/view/DiagramButtons.h"
#include "platform/qt/IconButton.h"

namespace qel {

namespace {

// The keys stay with the diagram's inputs.
QToolButton* NavigationButton(const char* name, const QString& hint, QStyle::StandardPixmap icon, QWidget* parent) {
    QToolButton* button = platform::IconButton(name, hint, icon, parent);
    button->setAccessibleName(hint);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

DiagramNavigation::DiagramNavigation(QAbstractScrollArea* area, int32_t window)
    : QObject(area),
      viewport_(area->viewport()),
      window_(window),
      main_(NavigationButton("GotoDBtn", QStringLiteral("Main Diagram Window"), QStyle::SP_DirHomeIcon, area)),
      up_(NavigationButton("UpaLevelBtn", QStringLiteral("Up One Level"), QStyle::SP_ArrowUp, area)) {
    connect(main_, &QToolButton::clicked, this, [this] { diagram::GoToMainWindow(window_); });
    connect(up_, &QToolButton::clicked, this, [this] { diagram::GoUpOneLevel(diagram::Diagram(), window_); });
    // Installed once both buttons exist, since the filter places them.
    viewport_->installEventFilter(this);
    Sync();
}

void DiagramNavigation::Sync() {
    const diagram::TDiagramWindow* w = diagram::Diagram().Window(window_);
    // Parent 0 is the main window, which the other button already reaches.
    up_->setVisible(w && w->ParentWindowNumber != 0);
    main_->show();
    Place();
}

void DiagramNavigation::Place() {
    // Over the client area's bottom-right corner, above the scrolled content.
    if (!viewport_ || !main_ || !up_) return;
    // right() is the last pixel inside: for a viewport 300 wide at 0 it is 299, so a button 24
    // wide starts at 276 and the up button at 252.
    const QRect client = viewport_->geometry();
    const QSize size = main_->sizeHint();
    main_->setGeometry(client.right() + 1 - size.width(), client.bottom() + 1 - size.height(), size.width(), size.height());
    up_->setGeometry(main_->x() - size.width(), main_->y(), size.width(), size.height());
    main_->raise();
    up_->raise();
}

bool DiagramNavigation::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) Place();
    return QObject::eventFilter(watched, event);
}

}  // namespace qel
