/*
 * Answers the Help menu from the help pages on disk and the loaded settings; the contents page
 * alone decides whether help counts as installed.
 */
#include "shell/HelpMenuCommands.h"

#include <filesystem>
#include "core/base/RunState.h"
#include "core/settings/DistributableHeader.h"
#include "core/settings/Settings.h"
#include "shell/help/ProgramHelp.h"

namespace qel {

bool ProgramHelpAvailable() {
    std::error_code error;
    // With the error_code overload, a path that cannot be examined counts as no help instead of
    // throwing.
    return std::filesystem::is_regular_file(HelpPagePath(HelpTopicPage(HelpTopic::Contents)), error);
}

void OpenProgramHelp(ProgramHelpPage page) {
    ShowProgramHelp(page == ProgramHelpPage::Index ? HelpTopic::Contents : HelpTopic::UsingHelp);
}

std::string ProgramWebAddress() { return {}; }

std::vector<std::string> AboutBoxLines() {
    std::vector<std::string> lines = {"QEL Professional", "Version " + VersionString, "Qelwright",
                                      "Equations typed in any order, checked, ordered into blocks and solved."};
    // A distributable program says what it is for in the builder's splash lines.
    if (Distributable) {
        // Splash lines follow the four fixed ones; empty ones are skipped, so "A", "", "B" adds
        // two lines.
        for (const std::string& line : DistributableHeader.SplashLines)
            if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

}  // namespace qel
