#include "shell/macros/HeadlessMacro.h"

#include <cstdio>
#include "core/errors/ErrorState.h"
#include "platform/FileNames.h"
#include "platform/UnattendedPlatform.h"
#include "shell/HeadlessSession.h"
#include "shell/MainWindowState.h"
#include "shell/macros/EquationTextDocuments.h"
#include "shell/macros/MacroRun.h"

namespace qel {

int RunMacroFromCommandLine(const std::string& macroFile, std::string logPath) {
    static platform::UnattendedPlatform unattended;  // stays installed until the program ends
    const std::string resolved = platform::ResolveFileName(macroFile);
    if (!platform::FileExists(resolved)) {
        std::fprintf(stderr, "qel: the macro file %s was not found\n", macroFile.c_str());
        return 2;
    }
    HeadlessSession session;
    if (!session.Start(unattended.AsServices(), true)) return 2;  // the message has been printed
    if (logPath.empty()) logPath = platform::JoinPath(ProgramDir, "QELMacro.log");
    MacroHost host(session.Editor());
    EquationTextDocuments documents(session.Editor());
    host.SetDocuments(&documents);
    TMacroRequest request;
    request.name = resolved;
    request.logPath = logPath;
    const TMacroOutcome outcome = RunMacro(host, request);
    if (outcome.logFailed) std::fprintf(stderr, "qel: the macro log %s cannot be written\n", logPath.c_str());
    if (outcome.stopped) std::fprintf(stderr, "%s: %s\n", macroFile.c_str(), outcome.errorText.c_str());
    else if (outcome.problemsLogged) std::fprintf(stderr, "%s: problems were logged in %s\n", macroFile.c_str(), logPath.c_str());
    if (outcome.logFailed) return 2;
    return outcome.stopped || outcome.problemsLogged ? 1 : 0;
}

}  // namespace qel
