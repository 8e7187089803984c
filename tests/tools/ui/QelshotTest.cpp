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

// A document's equations are taken from it: the pictures show its model, its diagram
// among them, and every picture printed as written is there.
TEST(QelshotTest, ADocumentIsOpenedAndEveryPictureIsWritten) {
    const std::string folder = test::MakeTempFolder();
    const std::string document = test::TestDataFolder() + "/../../examples/heating.QEL";
    const QelshotRun run = Qelshot(folder, "'" + document + "' '" + folder + "/shots'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("qel-solvetable.png: Solve Table over cp, m\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("could not"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("qelshot:"), std::string::npos) << run.err;
    std::istringstream lines(run.out);
    int written = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("wrote ", 0) != 0) continue;
        const std::size_t colon = line.find(':', 6);
        const std::string path = line.substr(6, colon == std::string::npos ? std::string::npos : colon - 6);
        EXPECT_TRUE(fs::exists(path) && fs::file_size(path) > 0) << path;
        ++written;
    }
    EXPECT_GE(written, 50);
    EXPECT_TRUE(fs::exists(folder + "/shots/qel-diagram.png"));
    fs::remove_all(folder);
}

// A MODEL that cannot be read ends the run with status 2 before any folder is made.
TEST(QelshotTest, AnUnreadableModelEndsWithStatusTwo) {
    const std::string folder = test::MakeTempFolder();
    const QelshotRun run = Qelshot(folder, "'" + folder + "/missing.txt' '" + folder + "/shots'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("qelshot: cannot read " + folder + "/missing.txt"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder + "/shots"));
    fs::remove_all(folder);
}

// On a display the print previews are taken from the screen, while the preview's own
// events close windows: every picture is written and the program ends by itself.
// Xvfb stands in for the display; without xvfb-run there is none to take.
TEST(QelshotTest, OnADisplayThePrintPreviewsAreWrittenAndTheProgramEnds) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    const std::string folder = test::MakeTempFolder();
    const std::string out = folder + "/out.txt", err = folder + "/err.txt";
    // The libraries of the X connection read past their strings (the keyboard map)
    // and keep allocations of their own (D-Bus): reports of the sanitizer about code
    // outside this program, so its strict string checks and leak check are off here;
    // the offscreen runs above keep both.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string options = asan ? asan : "";
    for (const char* on : {"strict_string_checks=1", "detect_leaks=1"})
        for (std::size_t p = options.find(on); p != std::string::npos; p = options.find(on))
            options[p + std::char_traits<char>::length(on) - 1] = '0';
    const std::string command = "env -u QT_QPA_PLATFORM ASAN_OPTIONS='" + options +
                                "' timeout 300 xvfb-run -a -s '-screen 0 1280x900x24' '" + test::ProgramDataFolder() +
                                "/qelshot' '' '" + folder + "/shots' >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    std::stringstream printed, errors;
    printed << std::ifstream(out).rdbuf();
    errors << std::ifstream(err).rdbuf();
    ASSERT_TRUE(WIFEXITED(raw)) << errors.str();
    EXPECT_EQ(WEXITSTATUS(raw), 0) << printed.str() << errors.str();
    for (const char* picture : {"qel-preview.png", "qel-plot-preview.png", "qel-diagram-print-windows.png"})
        EXPECT_TRUE(fs::exists(folder + "/shots/" + picture) && fs::file_size(folder + "/shots/" + picture) > 0)
            << picture << "\n" << printed.str() << errors.str();
    fs::remove_all(folder);
}

}  // namespace
}  // namespace qel
