#include "shell/ui/HelpKey.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/QtPlatform.h"
#include "shell/help/ProgramHelp.h"

namespace qel {

namespace {

// The topic of the item highlighted in an open menu, else the menu's own.
HelpTopic MenuTopic(const QMenu& menu) {
    const HelpTopic item = menu.activeAction() ? HelpTopicOf(menu.activeAction()) : HelpTopic::None;
    return item != HelpTopic::None ? item : HelpTopicOf(&menu);
}

// A question box or a box that asks for a text has no page of its own: it is about
// the window that asked it, whose control with the focus (or the box's owner itself
// when that lies inside a window) names the topic.
HelpTopic AskingWindowTopic(const QWidget* box) {
    if (!box->property(platform::MessageBoxProperty).toBool() && !qobject_cast<const QInputDialog*>(box))
        return HelpTopic::None;
    const QWidget* owner = box->parentWidget();
    if (owner && owner->isWindow() && owner->focusWidget()) owner = owner->focusWidget();
    return owner ? HelpTopicAt(owner) : HelpTopic::None;
}

// Sees F1 before the focused control: controls never use the key, and windows
// without a help topic let it pass to the menus' Help Index. A child window of the
// main window with a topic of its own claims the key before that shortcut; a dialog,
// which keeps the menus from the key, opens its page (a question box that of the
// window that asked it) or else the contents. In an
// open menu the key closes the menus and opens the highlighted item's page.
class HelpKeyFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !watched->isWidgetType()) return false;
        const auto* widget = static_cast<QWidget*>(watched);
        // A message of a model that does not solve opens its own row of the page
        // that says what to try.
        const std::string messagePage =
            HelpPageOfMessage(widget->window()->property(platform::MessageIdProperty).toInt());
        if (!messagePage.empty()) {
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            ShowProgramHelpPage(messagePage);
            return true;
        }
        const auto* menu = qobject_cast<const QMenu*>(widget);
        HelpTopic topic = menu ? MenuTopic(*menu) : HelpTopicAt(widget);
        if (topic == HelpTopic::None && !menu) topic = AskingWindowTopic(widget->window());
        const bool inDialog = qobject_cast<const QDialog*>(widget->window()) != nullptr;
        if (topic == HelpTopic::None && !inDialog && !menu) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (menu) {
            while (QWidget* open = QApplication::activePopupWidget()) open->close();
        }
        ShowProgramHelp(topic);
        return true;
    }
};

}  // namespace

void InstallHelpKeys() {
    static QPointer<HelpKeyFilter> filter;
    if (filter || !qApp) return;
    filter = new HelpKeyFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace qel
