// A macro file named on the command line, run once the program has started (with a
// display or without): the document commands work on the document files through
// the File commands, the log is written, and the result is the program's exit status.
#pragma once
#include <string>
#include "shell/FileCommands.h"
#include "shell/macros/MacroHost.h"

namespace qel {

// 0 the macro ran to its end; 1 an error (a fatal fault too) stopped it or a command
// logged a problem; 2 the macro file cannot be read (not there, no file, larger than
// a macro may be), or the log cannot be written or is the macro file itself; these
// are refused, with the reason, before anything runs. logPath empty: the log
// QELMacro.log in the program folder. Problems are also printed on standard error.
int RunCommandLineMacro(MacroHost& host, FileCommandWindows& windows, const std::string& macroFile,
                        std::string logPath);

}  // namespace qel
