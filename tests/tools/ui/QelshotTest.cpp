// The screenshot tool run as a program, offscreen: every picture is of the model it
// was given.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "support/QelTest.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

TEST(QelshotTest, TheSolveTablePictureShowsTheGivenModel) {
    const std::string folder = test::MakeTempFolder();
    const std::string model = folder + "/model.txt";
    std::ofstream(model, std::ios::binary) << "Rate = 2\r\nCost = Rate * 3 \"[m^3/kg]\"\r\n";
    const std::string out = folder + "/out.txt";
    const std::string command = "env -u DISPLAY QT_QPA_PLATFORM=offscreen timeout 120 '" + test::ProgramDataFolder() +
                                "/qelshot' '" + model + "' '" + folder + "/shots' >'" + out + "' 2>&1";
    const int raw = std::system(command.c_str());
    std::stringstream printed;
    printed << std::ifstream(out).rdbuf();
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << printed.str();
    EXPECT_NE(printed.str().find("qel-solvetable.png: Solve Table over Cost, Rate"), std::string::npos) << printed.str();
    for (const char* picture : {"qel-solution.png", "qel-residuals.png", "qel-debug.png", "qel-solvetable.png"})
        EXPECT_GT(fs::file_size(folder + "/shots/" + picture), 0u) << picture;
    // The settings dialogs of the Options menu.
    for (const char* picture : {"qel-tolerances.png", "qel-unit-system.png"})
        EXPECT_GT(fs::file_size(folder + "/shots/" + picture), 0u) << picture;
    fs::remove_all(folder);
}

}  // namespace
}  // namespace qel
