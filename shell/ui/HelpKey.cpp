#include "shell/ui/HelpKey.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include "platform/qt/HelpContext.h"
#include "shell/help/ProgramHelp.h"

namespace qel {

namespace {

// Sees F1 before the focused control: controls never use the key, and windows
// without a help context let it pass to the menus' Help Index. A child window of the
// main window with a context of its own claims the key before that shortcut; a
// dialog, which keeps the menus from the key, opens its page or else the contents.
class HelpKeyFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !watched->isWidgetType()) return false;
        const auto* widget = static_cast<QWidget*>(watched);
        const int32_t context = platform::HelpContextAt(widget);
        const bool inDialog = qobject_cast<const QDialog*>(widget->window()) != nullptr;
        if (context <= 0 && !inDialog) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        ShowProgramHelp(context > 0 ? context : HelpIndexContext);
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

void AddHelpKey(QWidget* dialog, int32_t helpContext) {
    platform::SetHelpContext(dialog, helpContext);
    InstallHelpKeys();
}

}  // namespace qel
