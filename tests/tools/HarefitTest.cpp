// Runs the ancillary refit tool as a developer would: the coefficient files in the tree
// are what it writes from the fluids' equations today, and a name it does not know
// writes nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "support/QelTest.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

int RunTool(const std::string& arguments, const std::string& folder) {
    const std::string command = "timeout 300 '" + test::ProgramDataFolder() + "/harefit' " + arguments + " >'" +
                                folder + "/out.txt' 2>'" + folder + "/err.txt'";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(HarefitTest, TheCoefficientFileInTheTreeIsWhatTheToolWritesToday) {
    const std::string folder = test::MakeTempFolder();
    ASSERT_EQ(RunTool("R32 --write '" + folder + "'", folder), 0) << test::ReadFileText(folder + "/err.txt");
    const std::string written = test::ReadFileText(folder + "/R32.inc");
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(written, test::ReadFileText(std::string(QEL_ANCILLARY_DIR) + "/R32.inc"));
    // The report names the worst deviations of the refit and of the ancillaries in use.
    const std::string out = test::ReadFileText(folder + "/out.txt");
    EXPECT_NE(out.find("refit pressure  worst"), std::string::npos) << out;
    EXPECT_NE(out.find("present ancillaries:"), std::string::npos) << out;
}

TEST(HarefitTest, PublishedAncillariesAndUnknownNamesWriteNoFile) {
    const std::string folder = test::MakeTempFolder();
    EXPECT_EQ(RunTool("Argonium --write '" + folder + "'", folder), 1);
    EXPECT_NE(test::ReadFileText(folder + "/err.txt").find("Argonium"), std::string::npos);
    EXPECT_EQ(RunTool("Methane --write '" + folder + "'", folder), 0);
    EXPECT_FALSE(fs::exists(folder + "/Argonium.inc"));
    EXPECT_FALSE(fs::exists(folder + "/Methane.inc"));
}

}  // namespace
}  // namespace qel
