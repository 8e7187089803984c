// A macro run from the command line, unattended: its log never replaces the macro,
// a fatal fault is written to the log and ends the run instead of waiting for an
// answer to a box, and so is every message a box would have shown.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include "plots/model/PlotWindowModel.h"
#include "plots/property/PropPlotKeptData.h"
#include "shell/HeadlessFileWindows.h"
#include "shell/FatalErrorSave.h"
#include "shell/macros/CommandLineMacro.h"
#include "support/SolvedTextTest.h"
#include "support/StandInPrinters.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

// A program whose tables cannot be kept: a fault no command catches.
class FaultingHost : public MacroHost {
public:
    using MacroHost::MacroHost;
    void AdoptTable(std::unique_ptr<TTableForm>) override { throw std::runtime_error("table refused"); }
};

class CommandLineMacroTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        folder_ = test::MakeTempFolder();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
        SolvedTextTest::TearDown();
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    HeadlessFileWindows windows_;
    std::string folder_;
};

// The same file by another name (a hard or a symbolic link) is the same file.
TEST_F(CommandLineMacroTest, ALogThatIsTheMacroFileItselfIsRefused) {
    const std::string macro = Path("m.vuv");
    const std::string text = "UNITS K\r\n";
    std::ofstream(macro, std::ios::binary) << text;
    fs::create_hard_link(macro, Path("hard.log"));
    fs::create_symlink("m.vuv", Path("soft.log"));
    for (const std::string& log : {macro, Path("hard.log"), Path("soft.log"), Path("./m.vuv")}) {
        MacroHost host(editor_);
        EXPECT_EQ(RunCommandLineMacro(host, windows_, macro, log), 2) << log;
        EXPECT_EQ(test::ReadFileText(macro), text) << log;
    }
    MacroHost host(editor_);
    EXPECT_EQ(RunCommandLineMacro(host, windows_, macro, Path("m.log")), 0);
    EXPECT_EQ(test::ReadFileText(macro), text);
}

// A macro or a log that cannot be used is refused with the reason, status 2, before
// any line runs (the macro's UNITS K would make temperatures absolute).
TEST_F(CommandLineMacroTest, AMacroOrALogThatCannotBeUsedIsRefusedWithItsReason) {
    const std::string macro = Path("m.vuv");
    std::ofstream(macro, std::ios::binary) << "UNITS K\r\n";
    // Sparse: no disk space taken. 16 MB is the most a macro holds.
    std::ofstream(Path("big.vuv"), std::ios::binary) << "UNITS K\r\n";
    fs::resize_file(Path("big.vuv"), (std::uintmax_t{16} << 20) + 1);
    std::ofstream(Path("whole.vuv"), std::ios::binary) << "UNITS K\r\n";
    fs::resize_file(Path("whole.vuv"), std::uintmax_t{16} << 20);
    fs::create_symlink(Path("nowhere/target.log"), Path("dangling.log"));
    fs::create_symlink(Path("loop2.log"), Path("loop1.log"));
    fs::create_symlink(Path("loop1.log"), Path("loop2.log"));
    const struct {
        std::string macro, log;
        std::string said;  // on standard error
    } cases[] = {
        {Path("big.vuv"), Path("m.log"), "qel: " + Path("big.vuv") + " is larger than 16 MB and was not read.\n"},
        {Path("none.vuv"), Path("m.log"), "qel: File " + Path("none.vuv") + " was not found.\n"},
        {macro, Path("dangling.log"),
         "qel: the macro log " + Path("dangling.log") + " cannot be written: " + Path("dangling.log") + " is a link to " +
             Path("nowhere/target.log") + ", which does not exist (I/O error 2).\n"},
        {macro, Path("loop1.log"),
         "qel: the macro log " + Path("loop1.log") + " cannot be written: Too many levels of symbolic links (I/O error 140).\n"},
        {macro, Path("nodir/m.log"),
         "qel: the macro log " + Path("nodir/m.log") + " cannot be written: The folder " + Path("nodir") +
             " does not exist (I/O error 2).\n"},
    };
    for (const auto& c : cases) {
        MacroHost host(editor_);
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunCommandLineMacro(host, windows_, c.macro, c.log), 2) << c.said;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(UnitSettings.AbsoluteTemperature, 0) << c.said;
    }
    // Exactly 16 MB is a macro: its first line runs.
    MacroHost host(editor_);
    EXPECT_EQ(RunCommandLineMacro(host, windows_, Path("whole.vuv"), Path("m.log")), 1);
    EXPECT_EQ(UnitSettings.AbsoluteTemperature, 1);
}

