// What another program may ask of a running copy, read from its words: the
// application it names, the requests (items PLAY, RUN, SOLVE and QUIT, read in upper
// case) and the executed commands (PLAY, RUN and QUIT, case kept), and the text file
// that RUN writes the solution to.
#pragma once
#include <string>

namespace qel {

// The name the server answers to; the topic is not examined.
inline constexpr const char* AutomationApplication = "QEL";
inline constexpr const char* AutomationTopic = "DDE";

// True when the application named is this program's: its first four characters in
// upper case are "QEL" ("qel" is answered, "QELX" is not).
bool AnswersApplication(const std::string& application);

enum class AutomationVerb { Play, Run, Solve, Quit, Unknown };

struct AutomationCommand {
    AutomationVerb verb = AutomationVerb::Unknown;
    std::string command;  // the command word as read
    std::string file;     // PLAY and RUN: the file named
};

// A request: item in upper case without leading blanks; a blank splits it into the
// command and its argument. PLAY takes the argument, else name; RUN takes name (with
// blanks trimmed at both ends); SOLVE and QUIT take nothing.
AutomationCommand ReadRequest(const std::string& item, const std::string& name);
// An executed command, case kept: a blank splits it into the command (trimmed) and
// the argument (without leading blanks), which names the file of PLAY and RUN.
AutomationCommand ReadExecute(const std::string& text);

// The solution text of RUN: the document's name up to ".QEL" (found in any case)
// followed by ".TXT"; the whole name followed by ".TXT" when it holds no ".QEL".
std::string SolutionTextFile(const std::string& document);

}  // namespace qel
