#include "shell/HelpMenuCommands.h"

#include <filesystem>
#include "core/settings/Settings.h"
#include "shell/help/ProgramHelp.h"

namespace qel {

bool ProgramHelpAvailable() {
    std::error_code error;
    return std::filesystem::is_regular_file(HelpPagePath(HelpIndexContext), error);
}

void OpenProgramHelp(ProgramHelpPage page) {
    ShowProgramHelp(page == ProgramHelpPage::Index ? HelpIndexContext : UsingHelpContext);
}

std::string ProgramWebAddress() { return {}; }

std::vector<std::string> AboutBoxLines() {
    return {"QEL Professional", "Version " + VersionString, "Qelwright",
            "Equations typed in any order, checked, ordered into blocks and solved."};
}

}  // namespace qel
