#include <gtest/gtest.h>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <signal.h>
#include <thread>
#include <unistd.h>
#include "platform/ProgramLauncher.h"

namespace qel::platform {
namespace {

// Waits (bounded) until the process has ended and been collected: a zombie still
// answers signal 0, a collected process does not.
bool GoneWithin(int64_t id, int seconds) {
    for (int i = 0; i < seconds * 50; ++i) {
        if (kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The words reach the program as they are: no shell sees "$(...)" or ";".
TEST(ProgramLauncherTest, WordsAreNeverInterpretedByAShell) {
    const std::filesystem::path marker =
        std::filesystem::temp_directory_path() / ("qel-launch-" + std::to_string(::getpid()));
    std::filesystem::remove(marker);
    const StartedProgram p = StartProgram({"echo", "$(touch " + marker.string() + ")", ";", "touch", marker.string()});
    ASSERT_GT(p.Id, 0);
    for (int i = 0; i < 250 && ProgramRunning(p.Id); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(ProgramRunning(p.Id));
    EXPECT_FALSE(std::filesystem::exists(marker));
    std::filesystem::remove(marker);
}

TEST(ProgramLauncherTest, AMissingProgramIsNamedAsMissing) {
    const StartedProgram p = StartProgram({"qel-no-such-program-here"});
    EXPECT_LT(p.Id, 0);
    EXPECT_TRUE(p.Missing);
    EXPECT_TRUE(StartProgram({}).Missing);
}

// A program no longer waited for is collected when it ends, never left a zombie.
TEST(ProgramLauncherTest, AReleasedProgramIsCollectedWhenItEnds) {
    const StartedProgram p = StartProgram({"sleep", "0.2"});
    ASSERT_GT(p.Id, 0);
    ReleaseProgram(p.Id);
    EXPECT_TRUE(GoneWithin(p.Id, 10));
}

}  // namespace
}  // namespace qel::platform
