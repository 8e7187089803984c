// F1 in a dialog opens the program's help page of the help topic nearest to the
// focused control (a notebook page's, else the dialog's own); F1 on a highlighted
// menu item opens the item's topic.
#pragma once
#include "core/help/HelpTopics.h"

class QWidget;

namespace qel {

// Gives the dialog its help topic and makes sure F1 is watched.
void AddHelpKey(QWidget* dialog, HelpTopic topic);

// Watches F1 in every window of the program; the program's start-up calls it once.
void InstallHelpKeys();

}  // namespace qel
