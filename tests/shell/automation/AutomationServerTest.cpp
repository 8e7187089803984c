// Other programs drive the program through the automation server: the commands go
// through the real client (in a thread, and the qelremote program) to a server
// polled here as the event loop polls it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include "core/base/RunState.h"
#include "core/base/WholeFiles.h"
#include "platform/FileNames.h"
#include "shell/DocumentFile.h"
#include "shell/HeadlessFileWindows.h"
#include "shell/MainFrameState.h"
#include "shell/automation/AutomationClient.h"
#include "shell/automation/AutomationServer.h"
#include "support/AutomationCalls.h"
#include "support/SolvedTextTest.h"
#include "core/model/TableWindows.h"
#include "tables/TableForm.h"
#include "tables/OpenTables.h"

extern char** environ;

namespace qel {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    ReadWholeFile(path, bytes);
    return {bytes.begin(), bytes.end()};
}

TEST(AutomationCommandsTest, ReadsRequestsInUpperCaseAndCommandsAsTheyStand) {
    const struct {
        bool execute;
        const char* text;
        const char* name;
        AutomationVerb verb;
        const char* file;
    } cases[] = {
        // The request's text, the path included, is read in upper case.
        {false, "  play /w/m.vuv", "", AutomationVerb::Play, "/W/M.VUV"},
        {false, "PLAY", "/w/m.vuv", AutomationVerb::Play, "/w/m.vuv"},
        {false, "run", "  /w/model.qel  ", AutomationVerb::Run, "/w/model.qel"},
        {false, "RUN /ignored", "/w/m.qel", AutomationVerb::Run, "/w/m.qel"},
        {false, "solve", "", AutomationVerb::Solve, ""},
        {false, "Quit", "", AutomationVerb::Quit, ""},
        {false, "PRINT", "", AutomationVerb::Unknown, ""},
        // Executed commands keep their case: "play" is no command.
        {true, "PLAY   /w/m.vuv", "", AutomationVerb::Play, "/w/m.vuv"},
        {true, "play /w/m.vuv", "", AutomationVerb::Unknown, ""},
        {true, "RUN /w/Model.QEL", "", AutomationVerb::Run, "/w/Model.QEL"},
        {true, "QUIT", "", AutomationVerb::Quit, ""},
        {true, "SOLVE", "", AutomationVerb::Unknown, ""},
    };
    for (const auto& c : cases) {
        const AutomationCommand command = c.execute ? ReadExecute(c.text) : ReadRequest(c.text, c.name);
        EXPECT_EQ(command.verb, c.verb) << c.text;
        EXPECT_EQ(command.file, c.file) << c.text;
    }
    EXPECT_TRUE(AnswersApplication("QEL"));
    EXPECT_TRUE(AnswersApplication("qel"));
    EXPECT_FALSE(AnswersApplication("QELX"));
    EXPECT_FALSE(AnswersApplication("QE"));
    EXPECT_EQ(SolutionTextFile("/w/MODEL.QEL"), "/w/MODEL.TXT");
    EXPECT_EQ(SolutionTextFile("/w/model.qel"), "/w/model.TXT");
    EXPECT_EQ(SolutionTextFile("/w/model.txt"), "/w/model.txt.TXT");
}