TEST_F(CommandLineMacroTest, AFatalFaultIsLoggedAndEndsTheRunWithAFailingStatus) {
    const std::string macro = Path("m.vuv");
    std::ofstream(macro, std::ios::binary) << "NEWLOOK ROWS 2 COLS 2\r\nUNITS K\r\n";
    EXPECT_EXIT(
        {
            // Run from the folder: no QELERROR.QEL may be left in it.
            if (::chdir(folder_.c_str()) != 0) std::_Exit(9);
            // As out of the program's main: nothing catches the fault.
            [&]() noexcept {
                FaultingHost host(editor_);
                RunCommandLineMacro(host, windows_, macro, Path("m.log"));
            }();
        },
        ::testing::ExitedWithCode(FatalFaultStatus), "qel: Unexpected fatal error #1: table refused");
    const std::string log = test::ReadFileText(Path("m.log"));
    EXPECT_NE(log.find("\r\nNew Lookup Table with 2 rows and 2 columns.\r\n*** Error *** Unexpected fatal error #1: "
                       "table refused\r\n"),
              std::string::npos)
        << log;
    EXPECT_FALSE(fs::exists(Path(FatalErrorFileName)));
}

// What would have been a box waiting for an answer nobody gives goes to the log: each
// macro below, run unattended, ends with its status and the message that says why.
// The scripted platform stands for the desktop: no box and no file dialog reaches it.
TEST_F(CommandLineMacroTest, EveryMessageOfAnUnattendedRunIsLoggedAndTheRunEndsWithItsStatus) {
    CreatePlotWindows(Preferences);
    test::StandInPrinters printers;  // no printer: a print goes to the document's PDF
    platform::InstallPrinters(&printers);
    std::ofstream(Path("cubes.txt"), std::ios::binary) << "3 2\r\n1 1\r\n2 8\r\n3 27\r\n";
    const std::string lookup = "$OPENLOOKUP '" + Path("cubes.txt") + "'\r\n";
    const std::string solved = "x = 2\r\n";
    std::string elevenPlots;
    for (int i = 0; i < 11; ++i) elevenPlots += "PROPPLOT Air TS 1 100 0\r\n";
    const std::string wild = " PH 4 1E300 -5 0 1E4000 4 -1E300 1E-300 7 99999 DOQLINES";
    const struct {
        const char* name;
        std::string model;  // opened first when not empty
        std::string macro;
        int status;
        std::string logged;
        char pdf = 'd';  // what stands where a print's PDF goes: a folder, a pipe
    } cases[] = {
        {"lookup file into a missing folder", lookup + "$SAVELOOKUP '" + Path("nodir/x.lkt") + "'\r\ny = LOOKUP(3, 2)\r\n",
         "SOLVE\r\n", 1,
         "\r\nThe file " + Path("nodir/x.lkt") + " cannot be written: The folder " + Path("nodir") +
             " does not exist (I/O error 2).\r\n"},
        {"lookup file onto a device", lookup + "$SAVELOOKUP '/dev/null'\r\ny = LOOKUP(3, 2)\r\n", "SOLVE\r\n", 1,
         "\r\nThe file /dev/null cannot be written: /dev/null is a device, not a file"},
        {"integral table of no integration variable", "v = 2\r\n$INTEGRALTABLE t:0.5 v\r\n", "SOLVE\r\nUNITS K\r\n", 1,
         "\r\nt must be an integration variable in the equation-based integral. An Integral Table will not be "
         "created.\r\nSolve: solved\r\n"},
        {"complex mode changed in the text", "x = 1\r\n$COMPLEX ON\r\ny = 2\r\n", "SOLVE\r\n", 1,
         "\r\nYou have changed the complex number mode.  Please select the Check/Format  menu item"},
        {"a line the model cannot compute", solved, "PROPPLOT R134a PH 0 1 50\r\nUNITS K\r\n", 1,
         "\r\nThe property model could not compute the lines of 50; the other lines are drawn.\r\nSetting the Unit"},
        {"wild line values, R134a", solved, "PROPPLOT R134a" + wild + "\r\n", 1, "could not compute the lines of"},
        {"wild line values, Nitrogen", solved, "PROPPLOT Nitrogen" + wild + "\r\n", 1, "could not compute the lines of"},
        {"an eleventh plot", solved, elevenPlots + "UNITS K\r\n", 1, "*** Error *** All plot windows are allocated\r\nStopping"},
        {"an unknown substance", solved, "PROPPLOT NoSuchFluid PH 1 300 0\r\n", 1,
         "*** Error *** NoSuchFluid is not a recognized substance name.\r\n"},
        {"a psychrometric line up to 100 C", solved, "PROPPLOT AIRH2O PSY 1 100 1 0.5\r\n", 1,
         "could not compute the lines of 100"},
        {"a list longer than the dialog's", solved, "PROPPLOT R134a PH 7 1 2 3 4 5 6 7 0\r\n", 1,
         "*** Error *** PROPPLOT needs a substance, a diagram type and two lists"},
        {"a list that ends early", solved, "PROPPLOT R134a TS 3 10 20\r\n", 1, "*** Error *** PROPPLOT needs"},
        {"a value that is no number", solved, "PROPPLOT R134a PH 1 warm 0\r\n", 1,
         "*** Error *** warm is not a value for a line of a property plot"},
        {"a PDF that is a folder", solved, "SOLVE\r\nPRINT EQU\r\n", 1,
         "*** Error *** The file " + Path("model.pdf") + " cannot be written: " + Path("model.pdf") + " is a folder"},
        {"a PDF that is a pipe", solved, "SOLVE\r\nPRINT EQU SOL\r\n", 1,
         "*** Error *** The file " + Path("model.pdf") + " cannot be written: " + Path("model.pdf") + " is a pipe", 'p'},
        {"a plot number that is none", solved, "SOLVE\r\nPRINT PLOT 11\r\n", 1,
         "*** Error *** Unrecognized plot window number: 11."},
    };
    for (const auto& c : cases) {
        DisposeAllPlotWindows();
        ResetPropPlotKeptData();
        Preferences.ComplexMode = 0;
        std::filesystem::remove_all(Path("model.pdf"));
        if (c.pdf == 'd') std::filesystem::create_directory(Path("model.pdf"));
        if (c.pdf == 'p') {
            ASSERT_EQ(::mkfifo(Path("model.pdf").c_str(), 0666), 0);
        }
        std::string macro = c.macro;
        if (!c.model.empty()) {
            std::ofstream(Path("model.txt"), std::ios::binary) << c.model;
            macro = "OPEN " + Path("model.txt") + "\r\n" + macro;
        }
        std::ofstream(Path("m.vuv"), std::ios::binary) << macro;
        MacroHost host(editor_);
        EXPECT_EQ(RunCommandLineMacro(host, windows_, Path("m.vuv"), Path("m.log")), c.status) << c.name;
        const std::string log = test::ReadFileText(Path("m.log"));
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.name << ":\n" << log;
        EXPECT_NE(log.find("\r\nStopping at: "), std::string::npos) << c.name;
        EXPECT_TRUE(platform_.shownBoxes.empty()) << c.name << ": " << platform_.shownBoxes.front().text;
        EXPECT_TRUE(platform_.fileRequests.empty()) << c.name;
        platform_.shownBoxes.clear();
        platform_.fileRequests.clear();
    }
    platform::InstallPrinters(nullptr);
    DisposeAllPlotWindows();
    ResetPropPlotKeptData();
}

