/*
 * Turns a page name into a path and shows the page through the ShowHelpPage callback when one is
 * installed, else through the system's program. The file must exist for either way, and a failure
 * gives a message and false.
 */
#include "shell/help/ProgramHelp.h"

#include "core/errors/ErrorState.h"
#include "platform/FileNames.h"
#include "platform/SystemOpener.h"
#include "shell/MainWindowState.h"

namespace qel {

std::function<void(const std::string& path)> ShowHelpPage;

std::string HelpPagePath(const std::string& page) {
    return platform::JoinPath(platform::JoinPath(ProgramDir, "help"), page);
}

bool ShowProgramHelpPage(const std::string& page) {
    const std::string path = HelpPagePath(page);
    // The section names a place inside the file; the system's program opens the file.
    const std::string file = path.substr(0, path.find('#'));
    if (!platform::FileExists(file)) {
        SetMessageParam(1, file);
        ShowMessageDialog(LoadMessageText(ErrFileNotFound), mkWarning, true);
        return false;
    }
    if (ShowHelpPage) {
        // The callback gets the section too: "solve.html#tolerances" stays whole here, while only
        // "solve.html" was looked for on disk.
        ShowHelpPage(path);
        return true;
    }
    if (platform::OpenWithRegisteredProgram(file)) return true;
    SetMessageParam(1, file);
    ShowMessageDialog(LoadMessageText(ErrHelpOpenerFailed), mkError, true);
    return false;
}

bool ShowProgramHelp(HelpTopic topic) { return ShowProgramHelpPage(HelpTopicPage(topic)); }

}  // namespace qel
