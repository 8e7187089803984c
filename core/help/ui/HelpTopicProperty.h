// A window, control or menu item names the help topic F1 opens by a property of its
// own that holds the topic's name; the program's F1 handler looks for it from the
// control that has the focus outwards. Any window can take part without knowing the
// help system.
#pragma once
#include "core/help/HelpTopics.h"
#include "platform/qt/QtPlatform.h"

class QObject;
class QWidget;

namespace qel {

using platform::HelpTopicProperty;

void SetHelpTopic(QObject* widgetOrItem, HelpTopic topic);

// The topic a widget or menu item names itself (None when it names none).
HelpTopic HelpTopicOf(const QObject* widgetOrItem);
// The topic of the nearest widget from `widget` outwards within its window that
// names one; None when none does.
HelpTopic HelpTopicAt(const QWidget* widget);

}  // namespace qel
