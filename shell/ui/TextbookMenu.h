// The main window's textbook menu: a menu at the end of the menu bar named by the
// textbook, one item per section; an item opens Select Problem, and OK opens the
// problem and adds "Help for " + its title to the Help menu.
#pragma once
#include <string>

namespace qel {

class MainFrame;

// Builds the menu whenever the textbook changes (at start-up, by Load Textbook).
void InstallTextbookMenu(MainFrame& frame);
// Builds it again from the textbook file now.
void RebuildTextbookMenu(MainFrame& frame);
// Runs the item of section (1 for the first, its caption given): the dialog, then
// the problem.
void TextbookItemCommand(MainFrame& frame, int section, const std::string& caption);

}  // namespace qel
