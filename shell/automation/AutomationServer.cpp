#include "shell/automation/AutomationServer.h"

#include <sys/stat.h>
#include <algorithm>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "platform/FileNames.h"
#include "shell/InstanceLock.h"
#include "shell/MainFrameState.h"
#include "solver/CalculationGlobals.h"

namespace qel {

namespace {

// Longer names than a path may be are refused before any file is looked at.
constexpr std::size_t LongestFileName = 4095;

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// One reply line: no line end or TAB inside the message.
std::string Reply(const char* status, std::string message = {}) {
    std::string line = std::string("CalcsDone ") + status;
    if (message.empty()) return line;
    std::replace_if(message.begin(), message.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return line + "\t" + message;
}

// A command done may have something to say too (where its output went).
std::string Done(const AutomationResult& result) { return Reply(result.ok ? "OK" : "FAILED", result.message); }

}  // namespace

std::string AutomationSocketPath() { return platform::JoinPath(platform::JoinPath(UserRuntimeFolder(), "qel"), "automation"); }

bool AutomationServer::Start(const std::string& path, std::string& error) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !platform::PrepareUserOnlyFolder(path.substr(0, slash), error))
        return false;
    return server_.Listen(path, error);
}

void AutomationServer::Stop() {
    clients_.clear();
    server_.Close();
}

bool AutomationServer::Busy() const {
    return running_ > 0 || DoingCalcs || MacroExecuting || DDEBusy || host_.UserBusy();
}

void AutomationServer::Poll() {
    while (std::unique_ptr<platform::LocalConnection> connection = server_.Accept()) {
        auto client = std::make_shared<Client>();
        client->connection = std::move(connection);
        clients_.push_back(std::move(client));
    }
    // A command served here may call Poll again: the list is walked from a copy.
    const std::vector<std::shared_ptr<Client>> clients = clients_;
    for (const std::shared_ptr<Client>& client : clients)
        if (client->connection->Open() && !client->serving) ServeClient(*client);
    if (running_ == 0)
        std::erase_if(clients_, [](const std::shared_ptr<Client>& c) { return !c->connection->Open(); });
}

void AutomationServer::ServeClient(Client& client) {
    platform::LocalConnection& connection = *client.connection;
    const bool alive = connection.ReadAvailable();
    std::string line;
    while (connection.Open() && connection.TakeLine(line)) {
        bool hangUp = line.size() > MaxAutomationLine;
        std::string reply;
        if (hangUp) {
            reply = Reply("FAILED", "The command is too long.");
        } else {
            client.serving = true;
            reply = Serve(client, line, hangUp);
            client.serving = false;
        }
        // A client that went away during its command is simply dropped.
        if (!reply.empty() && !connection.WriteAll(reply + "\n")) hangUp = true;
        if (quitAfterReply_) {
            quitAfterReply_ = false;
            host_.Quit();
        }
        if (hangUp) {
            connection.Close();
            return;
        }
    }
    if (connection.Pending() > MaxAutomationLine) {
        connection.WriteAll(Reply("FAILED", "The command is too long.") + "\n");
        connection.Close();
    }
    if (!alive) connection.Close();
}

std::string AutomationServer::Serve(Client& client, const std::string& line, bool& hangUp) {
    if (StartsWith(line, "INITIATE ")) {
        const std::string rest = line.substr(9);
        if (!AnswersApplication(rest.substr(0, rest.find('\t')))) {
            hangUp = true;  // not this program's name: no answer
            return {};
        }
        client.initiated = true;
        return std::string("ACK ") + AutomationApplication + " " + AutomationTopic;
    }
    if (!client.initiated) {
        hangUp = true;
        return {};
    }
    if (StartsWith(line, "REQUEST ")) {
        const std::string rest = line.substr(8);
        const std::size_t tab = rest.find('\t');
        return Run(ReadRequest(rest.substr(0, tab), tab == std::string::npos ? std::string() : rest.substr(tab + 1)));
    }
    if (StartsWith(line, "EXECUTE ")) return Run(ReadExecute(line.substr(8)));
    return Reply("UNKNOWN", "Neither a request nor a command.");
}

std::string AutomationServer::Run(const AutomationCommand& command) {
    if (command.verb == AutomationVerb::Unknown) return Reply("UNKNOWN", "No such command: " + command.command);
    // Never run into a calculation or a macro under way.
    if (Busy()) return Reply("BUSY", "A calculation, a macro or a dialog is under way.");
    ++running_;
    std::string reply;
    {
        const TRunFlagScope unattended(AutomationRun, 1);
        switch (command.verb) {
            case AutomationVerb::Play:
            case AutomationVerb::Run:
                reply = RunFile(command);
                break;
            case AutomationVerb::Solve: {
                const TRunFlagScope solving(DDESolveRunning, 1);
                reply = Done(host_.Solve());
                break;
            }
            case AutomationVerb::Quit: {
                const AutomationResult saved = host_.SaveChangedDocument();
                quitAfterReply_ = saved.ok;
                reply = Done(saved);
                break;
            }
            case AutomationVerb::Unknown:
                break;
        }
    }
    --running_;
    return reply;
}

std::string AutomationServer::RunFile(const AutomationCommand& command) {
    const std::string& name = command.file;
    if (name.empty()) return Reply("FAILED", "No file was named.");
    if (name.size() > LongestFileName) return Reply("FAILED", "The file name is too long.");
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }))
        return Reply("FAILED", "The file name holds control characters.");
    const std::string file = platform::ResolveFileName(name);
    // Only a regular file: a pipe or a device could hold the program for good. One
    // that is there is named for what it is, not as missing.
    if (!platform::FileExists(file)) {
        struct stat info {};
        if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return Reply("FAILED", IOErrorText(5, file));
        SetMessageParam(1, name);
        return Reply("FAILED", LoadMessageText(ErrFileNotFound));
    }
    if (command.verb == AutomationVerb::Play) {
        AutomationResult played;
        {
            const TRunFlagScope playing(DDEBusy, 1);
            played = host_.PlayMacro(file);
        }
        // A QUIT line ends the program as the QUIT command does: the document kept first.
        if (played.quitAsked) {
            const AutomationResult saved = host_.SaveChangedDocument();
            quitAfterReply_ = saved.ok;
            if (played.ok && !saved.ok) played = saved;
        }
        return Done(played);
    }
    // RUN: the open document is kept in its auto-save file before it is replaced.
    if (AutomationResult saved = host_.SaveChangedDocument(); !saved.ok) return Done(saved);
    if (AutomationResult opened = host_.OpenDocument(file); !opened.ok) return Done(opened);
    if (AutomationResult solved = host_.Solve(); !solved.ok) return Done(solved);
    return Done(host_.SaveSolutionText(file));
}

}  // namespace qel
