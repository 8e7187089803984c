#include "shell/macros/CommandLineMacro.h"

#include <cstdio>
#include "platform/FileNames.h"
#include "shell/MainWindowState.h"
#include "shell/macros/MacroDocumentFiles.h"
#include "shell/macros/MacroRun.h"

namespace qel {

int RunCommandLineMacro(MacroHost& host, FileCommandWindows& windows, const std::string& macroFile,
                        std::string logPath) {
    const std::string resolved = platform::ResolveFileName(macroFile);
    if (!platform::FileExists(resolved)) {
        std::fprintf(stderr, "qel: the macro file %s was not found\n", macroFile.c_str());
        return 2;
    }
    if (logPath.empty()) logPath = platform::JoinPath(ProgramDir, "QELMacro.log");
    MacroDocumentFiles documents(windows);
    host.SetDocuments(&documents);
    TMacroRequest request;
    request.name = resolved;
    request.logPath = logPath;
    const TMacroOutcome outcome = RunMacro(host, request);
    host.SetDocuments(nullptr);
    if (outcome.logFailed) std::fprintf(stderr, "qel: the macro log %s cannot be written\n", logPath.c_str());
    if (outcome.stopped) std::fprintf(stderr, "%s: %s\n", macroFile.c_str(), outcome.errorText.c_str());
    else if (outcome.problemsLogged) std::fprintf(stderr, "%s: problems were logged in %s\n", macroFile.c_str(), logPath.c_str());
    if (outcome.logFailed) return 2;
    return outcome.stopped || outcome.problemsLogged ? 1 : 0;
}

}  // namespace qel
