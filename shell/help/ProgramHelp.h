// The program's own help: HTML pages installed in the help folder beside the
// program, opened in the desktop's browser. Each help context id of a window, a
// dialog or a menu item leads to its page through one table; an id without a page
// opens the index.
#pragma once
#include <cstdint>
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
// UsingHelpContext). A missing page (message 374) or one that no program opens
// (message 1111) is reported; true when the page was handed on.
bool ShowProgramHelp(int32_t contextId);

}  // namespace qel
