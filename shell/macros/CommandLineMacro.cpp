#include "shell/macros/CommandLineMacro.h"

#include <cstdio>
#include <exception>
#include <sys/stat.h>
#include "core/errors/ErrorState.h"
#include "platform/FileNames.h"
#include "shell/FatalErrorSave.h"
#include "shell/MainWindowState.h"
#include "shell/macros/MacroDocumentFiles.h"
#include "shell/macros/MacroRun.h"

namespace qel {

namespace {

// The log of the run, which a fatal fault is added to.
std::string FaultLog;

// A fatal fault of the run: at the end of its log (whatever became of the run's own
// handle on it) and on standard error, for nobody answers a box.
void ReportFatalFault(const std::string& text) {
    if (std::FILE* log = std::fopen(FaultLog.c_str(), "ab")) {
        const std::string lines = "*** Error *** " + text + "\r\nStopping at: " + MacroLogTime() + "\r\n";
        if (std::fwrite(lines.data(), 1, lines.size(), log) != lines.size()) {
            // Standard error still tells.
        }
        std::fclose(log);
    }
    std::fprintf(stderr, "qel: %s\n", text.c_str());
    std::fflush(stderr);
}

// For as long as the run lasts, a fatal fault is reported instead of shown. A fault
// on its way out of the run (an exception that leaves it) is still reported.
class UnattendedFaults {
public:
    explicit UnattendedFaults(const std::string& log) {
        FaultLog = log;
        InstallFatalErrorSave();
        SetUnattendedFaultReporter(ReportFatalFault);
    }
    ~UnattendedFaults() {
        if (std::uncaught_exceptions() == 0) SetUnattendedFaultReporter(nullptr);
    }
    UnattendedFaults(const UnattendedFaults&) = delete;
    UnattendedFaults& operator=(const UnattendedFaults&) = delete;
};

// Something there that is no regular file (a link is followed).
bool IsNoRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

}  // namespace

int RunCommandLineMacro(MacroHost& host, FileCommandWindows& windows, const std::string& macroFile,
                        std::string logPath) {
    const std::string resolved = platform::ResolveFileName(macroFile);
    // A macro that cannot be read is named with the reason before anything runs: a
    // pipe or a device (never waited on), a file too large to be a macro, or one the
    // system refuses.
    std::vector<std::string> lines;
    if (const TFileRead read = ReadMacroFile(resolved, lines); read != TFileRead::Read) {
        const TErrorStateAside aside;
        SetMacroReadError(read, macroFile, resolved);
        std::fprintf(stderr, "qel: %s\n", MessageText.c_str());
        return 2;
    }
    if (logPath.empty()) logPath = platform::JoinPath(ProgramDir, "QELMacro.log");
    if (IsNoRegularFile(logPath)) {
        std::fprintf(stderr, "qel: the macro log %s  Name a regular file with --log.\n", IOErrorText(5, logPath).c_str());
        return 2;
    }
    // The same file under another name or a link: writing the log would replace the macro.
    if (platform::SameFile(resolved, logPath)) {
        std::fprintf(stderr, "qel: the log %s is the macro file itself; name another log with --log\n",
                     logPath.c_str());
        return 2;
    }
    // A log that cannot be written is refused with the reason before anything runs:
    // a run would leave no account of what it did.
    if (TMacroRun probe(host, false, resolved); !probe.OpenLog(logPath)) {
        std::fprintf(stderr, "qel: the macro log %s cannot be written: %s\n", logPath.c_str(), probe.logProblem.c_str());
        return 2;
    }
    MacroDocumentFiles documents(windows);
    host.SetDocuments(&documents);
    TMacroRequest request;
    request.name = resolved;
    request.logPath = logPath;
    request.unattended = true;
    TMacroOutcome outcome;
    {
        const UnattendedFaults faults(logPath);
        outcome = RunMacro(host, request);
    }
    host.SetDocuments(nullptr);
    if (outcome.logFailed)
        std::fprintf(stderr, "qel: the macro log %s cannot be written: %s\n", logPath.c_str(), outcome.logProblem.c_str());
    if (outcome.stopped) std::fprintf(stderr, "%s: %s\n", macroFile.c_str(), outcome.errorText.c_str());
    else if (outcome.problemsLogged) std::fprintf(stderr, "%s: problems were logged in %s\n", macroFile.c_str(), logPath.c_str());
    if (outcome.logFailed) return 2;
    return outcome.stopped || outcome.problemsLogged ? 1 : 0;
}

}  // namespace qel
