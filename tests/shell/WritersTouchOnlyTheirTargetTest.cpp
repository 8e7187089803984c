// Every writer of the program, each run in a folder that also holds files whose
// names differ from its target only in letter case or in extension, beside the model
// and the model's own text: by checksum, the target is the only file that changes,
// and no other file appears. Names the program picks (the RUN solution file, the
// auto-save, the printout) are held to it as much as the names a user writes.
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/base/WholeFiles.h"
#include "core/settings/Settings.h"
#include "platform/PrintDevice.h"
#include "shell/AutoSaveFiles.h"
#include "shell/DocumentFile.h"
#include "shell/FileCommands.h"
#include "shell/HeadlessFileWindows.h"
#include "shell/MainFrameState.h"
#include "shell/automation/AutomationServer.h"
#include "shell/automation/RunSolutionFile.h"
#include "support/AutomationCalls.h"
#include "support/SolvedTextTest.h"
#include "support/StandInPrinters.h"
#include "tables/OpenTables.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

// FNV-1a over the bytes: any change of a byte changes it.
uint64_t Checksum(const std::string& path) {
    std::vector<uint8_t> bytes;
    ReadFileWithLimit(path, bytes, NoReadLimit);
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h ^ bytes.size();
}

std::map<std::string, uint64_t> Snapshot(const std::string& folder) {
    std::map<std::string, uint64_t> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = Checksum(entry.path().string());
    return files;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The names beside a target that a careless writer could take: its letters in other
// cases, and its stem with other extensions.
std::vector<std::string> Decoys(const std::string& target) {
    const std::size_t dot = target.find('.');
    const std::string stem = target.substr(0, dot), ext = target.substr(dot);
    std::vector<std::string> names = {Upper(stem) + ext, Lower(stem) + ext, stem + Upper(ext), stem + Lower(ext),
                                      Upper(target),     Lower(target)};
    for (const char* other : {".QEL", ".TXT", ".txt", ".CSV", ".XPT", ".LIB", ".LKT", ".pdf", ".QEL.QEL"})
        names.push_back(stem + other);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::erase(names, target);
    return names;
}

// The model every case works on: a solution with units, a Parametric table, a Lookup
// table and an Arrays table are made from it by the setup lines.
const char* const ModelText =
    "x = 2 \"[m]\"\r\ny = 3*x\r\nDUPLICATE i=1,3\r\n  a[i] = i*x\r\nEND\r\n";
const char* const Tables =
    "NEWTABLE 2 x y\r\nALTERVAL x FIRST=1 INC=1\r\nSOLVETABLE\r\nNEWLOOK ROWS 2 COLS 2\r\nLOOKUP[1,1]=5\r\n"
    "LOOKUP[2,2]=7\r\n";

class WritersTouchOnlyTheirTargetTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        Preferences.UseArraysWindow = 1;
        platform::InstallPrinters(&printers_);
        logs_ = test::MakeTempFolder();
        host_.SetMacroLog(logs_ + "/macro.log");
        std::string error;
        ASSERT_TRUE(server_.Start(logs_ + "/run/automation", error)) << error;
    }
    void TearDown() override {
        server_.Stop();
        platform::InstallPrinters(nullptr);
        AutomationRun = 0;
        FreeTableForms();
        std::error_code ec;
        fs::remove_all(logs_, ec);
        for (const std::string& f : folders_) fs::remove_all(f, ec);
        SolvedTextTest::TearDown();
    }

    AutomationAnswer Request(const std::string& item, const std::string& name = {}) {
        AutomationCall call;
        call.socketPath = logs_ + "/run/automation";
        call.timeoutMs = 60000;
        call.text = item;
        call.name = name;
        return test::CallWhilePolling(call, [this] { server_.Poll(); });
    }
    // Plays macro lines (FOLDER stands for the case's folder) from a file kept
    // outside it; the run must end without an error (or, when the last line leaves
    // something out and says so, with problems logged).
    void Play(const std::string& lines, bool problemsLogged = false) {
        std::string text = lines;
        for (std::size_t at; (at = text.find("FOLDER")) != std::string::npos;) text.replace(at, 6, folder_);
        std::ofstream(logs_ + "/m.vuv", std::ios::binary) << text;
        const AutomationAnswer answer = Request("PLAY", logs_ + "/m.vuv");
        if (problemsLogged) {
            ASSERT_NE(answer.message.find("Problems were logged"), std::string::npos) << lines << ": " << answer.message;
            return;
        }
        ASSERT_EQ(answer.outcome, AutomationOutcome::Done) << lines << ": " << answer.message;
    }
    // A new folder holding the model as a document and as its own text.
    void NewFolder() {
        FreeTableForms();
        folder_ = test::MakeTempFolder();
        folders_.push_back(folder_);
        editor_.SetText(ModelText);
        ASSERT_TRUE(SaveDocumentFile(folder_ + "/model.QEL", false, false));
        std::ofstream(folder_ + "/model.txt", std::ios::binary) << ModelText;
        windows_.SetDocumentFile({});
        windows_.AutoSaveFile().clear();
        DocumentSaved = 1;
    }

    // Runs setup, lays the decoys, runs write, then holds the folder to it: the
    // target (the name write returns) changed or was made, and nothing else did.
    void Check(const std::string& what, const std::string& setup, const std::vector<std::string>& decoys,
               const std::function<std::string()>& write, const std::function<void()>& prepare = {}) {
        SCOPED_TRACE(what);
        NewFolder();
        if (prepare) prepare();
        if (!setup.empty()) Play(setup);
        for (const std::string& decoy : decoys)
            if (!fs::exists(folder_ + "/" + decoy)) std::ofstream(folder_ + "/" + decoy, std::ios::binary) << decoy;
        const std::map<std::string, uint64_t> before = Snapshot(folder_);
        const std::string written = write();
        const std::map<std::string, uint64_t> after = Snapshot(folder_);
        ASSERT_TRUE(after.count(written)) << written << " was not written";
        EXPECT_TRUE(!before.count(written) || before.at(written) != after.at(written)) << written << " did not change";
        for (const auto& [name, sum] : before) {
            if (name != written) {
                EXPECT_EQ(after.count(name) ? after.at(name) : 0, sum) << name << " changed or went";
            }
        }
        for (const auto& [name, sum] : after) EXPECT_TRUE(before.count(name) || name == written) << name << " appeared";
    }
    // A writer that is one macro line; its target is the name it writes.
    void CheckLine(const std::string& setup, const std::string& line, const std::string& target,
                   bool problemsLogged = false) {
        Check(line, setup, Decoys(target), [&] {
            Play(line + "\r\n", problemsLogged);
            return target;
        });
    }

    std::string folder_;
    std::string logs_;
    std::vector<std::string> folders_;
    test::StandInPrinters printers_;
    HeadlessFileWindows windows_;
    MacroHost macroHost_{editor_};
    ShellAutomationHost host_{windows_, macroHost_, [] {}};
    AutomationServer server_{host_};
};

