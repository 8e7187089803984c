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

// Runs qelshot offscreen with the arguments (each quoted); its status, and what it
// printed on its standard output and error.
struct QelshotRun {
    int status = -1;
    std::string out, err;
};
QelshotRun Qelshot(const std::string& folder, const std::string& arguments) {
    const std::string out = folder + "/out.txt", err = folder + "/err.txt";
    const std::string command = "env -u DISPLAY QT_QPA_PLATFORM=offscreen timeout 120 '" + test::ProgramDataFolder() +
                                "/qelshot' " + arguments + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    QelshotRun run;
    if (WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
    std::stringstream printed, errors;
    printed << std::ifstream(out).rdbuf();
    errors << std::ifstream(err).rdbuf();
    run.out = printed.str();
    run.err = errors.str();
    return run;
}

TEST(QelshotTest, HelpPrintsTheUsageAndTakesNoPictures) {
    const std::string folder = test::MakeTempFolder();
    for (const char* option : {"--help", "-h"}) {
        const QelshotRun run = Qelshot(folder, std::string("'") + option + "' '" + folder + "/shots'");
        EXPECT_EQ(run.status, 0) << option << ": " << run.err;
        EXPECT_EQ(run.out.rfind("usage: qelshot [MODEL [FOLDER]]\n", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("an empty MODEL or none"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "") << option;
        EXPECT_FALSE(fs::exists(folder + "/shots")) << option;
    }
    fs::remove_all(folder);
}

TEST(QelshotTest, TheSolveTablePictureShowsTheGivenModel) {
    const std::string folder = test::MakeTempFolder();
    const std::string model = folder + "/model.txt";
    std::ofstream(model, std::ios::binary) << "Rate = 2\r\nCost = Rate * 3 \"[m^3/kg]\"\r\n";
    const QelshotRun run = Qelshot(folder, "'" + model + "' '" + folder + "/shots'");
    const std::string printed = run.out + run.err;
    ASSERT_EQ(run.status, 0) << printed;
    // Offscreen, Qt's notes about what the platform cannot do are no news.
    EXPECT_EQ(run.err.find("This plugin does not support"), std::string::npos) << run.err;
    EXPECT_NE(printed.find("qel-solvetable.png: Solve Table over Cost, Rate"), std::string::npos) << printed;
    for (const char* picture : {"qel-solution.png", "qel-residuals.png", "qel-debug.png", "qel-solvetable.png"})
        EXPECT_GT(fs::file_size(folder + "/shots/" + picture), 0u) << picture;
    // The settings dialogs of the Options menu.
    for (const char* picture : {"qel-tolerances.png", "qel-unit-system.png"})
        EXPECT_GT(fs::file_size(folder + "/shots/" + picture), 0u) << picture;
    fs::remove_all(folder);
}

}  // namespace
}  // namespace qel
