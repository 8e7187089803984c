#include "shell/ui/HelpKey.h"

#include <QShortcut>
#include <QWidget>
#include "shell/help/ProgramHelp.h"

namespace qel {

void AddHelpKey(QWidget* dialog, int32_t helpContext) {
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
    key->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(key, &QShortcut::activated, dialog, [helpContext] { ShowProgramHelp(helpContext); });
}

}  // namespace qel