const std::string Solved = "OPEN FOLDER/model.QEL\r\nSOLVE\r\n";

TEST_F(WritersTouchOnlyTheirTargetTest, SaveInEachForm) {
    // The text forms keep the equations only, and log what they leave out.
    for (const char* target : {"Out.QEL", "Out.txt", "Out.xpt", "Out.Lib"}) {
        const bool text = std::string(target) == "Out.txt" || std::string(target) == "Out.Lib";
        CheckLine(Solved + Tables, std::string("SAVE FOLDER/") + target, target, text);
    }
}

TEST_F(WritersTouchOnlyTheirTargetTest, SolutionAndTableFiles) {
    CheckLine(Solved, "SAVESOL FOLDER/Sol.txt", "Sol.txt");
    CheckLine(Solved + "SAVESOL FOLDER/Sol.txt\r\n", "SAVESOL FOLDER/Sol.txt /APPEND", "Sol.txt");
    CheckLine(Solved, "SAVESOL FOLDER/Sol.txt /APPEND", "Sol.txt");
    CheckLine(Solved + Tables, "SAVETABLE FOLDER/Par.csv", "Par.csv");
    CheckLine(Solved + Tables + "SAVETABLE FOLDER/Par.csv\r\n", "SAVETABLE FOLDER/Par.csv /APPEND", "Par.csv");
    CheckLine(Solved, "SAVEARR FOLDER/Arr.txt", "Arr.txt");
    for (const char* target : {"Look.txt", "Look.csv", "Look.lkt"})
        CheckLine(Solved + Tables, std::string("SAVELOOK FOLDER/") + target, target);
    CheckLine(Solved + Tables + "SAVELOOK FOLDER/Look.txt\r\n", "SAVELOOK FOLDER/Look.txt /APPEND", "Look.txt");
    CheckLine(Solved + Tables, "SAVELOOK FOLDER/Look.csv /APPEND", "Look.csv");
}

