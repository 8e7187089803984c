// An unattended run (a macro from the command line or from another program): nobody
// sits at the screen, so no box and no file dialog may wait for an answer. While an
// UnattendedMode lives, every message box of the program is kept instead of shown:
// its text goes to the run's report (a macro log, standard error) and it gets the
// answer that goes no further; every file dialog is cancelled and reported too.
#pragma once
#include <functional>
#include <string>
#include "platform/Platform.h"

namespace qel::platform {

// The answer nobody gives: OK where OK is the only button, else Cancel or No.
int32_t UnattendedAnswer(MessageButtons buttons);

// A box's text on one line: its line breaks become two blanks.
std::string OneLineText(const std::string& text);

class UnattendedMode : public MessageBoxes, public FileDialogs {
public:
    using Report = std::function<void(const std::string& text)>;
    // Takes the place of the installed boxes and file dialogs until it goes; report
    // gets each box's text on one line, and a line for each file dialog not shown.
    explicit UnattendedMode(Report report);
    ~UnattendedMode() override;
    UnattendedMode(const UnattendedMode&) = delete;
    UnattendedMode& operator=(const UnattendedMode&) = delete;

    int32_t ShowMessageBox(const MessageBoxRequest& request) override;
    // Windows still repaint between the lines of a run.
    void ProcessPendingMessages() override { previousMessages_->ProcessPendingMessages(); }
    std::optional<FileDialogResult> OpenFiles(const FileDialogRequest& request) override;
    std::optional<FileDialogResult> SaveFile(const FileDialogRequest& request) override;

private:
    std::optional<FileDialogResult> Cancelled(const FileDialogRequest& request);

    Report report_;
    MessageBoxes* previousMessages_;
    FileDialogs* previousFiles_;
};

}  // namespace qel::platform
