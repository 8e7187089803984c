// The client side of the automation server's conversation (AutomationServer.h):
// initiate, send one request or command, and wait for its "CalcsDone" answer.
#pragma once
#include <string>

namespace qel {

struct AutomationCall {
    std::string socketPath;             // empty: AutomationSocketPath()
    std::string application = "QEL";
    std::string topic = "DDE";
    bool execute = false;               // an executed command instead of a request
    std::string text;                   // the item or the command
    std::string name;                   // a request's second text (RUN's file)
    int timeoutMs = -1;                 // the wait for the answer; negative: no end
};

enum class AutomationOutcome { Done, Failed, Busy, Unknown, NoAnswer };

struct AutomationAnswer {
    AutomationOutcome outcome = AutomationOutcome::NoAnswer;
    std::string message;  // the server's message, or why there was no answer
};

AutomationAnswer CallAutomation(const AutomationCall& call);

// The process status the client ends with: 0 done, 1 failed, 2 no answer, 3 busy,
// 4 unknown command.
int AutomationExitStatus(AutomationOutcome outcome);

}  // namespace qel
