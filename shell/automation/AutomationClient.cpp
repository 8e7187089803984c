/*
 * Carries one conversation over a local socket: connect, send INITIATE and wait for the ACK, send
 * a single EXECUTE or REQUEST line, then split the CalcsDone line into status and message. Failing
 * at any of these steps returns NoAnswer with the reason as its message.
 */
#include "shell/automation/AutomationClient.h"

#include "platform/LocalSockets.h"
#include "shell/automation/AutomationServer.h"

namespace qel {

namespace {

// Waits for the next line; false when the server hung up or the time ran out.
bool ReadLine(platform::LocalConnection& connection, int timeoutMs, std::string& line) {
    // A line can arrive in pieces, and one may already be buffered, so the buffer is tried before
    // each wait. The timeout applies to each wait anew, not to the line as a whole.
    while (!connection.TakeLine(line)) {
        if (!connection.WaitReadable(timeoutMs)) return false;
        if (!connection.ReadAvailable() && connection.Pending() == 0) return false;
        // Keeps a server that sends no line end from growing the buffer without limit.
        if (connection.Pending() > MaxAutomationLine) return false;
    }
    return true;
}

AutomationAnswer NoAnswer(std::string why) { return {AutomationOutcome::NoAnswer, std::move(why)}; }

}  // namespace

AutomationAnswer CallAutomation(const AutomationCall& call) {
    const std::string path = call.socketPath.empty() ? AutomationSocketPath() : call.socketPath;
    std::string error;
    std::unique_ptr<platform::LocalConnection> connection = platform::ConnectLocal(path, error);
    if (!connection) return NoAnswer(error);
    std::string line;
    // The acknowledgement gets a limit even when the caller sets none: a timeoutMs of -1 waits
    // 10000 ms here, yet without end for the answer below, which may follow a long calculation.
    if (!connection->WriteAll("INITIATE " + call.application + "\t" + call.topic + "\n") ||
        !ReadLine(*connection, call.timeoutMs < 0 ? 10000 : call.timeoutMs, line) || line.rfind("ACK ", 0) != 0)
        return NoAnswer("no program answers to the application " + call.application);
    // A request carries the tab even when name is empty; an executed command has no second text.
    const std::string sent = call.execute ? "EXECUTE " + call.text : "REQUEST " + call.text + "\t" + call.name;
    if (!connection->WriteAll(sent + "\n")) return NoAnswer("the program hung up");
    if (!ReadLine(*connection, call.timeoutMs, line)) return NoAnswer("the program gave no answer");
    if (line.rfind("CalcsDone ", 0) != 0) return NoAnswer("the program answered: " + line);
    const std::size_t tab = line.find('\t');
    // "CalcsDone " is 10 characters long, so the status starts at 10. In "CalcsDone FAILED", a tab
    // and a message, the tab is at 16 and 16 - 10 = 6 characters give FAILED. Without a tab the
    // rest of the line is the status and the message stays empty.
    const std::string status = line.substr(10, tab == std::string::npos ? std::string::npos : tab - 10);
    AutomationAnswer answer;
    answer.message = tab == std::string::npos ? std::string() : line.substr(tab + 1);
    answer.outcome = status == "OK"       ? AutomationOutcome::Done
                     : status == "FAILED" ? AutomationOutcome::Failed
                     : status == "BUSY"   ? AutomationOutcome::Busy
                                          : AutomationOutcome::Unknown;
    return answer;
}

int AutomationExitStatus(AutomationOutcome outcome) {
    switch (outcome) {
        case AutomationOutcome::Done: return 0;
        case AutomationOutcome::Failed: return 1;
        case AutomationOutcome::NoAnswer: return 2;
        case AutomationOutcome::Busy: return 3;
        case AutomationOutcome::Unknown: return 4;
    }
    return 2;
}

}  // namespace qel
