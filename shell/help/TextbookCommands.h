// The textbook of the main window (found at start-up or chosen with Load Textbook)
// and the opening of one of its problems, with the help item it leaves.
#pragma once
#include <functional>
#include <string>

namespace qel {

class FileCommandWindows;
class ProblemIndex;

struct TextbookState {
    std::string TextbookFile;
    // The help of the problem opened last: its file and the item's title.
    std::string TextbookHelpFile;
    std::string TextbookHelpTitle;
};
extern TextbookState Textbook;

// Told when TextbookFile changes, so that the menus are built again (the desktop's).
extern std::function<void()> TextbookMenuChanged;

// The start-up scan found a textbook, or the user chose one.
void SetTextbookFile(const std::string& path);

// Load Textbook: the file dialog, then the textbook's menu. False when cancelled.
bool LoadTextbookCommand();

// After OK in Select Problem: the save question, then the chosen problem's
// document (message 374 when it is missing), read from its own folder. Sets the
// help item's file and title (none when the problem has no help file). False when
// nothing was opened.
bool OpenTextbookProblem(FileCommandWindows& windows, const ProblemIndex& index);

// The help item's caption: "Help for " + title.
std::string TextbookHelpCaption();

}  // namespace qel
