// The Help menu's commands apart from any widget: the one entry point through which
// Help Index, Using Help and F1 open the program's own help pages, the maker's web
// address, and the About box's text.
#pragma once
#include <string>
#include <vector>

namespace qel {

enum class ProgramHelpPage { Index, UsingHelp };

// Whether the program's help pages are installed (the menu items and the tool button
// stay disabled without them), and opening them at the page asked for.
bool ProgramHelpAvailable();
void OpenProgramHelp(ProgramHelpPage page);

// The web address the Help menu's web-site item opens; empty: the item is hidden.
std::string ProgramWebAddress();

// The About box's lines: the program's name with its version, then what it is.
std::vector<std::string> AboutBoxLines();

}  // namespace qel
