#include "shell/macros/MacroRun.h"

#include <fcntl.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <ctime>
#include <new>
#include <iterator>
#include <optional>
#include <sstream>
#include "core/base/KeptFiles.h"
#include "core/base/WholeFiles.h"
#include "core/errors/ErrorState.h"
#include "core/text/TextLines.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "platform/UnattendedMode.h"
#include "shell/macros/MacroCommands.h"
#include "shell/macros/MacroText.h"
#include "solver/CalculationGlobals.h"

namespace qel {

namespace {

// One line to its command. Memory that runs out anywhere in it stops the run with the
// out-of-memory message instead of ending the program.
void DispatchLine(TMacroRun& run, const std::string& line) {
    try {
        DispatchMacroCommand(run, line);
    } catch (const std::bad_alloc&) {
        SetError(ErrOutOfMemory);
    }
}

// One line (its blanks made plain), numbered from 1: a remark is logged, a line too
// long to be read whole is refused, any other goes to its command.
void RunMacroLine(TMacroRun& run, const std::string& line, std::size_t number) {
    const std::string command = TrimBlanks(line);
    if (!command.empty() && command[0] == ';') return run.Log(line);
    if (const std::size_t characters = MacroCharacterCount(command); characters > MacroLineMax) {
        SetMessageParam(1, std::to_string(number));
        SetMessageParam(2, std::to_string(characters));
        SetMessageParam(3, command);
        return SetError(ErrMacroLineTooLong);
    }
    DispatchLine(run, line);
}

}  // namespace

TFileRead ReadMacroFile(const std::string& path, std::vector<std::string>& lines) {
    std::vector<uint8_t> bytes;
    const TFileRead read = ReadFileWithLimit(platform::ResolveFileName(path), bytes, MaxMacroBytes);
    if (read != TFileRead::Read) return read;
    std::vector<std::string> text = MacroFileLines(bytes);
    lines.insert(lines.end(), std::make_move_iterator(text.begin()), std::make_move_iterator(text.end()));
    return read;
}

void SetMacroReadError(TFileRead read, const std::string& name, const std::string& path) {
    switch (read) {
    case TFileRead::Read: return;
    case TFileRead::Missing:
        SetMessageParam(1, name);
        return SetError(ErrFileNotFound);
    case TFileRead::NotRegular: return SetIOError(5, path);
    case TFileRead::TooLarge:
        SetMessageParam(1, name);
        SetMessageParam(2, std::to_string(MaxMacroBytes >> 20));
        return SetError(ErrFileTooLarge);
    case TFileRead::Failed: return SetIOError(IOErrorNumber(errno), path);
    }
}

std::vector<std::string> MacroFileLines(const std::vector<uint8_t>& bytes) { return SplitTextLines(bytes); }

std::string MacroLogTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%x %X", &local);
    return buffer;
}

TMacroRun::~TMacroRun() {
    if (log_) std::fclose(log_);
}

bool TMacroRun::OpenLog(const std::string& path) {
    // Opened without waiting: a pipe or device put there is refused, never waited on.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
        ::close(fd);
        return LogFailed(5, path);
    }
    if (fd >= 0 && ::ftruncate(fd, 0) != 0) {
        const int err = errno;
        ::close(fd);
        return LogFailed(IOErrorNumber(err), path);
    }
    log_ = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!log_) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        // A pipe without a reader: named for what it is.
        return LogFailed(err == ENXIO ? 5 : IOErrorNumber(err), path);
    }
    logPath_ = path;
    return true;
}

bool TMacroRun::LogFailed(int32_t code, const std::string& path) {
    // The message is put aside: the run's own error state is not the log's.
    const TErrorStateAside aside;
    if (!logFailed) logProblem = IOErrorText(code, path);
    logFailed = true;
    return false;
}

void TMacroRun::Log(const std::string& line) {
    if (!log_) return;
    const std::string text = line + "\r\n";
    if (std::fwrite(text.data(), 1, text.size(), log_) != text.size() || std::fflush(log_) != 0)
        LogFailed(IOErrorNumber(errno ? errno : EIO), logPath_);
}

void TMacroRun::Refuse(const std::string& text) {
    MessageText = text;
    ErrorCode = ErrComposedText;
}

void TMacroRun::ReportMessage(const std::string& text) {
    MessageText = text;
    if (fromWindow_) {
        ErrorCode = ErrComposedText;
        return;
    }
    Log(text);
    problemsLogged = true;
}

TMacroOutcome RunMacro(MacroHost& host, const TMacroRequest& request) {
    const bool fromWindow = MacroUpper(request.name) == MacroWindowName;
    MacroExecuting = fromWindow ? 1 : 0;
    TMacroRun run(host, fromWindow, request.name);
    TMacroOutcome outcome;
    std::vector<std::string> lines;
    bool readable = true;
    TFileRead read = TFileRead::Read;
    if (fromWindow) {
        lines = request.windowLines;
    } else {
        read = ReadMacroFile(request.name, lines);
        readable = read == TFileRead::Read;
    }
    const int readErrno = errno;
    // Nothing the macro writes may take the macro's own file or its log.
    std::optional<TKeptFile> keptMacro, keptLog;
    if (!fromWindow) keptMacro.emplace(request.name, TKeptFileKind::Macro);
    if (!request.logPath.empty()) keptLog.emplace(request.logPath, TKeptFileKind::MacroLog);
    run.OpenLog(request.logPath);
    run.Log("Starting execution of " + request.name + " at: " + MacroLogTime());
    std::optional<platform::UnattendedMode> unattended;
    if (request.unattended) unattended.emplace([&run](const std::string& text) {
        run.Log(text);
        run.problemsLogged = true;
    });
    ErrorCode = 0;
    if (!readable) {
        // Callers check that the file exists; one that went away, is no text file or
        // is too large is an error of the run all the same, never an empty success.
        errno = readErrno;
        SetMacroReadError(read, request.name, request.name);
    }
    int32_t failedLine = -1;
    for (std::size_t next = 0; readable && next < lines.size();) {
        ErrorCode = 0;
        failedLine = static_cast<int32_t>(next);
        std::string line = lines[next++];
        // A line holding "//" anywhere is a remark as a whole.
        if (line.find("//") != std::string::npos) line = " ";
        bool usable = request.parameters.empty() || SubstituteMacroParameters(line, request.parameters);
        if (usable) RunMacroLine(run, PlainBlanks(line), next);
        if (ErrorCode > 0) break;
        if (run.quitAsked) break;
        // Between lines windows repaint and the user can still work.
        platform::Messages().ProcessPendingMessages();
    }
    if (ErrorCode > 0) {
        if (ErrorCode != ErrComposedText) MessageText = LoadMessageText(ErrorCode);
        run.Log("*** Error *** " + MessageText);
        outcome.stopped = true;
        outcome.errorText = MessageText;
        if (fromWindow) {
            if (request.showFailedLine) request.showFailedLine(failedLine);
            ShowMessageDialog(MessageText, mkError, true);
        }
    }
    run.Log("Stopping at: " + MacroLogTime());
    outcome.problemsLogged = run.problemsLogged;
    outcome.quitAsked = run.quitAsked;
    outcome.logFailed = run.logFailed;
    outcome.logProblem = run.logProblem;
    return outcome;
}

}  // namespace qel
