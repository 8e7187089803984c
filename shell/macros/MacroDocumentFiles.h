// The document commands of a macro on the program's own document code: OPEN, SAVE,
// MERGE, NEW and LOADLIB do what the File menu's Open, Save, Merge, New and Load
// Library do with a file named instead of chosen, so a .QEL document, a library, a
// text export or plain equation text is read and written as the menu reads and
// writes it. A message the document code would show in a box becomes the macro's
// error when the command failed, and a problem in the macro log when it succeeded.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "shell/FileCommands.h"
#include "shell/macros/MacroHost.h"

namespace qel {

class MacroDocumentFiles : public MacroDocuments {
public:
    // windows: the main window as the File commands see it (the document's name).
    // keepsChangedWork: the document may hold a person's work nobody saved (a run on
    // the desktop): before NEW or OPEN drops a changed document, it is kept in its
    // auto-save file (KeepChangedDocument), else the command is refused. A run from
    // the command line holds only what its own lines did.
    explicit MacroDocumentFiles(FileCommandWindows& windows, bool keepsChangedWork = false)
        : windows_(windows), keepsChangedWork_(keepsChangedWork) {}
    bool Open(const std::string& path) override;
    bool Save(const std::string& path) override;
    bool Merge(const std::string& path, int32_t position) override;
    bool New() override;
    bool LoadLibrary(const std::string& path) override;
    std::string DocumentFile() override { return windows_.DocumentFile(); }
    std::vector<std::string> TakeProblems() override;
    std::vector<std::string> TakeNotes() override;

private:
    // Runs one command with its message boxes kept; false with ErrorCode set (the
    // kept texts and the file's name) when it failed.
    bool Run(const std::string& file, const std::function<bool()>& command);
    // The command's error: the text (cut to a message's length); always false.
    static bool Failed(const std::string& text);
    // Before command (NEW or OPEN) drops the document: a changed one kept, the log
    // told where; false with the run's error when it could not be kept.
    bool KeepBefore(const std::string& command);

    FileCommandWindows& windows_;
    bool keepsChangedWork_;
    std::vector<std::string> problems_;
    std::vector<std::string> notes_;
};

}  // namespace qel
