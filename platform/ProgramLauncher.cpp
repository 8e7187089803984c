#include "platform/ProgramLauncher.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>  // environ, which g++ declares there (_GNU_SOURCE)
#include <thread>

namespace qel::platform {

StartedProgram StartProgram(const std::vector<std::string>& words) {
    StartedProgram started;
    if (words.empty() || words.front().empty()) {
        started.Error = ENOENT;
        started.Missing = true;
        return started;
    }
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        started.Error = rc;
        started.Missing = rc == ENOENT;
        return started;
    }
    // A program that could not be run ends at once with 127.
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        started.Error = ENOENT;
        started.Missing = true;
        return started;
    }
    started.Id = pid;
    return started;
}

bool ProgramRunning(int64_t id) {
    if (id <= 0) return false;
    int status = 0;
    const pid_t r = waitpid(static_cast<pid_t>(id), &status, WNOHANG);
    return r == 0;
}

void ReleaseProgram(int64_t id) {
    if (!ProgramRunning(id)) return;
    // Collected in the background when it ends, so that it never stays a zombie.
    std::thread([pid = static_cast<pid_t>(id)] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace qel::platform