TEST_F(WritersTouchOnlyTheirTargetTest, ExportDirective) {
    for (const char* directive : {"$Export FOLDER/Exp.csv x y", "$Export /A FOLDER/Exp.csv x y"}) {
        Check(
            directive, "OPEN FOLDER/model.QEL\r\n", Decoys("Exp.csv"),
            [&] {
                Play("SOLVE\r\n");
                return std::string("Exp.csv");
            },
            [&] {
                std::string text = std::string(directive) + "\r\n" + ModelText;
                text.replace(text.find("FOLDER"), 6, folder_);
                editor_.SetText(text);
                EXPECT_TRUE(SaveDocumentFile(folder_ + "/model.QEL", false, false));
            });
    }
}

// RUN writes the solution to the name it gives (MODEL.TXT for MODEL.QEL) when that
// holds no file of the user's; beside the model's own text, or files of those letters
// in another case, it writes a name of its own and says so.
TEST_F(WritersTouchOnlyTheirTargetTest, RunSolutionFile) {
    std::string said;
    auto run = [&](const std::string& document) {
        return [&, document] {
            DocumentSaved = 1;
            const AutomationAnswer answer = Request("RUN", folder_ + "/" + document);
            EXPECT_EQ(answer.outcome, AutomationOutcome::Done) << answer.message;
            said = answer.message;
            const std::string prefix = "The solution was written to " + folder_ + "/";
            if (said.rfind(prefix, 0) != 0) return document.substr(0, document.find('.')) + ".TXT";
            return said.substr(prefix.size(), said.find(':') - prefix.size());
        };
    };
    // model.txt, the model's text, has the letters of model.TXT in another case (so
    // have the decoys; the first of them is named).
    Check("beside the model's text", {}, Decoys("model.TXT"), run("model.QEL"));
    // A message holds 255 characters; under a long temporary folder its tail is cut.
    const std::string whole = "The solution was written to " + folder_ + "/model_solution.TXT: " + folder_ +
                              "/MODEL.TXT has the letters of " + folder_ + "/model.TXT in another case, and was left as it is.";
    EXPECT_EQ(said, whole.substr(0, 255));
    // Files of the name's letters in other cases.
    Check("beside files of other case", "SAVE FOLDER/Run.QEL\r\n", Decoys("Run.TXT"), run("Run.QEL"));
    EXPECT_NE(said.find("Run_solution.TXT"), std::string::npos) << said;
    // Nothing in the way (files of other extensions only): the name RUN gives.
    std::vector<std::string> others = Decoys("Alone.TXT");
    std::erase_if(others, [](const std::string& name) { return Upper(name) == "ALONE.TXT"; });
    Check("alone", "SAVE FOLDER/Alone.QEL\r\n", others, [&] {
        const std::string written = run("Alone.QEL")();
        EXPECT_EQ(said, "");
        return written;
    });
}

