// Hands a file or a web address to the program the desktop registers for it (a
// browser for an HTML page). The target always travels as one argument, never
// through a shell, so a name taken from a document cannot become a command.
#pragma once
#include <functional>
#include <string>

namespace qel::platform {

// True when the opener accepted the target.
using SystemOpener = std::function<bool(const std::string& target)>;

// Opens target (a path or an address with "://") with the registered program.
bool OpenWithRegisteredProgram(const std::string& target);
// Installs the opener in use; an empty one puts back the default, which starts
// xdg-open with the target as its single argument.
void InstallSystemOpener(SystemOpener opener);

}  // namespace qel::platform
