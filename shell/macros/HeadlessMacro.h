// A macro run from the command line without a display: `qel MACRO.VUV` starts the
// program headless, runs the macro with its log, and ends with a status that says
// how the run went.
#pragma once
#include <string>

namespace qel {

// 0 the macro ran to its end; 1 an error stopped it or a command logged a problem;
// 2 the macro file cannot be read or the log cannot be written. logPath empty: the
// log QELMacro.log in the program folder.
int RunMacroFromCommandLine(const std::string& macroFile, std::string logPath);

}  // namespace qel
