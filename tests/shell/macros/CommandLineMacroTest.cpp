// A macro run from the command line, unattended: its log never replaces the macro,
// and a fatal fault is written to the log and ends the run instead of waiting for an
// answer to a box.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include "shell/HeadlessFileWindows.h"
#include "shell/FatalErrorSave.h"
#include "shell/macros/CommandLineMacro.h"
#include "support/SolvedTextTest.h"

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

}  // namespace
}  // namespace qel
