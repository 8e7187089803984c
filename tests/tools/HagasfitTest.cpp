// Runs the dilute-gas refit tool as a developer would: the coefficient files in the
// tree are what it writes from the theory and the fluids' equations today, and a name
// it does not know writes nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "properties/fluids/highaccuracy/GasTransportRefit.h"
#include "support/QelTest.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

int RunTool(const std::string& arguments, const std::string& folder) {
    const std::string command = "timeout 300 '" + test::ProgramDataFolder() + "/hagasfit' " + arguments + " >'" +
                                folder + "/out.txt' 2>'" + folder + "/err.txt'";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(HagasfitTest, TheCoefficientFilesInTheTreeAreWhatTheToolWritesToday) {
    const std::string folder = test::MakeTempFolder();
    ASSERT_EQ(RunTool("--all --write '" + folder + "'", folder), 0) << test::ReadFileText(folder + "/err.txt");
    for (const highaccuracy::KineticGasData& d : highaccuracy::KineticGasFluids()) {
        const std::string file = std::string("/") + highaccuracy::FluidName(d.Fluid) + "GasFit.inc";
        const std::string written = test::ReadFileText(folder + file);
        EXPECT_FALSE(written.empty()) << file;
        EXPECT_EQ(written, test::ReadFileText(std::string(QEL_GASFIT_DIR) + file)) << file;
    }
}

TEST(HagasfitTest, AnUnknownNameWritesNoFile) {
    const std::string folder = test::MakeTempFolder();
    EXPECT_EQ(RunTool("Argonium --write '" + folder + "'", folder), 1);
    EXPECT_NE(test::ReadFileText(folder + "/err.txt").find("Argonium"), std::string::npos);
    // No coefficient file at all, whatever its name.
    EXPECT_TRUE(std::none_of(fs::directory_iterator(folder), fs::directory_iterator(),
                             [](const fs::directory_entry& e) { return e.path().extension() == ".inc"; }));
}

}  // namespace
}  // namespace qel