// Nothing a macro writes takes a file that holds the user's work, by whatever name it
// reaches it: the model's own text, a file the model includes, the macro that runs, its
// log, or an existing document. Each file is compared byte for byte with what it held;
// a save of the open document itself, and a new file, are still written.
TEST_F(CommandLineMacroTest, NothingAMacroWritesTakesTheModelTheMacroItsLogOrAnIncludedFile) {
    test::StandInPrinters printers;  // no printer: a print goes to the document's PDF
    platform::InstallPrinters(&printers);
    const std::string model = "x = 3\r\n$INCLUDE " + Path("inc.txt") + "\r\n";
    const std::string included = "y = x^2\r\n";
    const std::string document = "a document the user keeps\r\n";
    const struct {
        const char* line;     // %F stands for the folder
        const char* kept;     // the file that must stay as it was
        const char* why;      // what the message says it is
        const char* log = "m.log";
    } cases[] = {
        {"SAVESOL %F/model.txt", "model.txt", "the model's own file"},
        {"SAVESOL %F/model.txt /APPEND", "model.txt", "the model's own file"},
        {"SAVESOL %F/link.txt", "model.txt", "the model's own file"},
        {"SAVESOL %F/hard.txt", "model.txt", "the model's own file"},
        {"SAVESOL %F/sub/../inc.txt", "inc.txt", "a file the model includes"},
        {"SAVESOL %F/m.vuv", "m.vuv", "the macro that is running"},
        {"SAVESOL %F/m.log", "m.log", "the log of the macro that is running"},
        {"SAVESOL %F/doc.QEL", "doc.QEL", "a document of the program (.QEL)"},
        {"SAVELOOK %F/model.txt", "model.txt", "the model's own file"},
        {"SAVELOOK %F/m.vuv /APPEND", "m.vuv", "the macro that is running"},
        {"SAVELOOK %F/doc.QEL", "doc.QEL", "a document of the program (.QEL)"},
        {"SAVEARR %F/inc.txt", "inc.txt", "a file the model includes"},
        {"SAVE %F/m.vuv", "m.vuv", "the macro that is running"},
        {"SAVE %F/m.log", "m.log", "the log of the macro that is running"},
        {"SAVE %F/inc.txt", "inc.txt", "a file the model includes"},
        {"PRINT EQU", "model.pdf", "the log of the macro that is running", "model.pdf"},
    };
    for (const auto& c : cases) {
        for (const char* name : {"model.txt", "inc.txt", "link.txt", "hard.txt", "doc.QEL", "model.pdf", "sub"})
            fs::remove_all(Path(name));
        std::ofstream(Path("model.txt"), std::ios::binary) << model;
        std::ofstream(Path("inc.txt"), std::ios::binary) << included;
        std::ofstream(Path("doc.QEL"), std::ios::binary) << document;
        fs::create_symlink("model.txt", Path("link.txt"));
        fs::create_hard_link(Path("model.txt"), Path("hard.txt"));
        fs::create_directory(Path("sub"));
        std::string line = c.line;
        line.replace(line.find("%F") == std::string::npos ? line.size() : line.find("%F"),
                     line.find("%F") == std::string::npos ? 0 : 2, folder_);
        const std::string macro = "OPEN " + Path("model.txt") + "\r\nSOLVE\r\nNEWLOOK ROWS=2 COLS=2\r\n" + line + "\r\n";
        std::ofstream(Path("m.vuv"), std::ios::binary) << macro;
        const std::string logPath = Path(c.log);
        MacroHost host(editor_);
        EXPECT_EQ(RunCommandLineMacro(host, windows_, Path("m.vuv"), logPath), 1) << c.line;
        const std::string log = test::ReadFileText(logPath);
        EXPECT_NE(log.find(std::string("it is ") + c.why + ", which holds your work"), std::string::npos)
            << c.line << ":\n" << log;
        const std::string kept = c.kept;
        if (kept == "model.txt") {
            EXPECT_EQ(test::ReadFileText(Path(kept)), model) << c.line;
        }
        if (kept == "inc.txt") {
            EXPECT_EQ(test::ReadFileText(Path(kept)), included) << c.line;
        }
        if (kept == "doc.QEL") {
            EXPECT_EQ(test::ReadFileText(Path(kept)), document) << c.line;
        }
        if (kept == "m.vuv") {
            EXPECT_EQ(test::ReadFileText(Path(kept)), macro) << c.line;
        }
        if (kept == "m.log" || kept == "model.pdf") {
            EXPECT_NE(log.find("Starting execution of"), std::string::npos) << c.line;
        }
        EXPECT_TRUE(platform_.shownBoxes.empty()) << c.line;
        platform_.shownBoxes.clear();
    }
    // What is no such file is written: a new solution file, the open document saved
    // under its own name, a file named in another letter case than the model's.
    fs::remove_all(Path("model.pdf"));
    std::ofstream(Path("model.txt"), std::ios::binary) << model;
    const std::string macro = "OPEN " + Path("model.txt") + "\r\nSOLVE\r\nSAVESOL " + Path("out.txt") + "\r\nSAVESOL " +
                              Path("MODEL.TXT") + "\r\nSAVE " + Path("model.txt") + "\r\n";
    std::ofstream(Path("m.vuv"), std::ios::binary) << macro;
    MacroHost host(editor_);
    EXPECT_EQ(RunCommandLineMacro(host, windows_, Path("m.vuv"), Path("m.log")), 0) << test::ReadFileText(Path("m.log"));
    // y, first met in the included file, is hidden in the solution as in its window.
    EXPECT_EQ(test::ReadFileText(Path("out.txt")), "x=3 \r\n\r\n");
    EXPECT_TRUE(fs::exists(Path("MODEL.TXT")));
    EXPECT_NE(test::ReadFileText(Path("model.txt")).find("$INCLUDE"), std::string::npos);
    platform::InstallPrinters(nullptr);
}

}  // namespace
}  // namespace qel