// Another user's process (played by a child that drops root) gets no word: it cannot
// enter the server's folder, and where it can reach the socket the server hangs up.
TEST(LocalSocketsTest, AnotherUsersProcessIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can act as another user";
    char pattern[] = "/tmp/qel-peer-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string open = pattern;
    ::chmod(open.c_str(), 0755);
    std::string error;
    ASSERT_TRUE(platform::PrepareUserOnlyFolder(open + "/private", error)) << error;
    platform::LocalServer guarded, exposed;
    ASSERT_TRUE(guarded.Listen(open + "/private/s", error)) << error;
    ASSERT_TRUE(exposed.Listen(open + "/s", error)) << error;
    ::chmod((open + "/s").c_str(), 0666);  // as if the mode had been widened
    // The child's status: 3 no connection, 0 connected but never answered, 1 answered.
    auto asNobody = [&](const std::string& path) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(9);
            std::string ignored;
            auto connection = platform::ConnectLocal(path, ignored);
            if (!connection) ::_exit(3);
            connection->WriteAll("INITIATE QEL\tDDE\n");
            connection->WaitReadable(5000);
            ::_exit(connection->ReadAvailable() || connection->Pending() > 0 ? 1 : 0);
        }
        int status = 0;
        int accepted = 0;
        while (::waitpid(pid, &status, WNOHANG) != pid) {
            for (platform::LocalServer* server : {&guarded, &exposed})
                if (server->Accept()) ++accepted;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(accepted, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(asNobody(open + "/private/s"), 3);
    // Only where other users may pass through /tmp can the child reach the widened socket.
    struct stat tmp {};
    if (::stat("/tmp", &tmp) == 0 && (tmp.st_mode & S_IXOTH)) {
        EXPECT_EQ(asNobody(open + "/s"), 0);
    }
    guarded.Close();
    exposed.Close();
    std::error_code ec;
    fs::remove_all(open, ec);
}

// Stands in for the Solve of the program where a test must act while it runs.
class TestHost : public ShellAutomationHost {
public:
    using ShellAutomationHost::ShellAutomationHost;
    AutomationResult Solve() override {
        if (duringSolve) duringSolve();
        return ShellAutomationHost::Solve();
    }
    std::function<void()> duringSolve;
};

class AutomationServerTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        folder_ = test::MakeTempFolder();
        host_.SetMacroLog(Path("macro.log"));
        std::string error;
        ASSERT_TRUE(server_.Start(SocketPath(), error)) << error;
        DocumentSaved = 1;
    }
    void TearDown() override {
        server_.Stop();
        DoingCalcs = 0;
        DDEBusy = 0;
        AutomationRun = 0;
        std::error_code ec;
        fs::remove_all(folder_, ec);
        SolvedTextTest::TearDown();
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    std::string SocketPath() const { return Path("run/automation"); }

    // Sends one command through the client while this thread polls the server.
    AutomationAnswer Call(AutomationCall call) {
        call.socketPath = SocketPath();
        call.timeoutMs = 60000;
        return test::CallWhilePolling(call, [this] { server_.Poll(); });
    }
    AutomationAnswer Request(const std::string& item, const std::string& name = {}) {
        AutomationCall call;
        call.text = item;
        call.name = name;
        return Call(call);
    }
    AutomationAnswer Execute(const std::string& text) {
        AutomationCall call;
        call.execute = true;
        call.text = text;
        return Call(call);
    }
    void PollUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            server_.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        server_.Poll();
    }
    // A model saved as a document and then dropped, so that RUN has to open it.
    void WriteDocument(const std::string& path, const std::string& text) {
        editor_.SetText(text);
        ASSERT_TRUE(SaveDocumentFile(path, false, false));
        editor_.SetText({});
        DocumentSaved = 1;
    }

    std::string folder_;
    HeadlessFileWindows windows_;
    MacroHost macroHost_{editor_};
    int quits_ = 0;
    TestHost host_{windows_, macroHost_, [this] { ++quits_; }};
    AutomationServer server_{host_};
};

