#include "shell/macros/HeadlessMacro.h"

#include <utility>
#include "platform/UnattendedPlatform.h"
#include "shell/HeadlessFileWindows.h"
#include "shell/HeadlessSession.h"
#include "shell/macros/CommandLineMacro.h"

namespace qel {

int RunMacroFromCommandLine(const std::string& macroFile, std::string logPath) {
    static platform::UnattendedPlatform unattended;  // stays installed until the program ends
    HeadlessSession session;
    if (!session.Start(unattended.AsServices(), true)) return 2;  // the message has been printed
    HeadlessFileWindows windows;
    MacroHost host(session.Editor());
    return RunCommandLineMacro(host, windows, macroFile, std::move(logPath));
}

}  // namespace qel
