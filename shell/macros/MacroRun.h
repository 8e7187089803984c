// Running a macro: the lines of a macro file (.VUV) or of the Macro window, each
// handed to the command recognisers, with the macro log written as the run goes and
// the run stopped at the first error.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include "core/base/WholeFiles.h"
#include "shell/macros/MacroHost.h"

namespace qel {

// The name that runs the Macro window's lines instead of a file.
inline constexpr const char* MacroWindowName = "MACROWINDOW";

struct TMacroRequest {
    // A macro file's path, or MacroWindowName with windowLines.
    std::string name;
    std::vector<std::string> windowLines;
    // The texts that replace "%%1", "%%2", ... in the lines.
    std::vector<std::string> parameters;
    // The log file, written anew.
    std::string logPath;
    // A run of the Macro window: shows the failing line (0-based) before its message.
    std::function<void(int32_t line)> showFailedLine;
    // Nobody answers boxes (a run from the command line or another program): every
    // box of the run goes to the log as a problem instead, with the unattended
    // answer, and every file dialog is cancelled.
    bool unattended = false;
};

struct TMacroOutcome {
    bool stopped = false;        // an error ended the run
    bool problemsLogged = false; // a command reported a problem and the run went on
    bool quitAsked = false;      // a QUIT line asked for the end of the program
    bool logFailed = false;      // the log could not be written
    std::string logProblem;      // why not, in words
    std::string errorText;       // the message that stopped the run
};

// The state of one run, which the commands read and change.
class TMacroRun {
public:
    TMacroRun(MacroHost& host, bool fromWindow, std::string name) : host_(host), fromWindow_(fromWindow), name_(std::move(name)) {}
    ~TMacroRun();
    TMacroRun(const TMacroRun&) = delete;
    TMacroRun& operator=(const TMacroRun&) = delete;

    MacroHost& Host() { return host_; }
    bool FromWindow() const { return fromWindow_; }
    const std::string& Name() const { return name_; }

    // False, with the reason in logProblem, when the log cannot be written there.
    bool OpenLog(const std::string& path);
    // One log line, flushed at once so the log is whole up to the command that runs.
    void Log(const std::string& line);
    // A line refused, in the command's own words: the run stops there, from a file
    // as from the Macro window, and the log ends with "*** Error ***" and the text.
    void Refuse(const std::string& text);
    // Something a command that did its work has to say (a warning of the document it
    // read, lines a plot could not draw): from the Macro window it stops the run; from
    // a file it is logged, the run goes on and its status tells of it.
    void ReportMessage(const std::string& text);

    bool quitAsked = false;
    bool problemsLogged = false;
    bool logFailed = false;
    std::string logProblem;  // why the log could not be written
    // WORD.FILENEW or WORD.FILEOPEN reached the word processor in this run.
    bool wordOpened = false;
    // Tests: when set, the dispatcher writes here the name of the command that takes
    // a line instead of running it.
    std::string* commandProbe = nullptr;

private:
    // The log cannot be written: the first reason is kept. Always false.
    bool LogFailed(int32_t code, const std::string& path);

    MacroHost& host_;
    bool fromWindow_;
    std::string name_;
    std::FILE* log_ = nullptr;
    std::string logPath_;
};

// Runs the macro and writes its log. The Macro window's run sets MacroExecuting.
TMacroOutcome RunMacro(MacroHost& host, const TMacroRequest& request);

// A macro is text a person writes; a larger file is no macro and is not read.
inline constexpr std::uintmax_t MaxMacroBytes = 16u << 20;

// The lines of a macro file, whole (a run refuses a line that is too long); Read, or
// why not (errno tells the reason of Failed).
TFileRead ReadMacroFile(const std::string& path, std::vector<std::string>& lines);
// The error of a macro file that could not be read, set as SetError sets one: not
// found, no file, larger than MaxMacroBytes, or the system's reason.
void SetMacroReadError(TFileRead read, const std::string& name, const std::string& path);
// The lines of a macro file's bytes (CR LF, LF or a lone CR ending each).
std::vector<std::string> MacroFileLines(const std::vector<uint8_t>& bytes);

// The log's date and time: short date and long time.
std::string MacroLogTime();

}  // namespace qel
