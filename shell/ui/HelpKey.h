// F1 in a dialog opens the program's help page of the help topic nearest to the
// focused control (a notebook page's, else the dialog's own); F1 on a highlighted
// menu item opens the item's topic.
#pragma once

namespace qel {

// Watches F1 in every window of the program; the program's start-up calls it once.
void InstallHelpKeys();

}  // namespace qel
