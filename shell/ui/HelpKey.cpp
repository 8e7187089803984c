#include "shell/ui/HelpKey.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include "shell/help/ProgramHelp.h"

namespace qel {

namespace {

// Sees the key when no control of the dialog took it: controls leave F1 to their
// window.
class HelpKeyFilter : public QObject {
public:
    HelpKeyFilter(int32_t helpContext, QObject* parent) : QObject(parent), helpContext_(helpContext) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
                ShowProgramHelp(helpContext_);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int32_t helpContext_;
};

}  // namespace

void AddHelpKey(QWidget* dialog, int32_t helpContext) { dialog->installEventFilter(new HelpKeyFilter(helpContext, dialog)); }

}  // namespace qel
