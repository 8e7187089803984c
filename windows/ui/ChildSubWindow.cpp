/*
 * Ties a toolkit-free child window to a Qt sub-window that outlives its closing and can swallow
 * mouse presses. SetContent puts an event filter on the content, and GuardPresses switches on the
 * checks that the filter makes. Until GuardPresses is called, presses go through as usual.
 */
#include "windows/ui/ChildSubWindow.h"

#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QMouseEvent>
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/Platform.h"
#include "platform/qt/TextCodec.h"
#include "windows/WindowHelpTopics.h"

namespace qel {

ChildSubWindow::ChildSubWindow(int32_t kind, const std::string& caption, QWidget* parent)
    : QMdiSubWindow(parent), ChildWindow(kind, caption) {
    setWindowTitle(platform::FromWindows1252(caption));
    // The object must survive a close, since closeEvent only hides it and it can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (const HelpTopic topic = HelpTopicOfWindowKind(kind); topic != HelpTopic::None) SetHelpTopic(this, topic);
}

void ChildSubWindow::GuardPresses(bool onlyWhenActive) {
    guardPresses_ = true;
    onlyWhenActive_ = onlyWhenActive;
}

void ChildSubWindow::SetContent(QWidget* content) {
    setWidget(content);
    content->installEventFilter(this);
    // A scrolled content takes its presses in its viewport.
    if (auto* scrolled = qobject_cast<QAbstractScrollArea*>(content)) scrolled->viewport()->installEventFilter(this);
}

void ChildSubWindow::closeEvent(QCloseEvent* event) {
    // The window lives on with its contents; closing only hides it.
    event->ignore();
    Hide();
}

bool ChildSubWindow::eventFilter(QObject* watched, QEvent* event) {
    if (guardPresses_ && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        // Returning true ends the event here, so the content never sees the press.
        if (onlyWhenActive_ && ActiveChild() != this) return true;
        if (IgnoresPress(platform::Ticks().TickCount())) return true;
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

}  // namespace qel
