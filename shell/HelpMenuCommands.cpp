#include "shell/HelpMenuCommands.h"

#include "core/settings/Settings.h"

namespace qel {

bool ProgramHelpAvailable() { return false; }

void OpenProgramHelp(ProgramHelpPage /*page*/) {}

std::string ProgramWebAddress() { return {}; }

std::vector<std::string> AboutBoxLines() {
    return {"QEL Professional", "Version " + VersionString, "Qelwright",
            "Equations typed in any order, checked, ordered into blocks and solved."};
}

}  // namespace qel
