// Runs the ancillary refit tool as a developer would: the coefficient files in the tree
// are what it writes from the fluids' equations today, and a name it does not know
// writes nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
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

TEST(HarefitTest, TheCoefficientFilesInTheTreeAreWhatTheToolWritesToday) {
    const std::string folder = test::MakeTempFolder();
    ASSERT_EQ(RunTool("--all --write '" + folder + "'", folder), 0) << test::ReadFileText(folder + "/err.txt");
    // Every file of the tree is written again, to the letter, and no other.
    int compared = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(QEL_ANCILLARY_DIR)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const std::string written = test::ReadFileText(folder + "/" + name);
        EXPECT_FALSE(written.empty());
        EXPECT_EQ(written, test::ReadFileText(entry.path().string()));
        ++compared;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".inc") {
            EXPECT_TRUE(fs::exists(fs::path(QEL_ANCILLARY_DIR) / entry.path().filename())) << entry.path();
        }
    }
    EXPECT_GT(compared, 0);
    // The report names the worst deviations of the refit and of the ancillaries in use.
    const std::string out = test::ReadFileText(folder + "/out.txt");
    EXPECT_NE(out.find("R32: 80 equal-area points"), std::string::npos) << out;
    EXPECT_NE(out.find("refit pressure  worst"), std::string::npos) << out;
    EXPECT_NE(out.find("present ancillaries:"), std::string::npos) << out;
}

TEST(HarefitTest, PublishedAncillariesAndUnknownNamesWriteNoFile) {
    const std::string folder = test::MakeTempFolder();
    EXPECT_EQ(RunTool("Argonium --write '" + folder + "'", folder), 1);
    EXPECT_NE(test::ReadFileText(folder + "/err.txt").find("Argonium"), std::string::npos);
    EXPECT_EQ(RunTool("Methane --write '" + folder + "'", folder), 0);
    // No coefficient file at all, whatever its name.
    EXPECT_TRUE(std::none_of(fs::directory_iterator(folder), fs::directory_iterator(),
                             [](const fs::directory_entry& e) { return e.path().extension() == ".inc"; }));
}

}  // namespace
}  // namespace qel
