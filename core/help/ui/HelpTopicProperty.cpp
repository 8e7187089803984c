/*
 * Stores a help topic on a Qt object as its name in a dynamic property, and reads it back by
 * searching from a widget through its parents.
 */
#include "core/help/ui/HelpTopicProperty.h"

#include <QObject>
#include <QVariant>
#include <QWidget>

namespace qel {

void SetHelpTopic(QObject* widgetOrItem, HelpTopic topic) {
    widgetOrItem->setProperty(HelpTopicProperty, QString::fromLatin1(HelpTopicName(topic)));
}

HelpTopic HelpTopicOf(const QObject* widgetOrItem) {
    const QVariant name = widgetOrItem->property(HelpTopicProperty);
    return name.isValid() ? HelpTopicNamed(name.toString().toStdString()) : HelpTopic::None;
}

HelpTopic HelpTopicAt(const QWidget* widget) {
    // A window is still examined itself, but the walk ends there, so a dialog never takes its
    // parent window's topic.
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (const HelpTopic topic = HelpTopicOf(w); topic != HelpTopic::None) return topic;
    return HelpTopic::None;
}

}  // namespace qel