TEST_F(AutomationServerTest, OnlyTheUserMayReachTheSocket) {
    struct stat info {};
    ASSERT_EQ(::stat(Path("run").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(SocketPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0077, 0u);
    EXPECT_TRUE(platform::PeerAllowed(::geteuid(), ::geteuid()));
    EXPECT_FALSE(platform::PeerAllowed(::geteuid() + 1, ::geteuid()));
    // A second server at the same place is refused while the first answers.
    AutomationServer second(host_);
    std::string error;
    EXPECT_FALSE(second.Start(SocketPath(), error));
    EXPECT_NE(error.find("another copy"), std::string::npos) << error;
}

TEST_F(AutomationServerTest, AnswersTheApplicationQelUnderAnyTopic) {
    AutomationCall call;
    call.application = "qel";
    call.topic = "anything";
    call.text = "SOLVE";
    editor_.SetText("x = 2\r\n");
    EXPECT_EQ(Call(call).outcome, AutomationOutcome::Done);
    call.application = "QELX";
    EXPECT_EQ(Call(call).outcome, AutomationOutcome::NoAnswer);
    EXPECT_EQ(ValueOf("x"), 2);
}

TEST_F(AutomationServerTest, RunOpensSolvesAndWritesTheSolutionBesideTheDocument) {
    WriteDocument(Path("Model.qel"), "x = 3\r\ny = 2*x\r\n");
    // The name is found whatever its case.
    const AutomationAnswer answer = Request("run", Path("MODEL.QEL"));
    ASSERT_EQ(answer.outcome, AutomationOutcome::Done) << answer.message;
    EXPECT_EQ(ValueOf("y"), 6);
    EXPECT_EQ(windows_.DocumentFile(), Path("Model.qel"));
    const std::string solution = ReadFile(Path("Model.TXT"));
    EXPECT_NE(solution.find("y=6"), std::string::npos) << solution;

    // A name without ".QEL" gets ".TXT" after the whole name; executed alike.
    std::ofstream(Path("plain.txt"), std::ios::binary) << "z = 4\r\n";
    ASSERT_EQ(Execute("RUN " + Path("plain.txt")).outcome, AutomationOutcome::Done);
    EXPECT_NE(ReadFile(Path("plain.txt.TXT")).find("z=4"), std::string::npos);
    EXPECT_EQ(AutomationRun, 0);
}

TEST_F(AutomationServerTest, EveryFailureIsAcknowledgedWithItsReason) {
    WriteDocument(Path("bad.QEL"), "x = 1\r\nx + y = \r\n");
    // A document cut short after its version: named as such, not by a number.
    std::ofstream(Path("cut.QEL"), std::ios::binary) << std::string("\x04X5.2", 5);
    fs::create_directory(Path("folder.QEL"));
    ASSERT_EQ(::mkfifo(Path("pipe.QEL").c_str(), 0600), 0);
    const struct {
        std::string item, name;
        const char* says;
    } cases[] = {
        {"RUN", Path("missing.QEL"), "was not found"},
        {"RUN", "", "No file was named"},
        {"PLAY " + Path("missing.vuv"), "", "was not found"},
        // Nothing that is not a plain file is opened (a pipe would hold the program),
        // and it is named for what it is.
        {"RUN", Path("pipe.QEL"), "pipe.QEL is a pipe, not a file"},
        {"RUN", Path("folder.QEL"), "folder.QEL is a folder, not a file"},
        {"RUN", Path(std::string(5000, 'a')), "too long"},
        {"RUN", Path("a\x01.QEL"), "control characters"},
        // A model that does not compile: no solution file passes for one.
        {"RUN", Path("bad.QEL"), ""},
        {"RUN", Path("cut.QEL"), "(the file ends too early: it was cut short or is damaged)"},
    };
    for (const auto& c : cases) {
        const AutomationAnswer answer = Request(c.item, c.name);
        EXPECT_EQ(answer.outcome, AutomationOutcome::Failed) << c.item << " " << c.name.substr(0, 80);
        EXPECT_NE(answer.message.find(c.says), std::string::npos) << answer.message;
    }
    EXPECT_FALSE(fs::exists(Path("bad.TXT")));
    EXPECT_FALSE(fs::exists(Path("cut.TXT")));
    EXPECT_EQ(Request("PRINT").outcome, AutomationOutcome::Unknown);
    // The program goes on serving.
    editor_.SetText("w = 5\r\n");
    EXPECT_EQ(Request("SOLVE").outcome, AutomationOutcome::Done);
    EXPECT_EQ(ValueOf("w"), 5);
}

TEST_F(AutomationServerTest, PlayRunsTheMacroNamedInAnyCase) {
    std::ofstream(Path("Model.txt"), std::ios::binary) << "a = 7\r\n";
    std::ofstream(Path("m.vuv"), std::ios::binary)
        << "OPEN " << Path("Model.txt") << "\r\nSOLVE\r\nSAVESOL " << Path("PLAYED.TXT") << "\r\n";
    // The request's text is upper-cased, path and all: the file is found all the same.
    const AutomationAnswer answer = Request("play " + Path("m.vuv"));
    ASSERT_EQ(answer.outcome, AutomationOutcome::Done) << answer.message;
    EXPECT_EQ(ValueOf("a"), 7);
    EXPECT_EQ(DDEBusy, 0);
    // As an executed command the case counts.
    EXPECT_EQ(Execute("play " + Path("m.vuv")).outcome, AutomationOutcome::Unknown);
    EXPECT_EQ(Execute("PLAY " + Path("m.vuv")).outcome, AutomationOutcome::Done);
    // A macro that stops reports why.
    std::ofstream(Path("stops.vuv"), std::ios::binary) << "OPEN " << Path("nothere.QEL") << "\r\n";
    const AutomationAnswer stopped = Request("PLAY", Path("stops.vuv"));
    EXPECT_EQ(stopped.outcome, AutomationOutcome::Failed);
    EXPECT_FALSE(stopped.message.empty());
    EXPECT_EQ(quits_, 0);

    // A QUIT line ends the program once the answer has gone, the changed document kept.
    std::ofstream(Path("quits.vuv"), std::ios::binary) << "QUIT\r\n";
    windows_.SetDocumentFile(Path("changed.QEL"));
    DocumentSaved = 0;
    EXPECT_EQ(Request("PLAY", Path("quits.vuv")).outcome, AutomationOutcome::Done);
    EXPECT_EQ(quits_, 1);
    EXPECT_TRUE(fs::exists(Path("~changed.QEL")));
}

TEST_F(AutomationServerTest, WhileACalculationRunsEveryCommandIsAnsweredBusy) {
    editor_.SetText("x = 2\r\n");
    DoingCalcs = 1;
    for (const char* item : {"SOLVE", "QUIT", "RUN"}) EXPECT_EQ(Request(item, Path("x.QEL")).outcome, AutomationOutcome::Busy) << item;
    DoingCalcs = 0;
    // A macro playing: a PLAY is not run.
    std::ofstream(Path("m.vuv"), std::ios::binary) << "UNITS K\r\n";
    DDEBusy = 1;
    EXPECT_EQ(Request("PLAY", Path("m.vuv")).outcome, AutomationOutcome::Busy);
    DDEBusy = 0;
    // A dialog waiting for the user.
    host_.SetUserBusyCheck([] { return true; });
    EXPECT_EQ(Request("RUN", Path("x.QEL")).outcome, AutomationOutcome::Busy);
    host_.SetUserBusyCheck(nullptr);
    EXPECT_EQ(quits_, 0);

    // Commands that arrive while one runs (the calculation lets events through)
    // are answered, never run inside it.
    AutomationAnswer inner;
    host_.duringSolve = [&] {
        host_.duringSolve = nullptr;
        inner = Request("SOLVE");
    };
    EXPECT_EQ(Request("SOLVE").outcome, AutomationOutcome::Done);
    EXPECT_EQ(inner.outcome, AutomationOutcome::Busy);
    EXPECT_EQ(ValueOf("x"), 2);
}

TEST_F(AutomationServerTest, QuitKeepsAChangedDocumentInItsAutoSaveFileFirst) {
    editor_.SetText("x = 1\r\n");
    windows_.SetDocumentFile(Path("work.QEL"));
    DocumentSaved = 0;
    ASSERT_EQ(Execute("QUIT").outcome, AutomationOutcome::Done);
    EXPECT_EQ(quits_, 1);
    EXPECT_TRUE(fs::exists(Path("~work.QEL")));
    EXPECT_TRUE(fs::exists(Path("work.QEL")) == false);

    // RUN keeps it too before it opens the other document.
    fs::remove(Path("~work.QEL"));
    WriteDocument(Path("other.QEL"), "y = 2\r\n");
    editor_.SetText("x = 1\r\n");
    DocumentSaved = 0;
    ASSERT_EQ(Request("RUN", Path("other.QEL")).outcome, AutomationOutcome::Done);
    EXPECT_TRUE(fs::exists(Path("~work.QEL")));

    // When it cannot be written, the program does not end and the model stays.
    windows_.SetDocumentFile(Path("gone/work.QEL"));
    editor_.SetText("x = 9\r\n");
    DocumentSaved = 0;
    const AutomationAnswer refused = Request("QUIT");
    EXPECT_EQ(refused.outcome, AutomationOutcome::Failed);
    EXPECT_EQ(quits_, 1);
    EXPECT_EQ(Request("RUN", Path("other.QEL")).outcome, AutomationOutcome::Failed);
    EXPECT_EQ(editor_.Text(), "x = 9\r\n");
}

// Work that an earlier auto-save kept and nobody has recovered yet (newer than its
// document, not written by this program) is never written over by QUIT or RUN: the
// command fails with the reason and the program keeps running.
TEST_F(AutomationServerTest, AnAutoSaveThatAwaitsAChoiceIsNotWrittenOver) {
    WriteDocument(Path("work.QEL"), "x = 1\r\n");
    std::ofstream(Path("~work.QEL"), std::ios::binary) << "the work of a session that stopped";
    fs::last_write_time(Path("work.QEL"), fs::file_time_type::clock::now() - std::chrono::minutes(5));
    windows_.SetDocumentFile(Path("work.QEL"));
    editor_.SetText("x = 3\r\n");
    DocumentSaved = 0;
    for (const bool quit : {true, false}) {
        const AutomationAnswer answer = quit ? Execute("QUIT") : Request("RUN", Path("work.QEL"));
        EXPECT_EQ(answer.outcome, AutomationOutcome::Failed);
        EXPECT_EQ(answer.message, "The auto-save file " + Path("~work.QEL") +
                                      " holds work that was not recovered yet and was not written over.  Open work.QEL "
                                      "at the desktop to recover the work or let it go.");
        EXPECT_EQ(ReadFile(Path("~work.QEL")), "the work of a session that stopped");
        EXPECT_EQ(quits_, 0);
        EXPECT_EQ(editor_.Text(), "x = 3\r\n");
    }
}

// A macro played for another program may NEW or OPEN while the desktop holds typed
// work nobody saved: the work goes to its auto-save file first (and stays there,
// offered when the document opens again), or, when that holds work not recovered
// yet, the line is refused and nothing is replaced.
TEST_F(AutomationServerTest, PlayedNewAndOpenKeepTheChangedDocumentFirst) {
    const fs::path before = fs::current_path();
    fs::current_path(folder_);
    WriteDocument(Path("other.QEL"), "z = 1\r\n");
    std::ofstream(Path("new.vuv"), std::ios::binary) << "NEW\r\n";
    std::ofstream(Path("open.vuv"), std::ios::binary) << "OPEN " << Path("other.QEL") << "\r\n";
    const struct {
        const char* macro;
        const char* document;  // empty: untitled
        const char* kept;      // the file that keeps the work
        const char* after;     // the Equations text afterwards
    } cases[] = {
        {"new.vuv", "work.QEL", "~work.QEL", ""},
        {"open.vuv", "work.QEL", "~work.QEL", "z = 1\r\n"},
        {"new.vuv", "pump.txt", "~pump.txt.QEL", ""},
        {"open.vuv", "", "UNTITLED~.QEL", "z = 1\r\n"},
        // Untitled work kept before is never written over.
        {"new.vuv", "", "UNTITLED~2.QEL", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.macro) + " " + c.document);
        editor_.SetText("typed = 7\r\n");
        windows_.SetDocumentFile(*c.document ? Path(c.document) : std::string());
        DocumentSaved = 0;
        fs::remove(Path("~work.QEL"));
        fs::remove(Path("~pump.txt.QEL"));
        const AutomationAnswer answer = Request("PLAY", Path(c.macro));
        ASSERT_EQ(answer.outcome, AutomationOutcome::Done) << answer.message;
        EXPECT_EQ(editor_.Text(), c.after);
        EXPECT_NE(ReadFile(Path("macro.log")).find("The changed document was kept in " + Path(c.kept)), std::string::npos)
            << ReadFile(Path("macro.log"));
        ASSERT_TRUE(fs::exists(Path(c.kept)));
        ASSERT_TRUE(ReadDocumentFile(false, Path(c.kept)));
        EXPECT_EQ(editor_.Text(), "typed = 7\r\n");
    }
    EXPECT_TRUE(fs::exists(Path("UNTITLED~.QEL")));

    // Kept work nobody recovered: refused, the typed work left open and the kept file as it was.
    WriteDocument(Path("work.QEL"), "x = 1\r\n");
    std::ofstream(Path("~work.QEL"), std::ios::binary) << "the work of a session that stopped";
    for (const char* macro : {"new.vuv", "open.vuv"}) {
        editor_.SetText("typed = 8\r\n");
        windows_.SetDocumentFile(Path("work.QEL"));
        windows_.AutoSaveFile().clear();
        DocumentSaved = 0;
        const AutomationAnswer answer = Request("PLAY", Path(macro));
        EXPECT_EQ(answer.outcome, AutomationOutcome::Failed) << macro;
        EXPECT_NE(answer.message.find("holds work that was not recovered yet"), std::string::npos) << answer.message;
        EXPECT_EQ(editor_.Text(), "typed = 8\r\n");
        EXPECT_EQ(windows_.DocumentFile(), Path("work.QEL"));
        EXPECT_EQ(DocumentSaved, 0);
        EXPECT_EQ(ReadFile(Path("~work.QEL")), "the work of a session that stopped");
    }
    // The auto-save this session recovered holds the work now: kept, not deleted.
    windows_.AutoSaveFile() = Path("~work.QEL");
    ASSERT_EQ(Request("PLAY", Path("new.vuv")).outcome, AutomationOutcome::Done);
    ASSERT_TRUE(ReadDocumentFile(false, Path("~work.QEL")));
    EXPECT_EQ(editor_.Text(), "typed = 8\r\n");
    EXPECT_TRUE(windows_.AutoSaveFile().empty());
    fs::current_path(before);
}

// What RUN and QUIT put aside is kept whole: a changed model opened from text, with
// a Parametric table solved in it, goes to its auto-save file in the document form,
// which opens again with the table and its results.
TEST_F(AutomationServerTest, TheAutoSaveOfAModelOpenedFromTextKeepsItsTables) {
    editor_.SetText("cp = 4.18\r\nT1 = 20\r\nm = 2\r\nq = m*cp*(T2 - T1)\r\n");
    std::ofstream(Path("table.vuv"), std::ios::binary) << "NEWTABLE 3 T2 q\r\nALTERVAL T2 FIRST=40 INC=20\r\nSOLVETABLE\r\n";
    ASSERT_EQ(Request("PLAY", Path("table.vuv")).outcome, AutomationOutcome::Done) << ReadFile(Path("macro.log"));
    WriteDocument(Path("other.QEL"), "z = 1\r\n");
    editor_.SetText("cp = 4.18\r\nT1 = 20\r\nm = 2\r\nq = m*cp*(T2 - T1)\r\n");
    const Extended q[] = {167.2L, 334.4L, 501.6L};  // 2 kg * 4.18 kJ/kg-K * (T2 - 20 C)
    for (const char* command : {"RUN", "QUIT"}) {
        windows_.SetDocumentFile(Path("hx.txt"));
        DocumentSaved = 0;
        fs::remove(Path("~hx.txt.QEL"));
        const AutomationAnswer answer = std::string(command) == "RUN" ? Request("RUN", Path("other.QEL")) : Execute("QUIT");
        ASSERT_EQ(answer.outcome, AutomationOutcome::Done) << command << ": " << answer.message;
        EXPECT_FALSE(fs::exists(Path("~hx.txt"))) << command;
        FreeTableForms();
        ASSERT_TRUE(ReadDocumentFile(false, Path("~hx.txt.QEL"))) << command;
        const TTableForm* table = TableFormOf(ParametricTableKind);
        ASSERT_NE(table, nullptr) << command;
        ASSERT_EQ(TableRows[ParametricTableKind], 3) << command;
        for (int32_t r = 1; r <= 3; ++r)
            EXPECT_NEAR(TableFormOf(ParametricTableKind)->GetMyCell(r, 2, CellWantsEither), q[r - 1], 1E-9L) << command;
    }
}

// RUN's output file holds every result, the elements of arrays too, with all the
// digits a double holds.
TEST_F(AutomationServerTest, RunWritesEveryResultWithAllItsDigits) {
    WriteDocument(Path("Arrays.QEL"), "DUPLICATE i=1,3\r\n  x[i] = i/3\r\nEND\r\ny = 2/3\r\n");
    ASSERT_EQ(Request("RUN", Path("Arrays.QEL")).outcome, AutomationOutcome::Done);
    const std::string written = ReadFile(Path("Arrays.TXT"));
    for (const char* line : {"x[1]=0.33333333333333333\r\n", "x[2]=0.66666666666666667\r\n", "x[3]=1\r\n",
                             "y=0.66666666666666667\r\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line << " in\n" << written;
}

TEST_F(AutomationServerTest, AClientThatHangsUpOrFloodsLeavesTheServerUsable) {
    editor_.SetText("x = 3\r\n");
    std::string error;
    {
        // Gone before its answer comes.
        auto connection = platform::ConnectLocal(SocketPath(), error);
        ASSERT_TRUE(connection) << error;
        ASSERT_TRUE(connection->WriteAll("INITIATE QEL\tDDE\nREQUEST SOLVE\t\n"));
    }
    for (int i = 0; i < 20; ++i) server_.Poll();
    {
        // A line without end: answered and dropped.
        auto connection = platform::ConnectLocal(SocketPath(), error);
        ASSERT_TRUE(connection);
        ASSERT_TRUE(connection->WriteAll("INITIATE QEL\tDDE\n"));
        std::atomic<bool> finished = false;
        std::thread flood([&] {
            connection->WriteAll("REQUEST RUN\t" + std::string(100000, 'x'));
            finished = true;
        });
        PollUntil([&] { return finished.load(); });
        flood.join();
        std::string line;
        PollUntil([&] {
            connection->ReadAvailable();
            return connection->TakeLine(line) && line.rfind("CalcsDone", 0) == 0;
        });
        EXPECT_NE(line.find("too long"), std::string::npos) << line;
    }
    {
        // No conversation without the initiate.
        auto connection = platform::ConnectLocal(SocketPath(), error);
        ASSERT_TRUE(connection);
        ASSERT_TRUE(connection->WriteAll("REQUEST QUIT\t\n"));
        for (int i = 0; i < 20; ++i) server_.Poll();
        EXPECT_EQ(quits_, 0);
    }
    EXPECT_EQ(Request("SOLVE").outcome, AutomationOutcome::Done);
    EXPECT_EQ(ValueOf("x"), 3);
}

// The command-line client, as a script would run it.
TEST_F(AutomationServerTest, TheClientProgramWaitsForCalcsDoneAndEndsWithItsStatus) {
    const std::string program = platform::JoinPath(test::ProgramDataFolder(), "qelremote");
    ASSERT_TRUE(fs::exists(program)) << program;
    editor_.SetText("x = 4\r\n");
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {program, "--socket", SocketPath(), "--timeout", "60"});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
        int status = 0;
        PollUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; });
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run({"request", "SOLVE"}), 0);
    EXPECT_EQ(ValueOf("x"), 4);
    EXPECT_EQ(run({"request", "RUN", Path("missing.QEL")}), 1);
    // A relative name is taken from the client's folder.
    EXPECT_EQ(run({"execute", "RUN", "missing.QEL"}), 1);
    EXPECT_EQ(run({"execute", "solve"}), 4);
    EXPECT_EQ(run({"--app", "QELX", "request", "SOLVE"}), 2);
    DoingCalcs = 1;
    EXPECT_EQ(run({"execute", "QUIT"}), 3);
    DoingCalcs = 0;
    EXPECT_EQ(quits_, 0);
}

