#include "shell/macros/MacroRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <ctime>
#include <new>
#include <iterator>
#include <optional>
#include <sstream>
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

// A macro is text a person writes; anything larger is no macro and is not read.
constexpr std::uintmax_t kMaxMacroBytes = 16 << 20;

// One line to its command. Memory that runs out anywhere in it stops the run with the
// out-of-memory message instead of ending the program.
void DispatchLine(TMacroRun& run, const std::string& line) {
    try {
        DispatchMacroCommand(run, line);
    } catch (const std::bad_alloc&) {
        SetError(ErrOutOfMemory);
    }
}

}  // namespace

bool ReadMacroFile(const std::string& path, std::vector<std::string>& lines, std::size_t longestLine) {
    std::vector<uint8_t> bytes;
    if (ReadFileWithLimit(platform::ResolveFileName(path), bytes, kMaxMacroBytes) != TFileRead::Read) return false;
    std::vector<std::string> read = MacroFileLines(bytes, longestLine);
    lines.insert(lines.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    return true;
}

std::vector<std::string> MacroFileLines(const std::vector<uint8_t>& bytes, std::size_t longestLine) {
    std::vector<std::string> lines = SplitTextLines(bytes);
    for (std::string& line : lines)
        if (line.size() > longestLine) line.resize(longestLine);
    return lines;
}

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
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        logFailed = true;
        return false;
    }
    log_ = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (fd >= 0 && !log_) ::close(fd);
    logFailed = log_ == nullptr;
    return log_ != nullptr;
}

void TMacroRun::Log(const std::string& line) {
    if (!log_) return;
    const std::string text = line + "\r\n";
    if (std::fwrite(text.data(), 1, text.size(), log_) != text.size() || std::fflush(log_) != 0) logFailed = true;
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
    if (fromWindow) {
        lines = request.windowLines;
    } else {
        readable = ReadMacroFile(request.name, lines, MacroLineMax);
    }
    run.OpenLog(request.logPath);
    run.Log("Starting execution of " + request.name + " at: " + MacroLogTime());
    std::optional<platform::UnattendedMode> unattended;
    if (request.unattended) unattended.emplace([&run](const std::string& text) {
        run.Log(text);
        run.problemsLogged = true;
    });
    ErrorCode = 0;
    if (!readable) {
        // Callers check that the file exists; one that went away or is no text file
        // is an error of the run all the same, never an empty success. A pipe or a
        // folder is named for what it is.
        struct stat info {};
        if (::stat(request.name.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            SetIOError(5, request.name);
        } else {
            SetMessageParam(1, request.name);
            SetError(ErrFileNotFound);
        }
    }
    int32_t failedLine = -1;
    for (std::size_t next = 0; readable && next < lines.size();) {
        ErrorCode = 0;
        failedLine = static_cast<int32_t>(next);
        std::string line = lines[next++];
        // A line holding "//" anywhere is a remark as a whole.
        if (line.find("//") != std::string::npos) line = " ";
        bool usable = request.parameters.empty() || SubstituteMacroParameters(line, request.parameters);
        if (usable) {
            if (!line.empty() && line[0] == ';') run.Log(line);
            else DispatchLine(run, line);
        }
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
    return outcome;
}

}  // namespace qel
