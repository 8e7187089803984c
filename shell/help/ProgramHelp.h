// The program's own help: HTML pages installed in the help folder beside the
// program, shown in the program's help window. A window, dialog or menu item names
// its help topic (core/help/HelpTopics.h), and the topic its page.
#pragma once
#include <functional>
#include <string>
#include "core/help/HelpTopics.h"

namespace qel {

// The full path in the program's help folder of a page ("#section" may follow).
std::string HelpPagePath(const std::string& page);
// Opens a page of the help folder ("solve.html#tolerances") in the help window. A
// missing page (message 374) is reported; without a help window (no desktop) the
// page goes to the system's program for it, and one that no program opens is
// reported (message 1111). True when it was shown.
bool ShowProgramHelpPage(const std::string& page);
// Opens the page of a topic; None opens the contents.
bool ShowProgramHelp(HelpTopic topic);

// The help window: shows the page at a full path ("#section" may follow). The
// desktop's start-up installs it.
extern std::function<void(const std::string& path)> ShowHelpPage;

}  // namespace qel