// --timeout takes whole seconds from 1 to 1000000: anything else is a usage error,
// status 2, before any connection (no overflow into a negative wait, which would wait
// for ever).
TEST_F(AutomationServerTest, TheClientProgramTakesOnlyWholeSecondsInRangeAsItsTimeout) {
    const std::string program = platform::JoinPath(test::ProgramDataFolder(), "qelremote");
    ASSERT_TRUE(fs::exists(program)) << program;
    editor_.SetText("x = 4\r\n");
    auto run = [&](const std::string& timeout, std::string& said) {
        std::vector<std::string> args = {program, "--socket", SocketPath(), "--timeout", timeout, "request", "SOLVE"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, Path("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
        int status = 0;
        PollUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; });
        said = ReadFile(Path("stderr.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    for (const std::string timeout : {"3000000", "1000001", "99999999999999999999", "-5", "nan", "1.5", "0", "", "1e3", "5s"}) {
        std::string said;
        EXPECT_EQ(run(timeout, said), 2) << timeout;
        EXPECT_EQ(said.rfind("qelremote: --timeout takes whole seconds from 1 to 1000000, not " + timeout + "\nusage:", 0),
                  0u)
            << said;
    }
    std::string said;
    EXPECT_EQ(run("1000000", said), 0) << said;
}

}  // namespace
}  // namespace qel
