/*
 * Keeps the main window's textbook and opens the problem chosen from it. A new textbook goes
 * through SetTextbookFile, which stores the path before calling TextbookMenuChanged, so the
 * callback finds the new value. OpenTextbookProblem takes the choice from a ProblemIndex and
 * leaves the problem's help in Textbook for the caption.
 */
#include "shell/help/TextbookCommands.h"

#include "core/base/ProgramHooks.h"
#include <filesystem>
#include <system_error>
#include "core/errors/ErrorState.h"
#include "platform/FileNames.h"
#include "platform/FolderListing.h"
#include "platform/Platform.h"
#include "shell/FileCommands.h"
#include "shell/MainWindowState.h"
#include "shell/help/ProblemIndex.h"
#include "core/base/RunState.h"

namespace qel {

TextbookState Textbook;
std::function<void()> TextbookMenuChanged;

namespace {

// The initialiser is there for its side effect. It must stay below TextbookMenuChanged, because
// objects of one source file are initialised in the order of their definitions.
const bool menuChangedRegistered = [] {
    RegisterDesktopHookSlot("TextbookMenuChanged", TextbookMenuChanged);
    return true;
}();

}  // namespace

void SetTextbookFile(const std::string& path) {
    Textbook.TextbookFile = path;
    if (TextbookMenuChanged) TextbookMenuChanged();
}

bool LoadTextbookCommand() {
    platform::FileDialogRequest request;
    request.title = "Load Textbook (.TXB) File";
    request.filter = "Textbook file (*.TXB)|*.TXB";
    request.defaultExtension = "TXB";
    request.initialFolder = DirectoryList[0];
    request.mustExist = true;
    const auto chosen = platform::Files().OpenFiles(request);
    if (!chosen || chosen->files.empty()) return false;
    SetTextbookFile(chosen->files.front());
    return true;
}

bool OpenTextbookProblem(FileCommandWindows& windows, const ProblemIndex& index) {
    // The selection is tested first, so that CanClear is not called when there is nothing to open.
    if (index.Selected() < 0 || !CanClear(windows)) return false;
    SolutionAvailable = 0;
    const std::string textbook = index.TextbookFile();
    const std::string problem = ResolveTextbookProblem(textbook, index.ChosenProblem());
    const std::string help = index.Section().Entries[index.Selected()].HelpFile;
    if (!platform::FileExists(problem)) {
        SetMessageParam(1, problem);
        ShowMessageDialog(LoadMessageText(ErrFileNotFound), mkWarning, true);
        return false;
    }
    // The problem's own files (lookup tables, libraries) are found beside it.
    std::error_code ec;
    // The folder is changed before the document is opened. A failure lands in ec and does not stop
    // the opening.
    std::filesystem::current_path(platform::FolderOfPath(problem), ec);
    if (!OpenFileName(windows, problem)) return false;
    // Set only after the document has opened: a failed opening keeps the help item of the problem
    // before it.
    Textbook.TextbookHelpFile = ResolveTextbookHelp(textbook, help);
    Textbook.TextbookHelpTitle = Textbook.TextbookHelpFile.empty() ? std::string() : index.ChosenName();
    return true;
}

std::string TextbookHelpCaption() { return LoadMessageText(MsgHelpFor) + Textbook.TextbookHelpTitle; }

}  // namespace qel