// RUN writes over a solution only on evidence that it wrote it: its mark for exactly
// the bytes there, or (where the file system keeps no marks) its form with this
// model's names in their order. A parameter file of name=value lines, an empty file,
// a solution changed since, or a link to another file are the user's.
TEST_F(WritersTouchOnlyTheirTargetTest, RunOverItsOwnSolutionOnly) {
    NewFolder();
    Play("SAVE FOLDER/Pump.QEL\r\n");
    auto run = [&] {
        const AutomationAnswer answer = Request("RUN", folder_ + "/Pump.QEL");
        EXPECT_EQ(answer.outcome, AutomationOutcome::Done) << answer.message;
        return answer.message;
    };
    const std::string pump = folder_ + "/Pump.TXT";
    EXPECT_EQ(run(), "");
    const uint64_t first = Checksum(pump);
    // Its own marked solution is written over.
    EXPECT_EQ(run(), "");
    EXPECT_EQ(Checksum(pump), first);
    // Where the file system keeps marks, RUN's form without RUN's mark is the user's:
    // the mark taken off, a solution edited with sed (a new file), or the user's own
    // lines naming this model's variables.
    std::ifstream in(pump, std::ios::binary);
    const std::string solution((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string unmarked = "Pump_solution.TXT: " + pump + " is not a solution RUN wrote (it lacks RUN's mark";
    for (const std::string& bytes : {solution, solution.substr(0, solution.find("\r\n") + 2), std::string("x=5\r\ny=99\r\n")}) {
        fs::remove(pump);
        fs::remove(folder_ + "/Pump_solution.TXT");
        std::ofstream(pump, std::ios::binary) << bytes;
        const uint64_t mine = Checksum(pump);
        EXPECT_NE(run().find(unmarked), std::string::npos) << bytes;
        EXPECT_EQ(Checksum(pump), mine);
        EXPECT_EQ(Checksum(folder_ + "/Pump_solution.TXT"), first);
    }
    fs::remove(pump);
    fs::remove(folder_ + "/Pump_solution.TXT");
    // Where it keeps none, RUN's form naming this model's variables in their order is
    // RUN's; other names, or another form, are the user's. Where it keeps them, none
    // of these is RUN's without its mark.
    const auto bytesOf = [](const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); };
    const struct {
        std::string bytes;
        TSolutionFile withoutMarks, withMarks;
    } files[] = {
        {solution, TSolutionFile::Runs, TSolutionFile::Unmarked},
        {"x=5\r\nq=99\r\n", TSolutionFile::Users, TSolutionFile::Unmarked},
        {solution.substr(0, solution.find("\r\n") + 2), TSolutionFile::Users, TSolutionFile::Unmarked},
        {"", TSolutionFile::Users, TSolutionFile::Users},
        {std::string("{$DS.}") + ModelText, TSolutionFile::Users, TSolutionFile::Users},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.bytes);
        EXPECT_EQ(JudgeSolutionFile(bytesOf(f.bytes), "", [] { return false; }, solution), f.withoutMarks);
        EXPECT_EQ(JudgeSolutionFile(bytesOf(f.bytes), "", [] { return true; }, solution), f.withMarks);
    }
    const std::string precious = folder_ + "/precious.dat";
    std::ofstream(precious, std::ios::binary) << "x=5\r\ny=15\r\n";
    const struct {
        const char* name;
        std::string bytes;  // written in place (the mark of the file stays), or a link
        bool link;
        const char* why;
    } users[] = {
        {"parameters", "D=0.1\r\nL=20\r\n", false, "is not a solution RUN wrote"},
        {"one line of the model's", "x=1\r\n", false, "is not a solution RUN wrote"},
        {"empty", "", false, "is not a solution RUN wrote"},
        {"the model's text", std::string("{$DS.}") + ModelText, false, "is not a solution RUN wrote"},
        {"a link", "", true, "is a link to another file"},
    };
    for (const auto& c : users) {
        SCOPED_TRACE(c.name);
        fs::remove(folder_ + "/Pump_solution.TXT");
        EXPECT_EQ(run(), "");  // the solution of its own again, marked
        if (c.link) {
            fs::remove(pump);
            fs::create_symlink(precious, pump);
        } else {
            std::ofstream(pump, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc) << c.bytes;
        }
        const uint64_t mine = Checksum(pump), kept = Checksum(precious);
        EXPECT_NE(run().find("Pump_solution.TXT: " + pump + " " + c.why), std::string::npos);
        EXPECT_EQ(Checksum(pump), mine);
        EXPECT_EQ(Checksum(precious), kept);
        EXPECT_EQ(fs::is_symlink(pump), c.link);
        EXPECT_EQ(Checksum(folder_ + "/Pump_solution.TXT"), first);
        fs::remove(pump);
    }
    // Every name taken: nothing is written, and the answer says so.
    std::ofstream(pump, std::ios::binary) << "{$DS.}" << ModelText;
    for (const char* name : {"Pump_solution.TXT", "Pump_solution2.TXT", "Pump_solution3.TXT", "Pump_solution4.TXT",
                             "Pump_solution5.TXT", "Pump_solution6.TXT", "Pump_solution7.TXT", "Pump_solution8.TXT",
                             "Pump_solution9.TXT"})
        std::ofstream(folder_ + "/" + name, std::ios::binary) << "mine";
    const std::map<std::string, uint64_t> before = Snapshot(folder_);
    const AutomationAnswer refused = Request("RUN", folder_ + "/Pump.QEL");
    EXPECT_EQ(refused.outcome, AutomationOutcome::Failed);
    EXPECT_EQ(refused.message, "The solution was not written: " + folder_ + "/Pump.TXT and the names tried after it are files of yours.");
    EXPECT_EQ(Snapshot(folder_), before);
}

TEST_F(WritersTouchOnlyTheirTargetTest, AutoSave) {
    for (const char* document : {"model.QEL", "model.txt"}) {
        const std::string target = fs::path(AutoSaveFileName(document)).filename().string();
        Check(std::string("auto-save of ") + document, {}, Decoys(target), [&] {
            OpenFileName(windows_, folder_ + "/" + document);
            editor_.SetText(std::string(ModelText) + "z = 1\r\n");
            DocumentSaved = 0;
            EXPECT_TRUE(WriteAutoSaveFile(windows_, AutoSaveFileName(windows_.DocumentFile())));
            return target;
        });
    }
}

TEST_F(WritersTouchOnlyTheirTargetTest, PrintToPdf) {
    CheckLine(Solved, "PRINT EQU SOL", "model.pdf");
}

}  // namespace
}  // namespace qel
