// The automation server: other programs of the same user play macros, run and solve
// documents and end the program through a local socket in the user's runtime folder.
//
// The conversation, one line each way per step (text ends at LF):
//   client: "INITIATE " application TAB topic   server: "ACK QEL DDE", or it hangs up
//                                                 when the application is not "QEL"
//   client: "REQUEST " item TAB name              (items PLAY, RUN, SOLVE, QUIT)
//   client: "EXECUTE " command                    (PLAY file, RUN file, QUIT)
//   server: "CalcsDone " status [TAB message]     after every command
// The status is OK, FAILED (the message says why: a missing file, a solve that found
// no solution, ...), BUSY (a calculation, a macro or a dialog waiting for the user is
// under way: nothing was done) or
// UNKNOWN (no such command). A command runs to its end before the next is read;
// while one runs (the calculation lets events through) every other is answered BUSY.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>
#include "platform/LocalSockets.h"
#include "shell/automation/AutomationCommands.h"
#include "shell/automation/AutomationHost.h"

namespace qel {

// The longest line read: a longer one is answered FAILED and the client dropped.
inline constexpr std::size_t MaxAutomationLine = 8192;

// "qel/automation" in the user's runtime folder.
std::string AutomationSocketPath();

class AutomationServer {
public:
    explicit AutomationServer(AutomationHost& host) : host_(host) {}

    // Listens at path, in a folder (made when missing) that only the user may enter.
    // False, with the reason, when it cannot (another copy serves there, ...).
    bool Start(const std::string& path, std::string& error);
    void Stop();
    bool Listening() const { return server_.Fd() >= 0; }

    // Takes new clients and serves every whole line that has arrived. Called from the
    // program's event loop; safe to call again while a command runs (it answers BUSY).
    void Poll();

private:
    struct Client {
        std::unique_ptr<platform::LocalConnection> connection;
        bool initiated = false;
        bool serving = false;  // its command runs: its next line waits
    };
    void ServeClient(Client& client);
    // One line of a client; the reply without its LF (empty: none), hangUp when the
    // client is to be dropped.
    std::string Serve(Client& client, const std::string& line, bool& hangUp);
    std::string Run(const AutomationCommand& command);
    std::string RunFile(const AutomationCommand& command);
    bool Busy() const;

    AutomationHost& host_;
    platform::LocalServer server_;
    std::vector<std::shared_ptr<Client>> clients_;
    int running_ = 0;
    bool quitAfterReply_ = false;
};

}  // namespace qel
