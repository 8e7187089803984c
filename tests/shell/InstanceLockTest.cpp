/*
 * Checks, with real lock files in temporary folders, when a lock counts as held by another running
 * copy and when destroying an InstanceLock deletes it. Process ids play the parts: the parent
 * process is a live other copy, a child already waited for is a dead one, and getpid() is the
 * lock's own. WriteLock overwrites the file directly, so a test can change the owner without the
 * InstanceLock knowing.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
#include "shell/InstanceLock.h"
#include "support/QelTest.h"

namespace qel {
namespace {

void WriteLock(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// The id of a process that has ended.
pid_t EndedProcess() {
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    // Until it is waited for, an ended child stays a zombie and its id still exists, so a liveness
    // test could take it for running.
    waitpid(pid, nullptr, 0);
    return pid;
}

TEST(InstanceLock, ALiveCopyIsSeenAStaleOrBrokenLockIsNot) {
    const std::string folder = test::MakeTempFolder();
    InstanceLock lock(folder);
    EXPECT_FALSE(lock.OtherCopyRunning());  // no lock file
    WriteLock(lock.Path(), std::to_string(getppid()) + "\n");
    EXPECT_TRUE(lock.OtherCopyRunning());
    WriteLock(lock.Path(), std::to_string(EndedProcess()) + "\n");
    EXPECT_FALSE(lock.OtherCopyRunning());  // left by a copy that crashed
    WriteLock(lock.Path(), "garbage");
    EXPECT_FALSE(lock.OtherCopyRunning());
    WriteLock(lock.Path(), std::to_string(getpid()));
    EXPECT_FALSE(lock.OtherCopyRunning());  // our own
    std::filesystem::remove_all(folder);
}

TEST(InstanceLock, TakenThroughARenameAndRemovedOnlyWhenOurs) {
    const std::string folder = test::MakeTempFolder();
    {
        InstanceLock lock(folder);
        WriteLock(lock.Path(), std::to_string(EndedProcess()));
        ASSERT_EQ(lock.Acquire(), 0);
        std::ifstream in(lock.Path());
        long pid = 0;
        in >> pid;
        EXPECT_EQ(pid, getpid());
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);  // no temporary left
    }
    // The destructor removed the file, as it still held our id.
    EXPECT_FALSE(std::filesystem::exists(folder + "/qel.lock"));
    {
        InstanceLock lock(folder);
        ASSERT_EQ(lock.Acquire(), 0);
        WriteLock(lock.Path(), std::to_string(getppid()));  // another copy took it over
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "/qel.lock"));
    std::filesystem::remove_all(folder);
}

TEST(InstanceLock, AFolderThatCannotBeWrittenGivesItsCode) {
    InstanceLock lock("/nonexistent-folder-for-qel");
    EXPECT_NE(lock.Acquire(), 0);
    EXPECT_FALSE(lock.OtherCopyRunning());
}

}  // namespace
}  // namespace qel
