// The program's own help: HTML pages installed in the help folder beside the
// program, shown in the program's help window. Each help context id of a window, a
// dialog or a menu item leads to its page through one table; an id without a page
// opens the index.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace qel {

// The contexts of the Help menu's own items.
inline constexpr int32_t HelpIndexContext = 0;
inline constexpr int32_t UsingHelpContext = -1;

// The page (a file name inside the help folder) of a context id.
std::string HelpPageForContext(int32_t contextId);
// The full path of that page in the program's help folder.
std::string HelpPagePath(int32_t contextId);
// Opens the page of a context id (Help Index: HelpIndexContext, Using Help:
// UsingHelpContext) in the help window. A missing page (message 374) is reported;
// without a help window (no desktop) the page goes to the system's program for it,
// and one that no program opens is reported (message 1111). True when it was shown.
bool ShowProgramHelp(int32_t contextId);
// Opens a page of the help folder by its file name, with an optional #anchor
// ("fluids.html#enthalpy"), as ShowProgramHelp does.
bool ShowProgramHelpPage(const std::string& page);

// The help window: shows the page at a full path. The desktop's start-up installs it.
extern std::function<void(const std::string& path)> ShowHelpPage;

}  // namespace qel
