/*
 * Stores help contexts as widget properties and finds them by walking up the parents.
 */
#include "platform/qt/HelpContext.h"

#include <QVariant>
#include <QWidget>

namespace qel::platform {

void SetHelpContext(QWidget* widget, int32_t helpContext) { widget->setProperty(HelpContextProperty, helpContext); }

int32_t HelpContextAt(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QVariant context = w->property(HelpContextProperty);
        // A context of 0 or less counts as none, so the search goes on outwards.
        if (context.isValid() && context.toInt() > 0) return context.toInt();
    }
    return 0;
}

}  // namespace qel::platform
