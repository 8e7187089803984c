/*
 * Splits a client's text at the first blank into a command word and an argument, maps the word to
 * a verb and settles which file the verb works on. A request is turned to upper case before the
 * split, while an executed command keeps its case, so its word is recognized only in upper case.
 */
#include "shell/automation/AutomationCommands.h"

#include "core/text/TextCase.h"
#include "shell/macros/MacroText.h"

namespace qel {

namespace {

AutomationVerb VerbOf(const std::string& command) {
    if (command == "PLAY") return AutomationVerb::Play;
    if (command == "RUN") return AutomationVerb::Run;
    if (command == "SOLVE") return AutomationVerb::Solve;
    if (command == "QUIT") return AutomationVerb::Quit;
    return AutomationVerb::Unknown;
}

}  // namespace

bool AnswersApplication(const std::string& application) {
    // At most the first four characters are compared, in any case; whatever follows them is
    // ignored.
    return UpperCaseAscii(application.substr(0, 4)) == AutomationApplication;
}

AutomationCommand ReadRequest(const std::string& item, const std::string& name) {
    const std::string text = TrimLeftBlanks(UpperCaseAscii(item));
    AutomationCommand c;
    std::string argument;
    const std::size_t blank = text.find(' ');
    // With no blank, find gives npos and the whole text is the command.
    c.command = text.substr(0, blank);
    if (blank != std::string::npos) argument = text.substr(blank + 1);
    c.verb = VerbOf(c.command);
    // PLAY prefers the file written after the command and falls back to name; RUN takes its file
    // from name alone and ignores an argument.
    if (c.verb == AutomationVerb::Play) c.file = argument.empty() ? name : argument;
    else if (c.verb == AutomationVerb::Run) c.file = TrimBlanks(name);
    return c;
}

AutomationCommand ReadExecute(const std::string& text) {
    AutomationCommand c;
    const std::size_t blank = text.find(' ');
    c.command = TrimBlanks(text.substr(0, blank));
    const std::string argument = blank == std::string::npos ? std::string() : TrimLeftBlanks(text.substr(blank + 1));
    c.verb = VerbOf(c.command);
    // SOLVE is a request only.
    if (c.verb == AutomationVerb::Solve) c.verb = AutomationVerb::Unknown;
    if (c.verb == AutomationVerb::Play || c.verb == AutomationVerb::Run) c.file = argument;
    return c;
}

std::string SolutionTextFile(const std::string& document) {
    // The extension is sought in an upper-case copy, but the cut is made in the original, which
    // keeps its case: "pump.qel" gives "pump.TXT". The last match counts, and a name without one
    // just gains the ending.
    const std::size_t dot = UpperCaseAscii(document).rfind(".QEL");
    return (dot == std::string::npos ? document : document.substr(0, dot)) + ".TXT";
}

}  // namespace qel
