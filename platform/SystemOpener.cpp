#include "platform/SystemOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>  // environ, which g++ declares there (_GNU_SOURCE)
#include <utility>

namespace qel::platform {

namespace {

// xdg-open hands the target on and ends; its status tells whether it found a program.
bool OpenWithXdgOpen(const std::string& target) {
    std::string program = "xdg-open";
    std::string argument = target;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

SystemOpener& CurrentOpener() {
    static SystemOpener opener = OpenWithXdgOpen;
    return opener;
}

}  // namespace

bool OpenWithRegisteredProgram(const std::string& target) {
    if (target.empty()) return false;
    return CurrentOpener()(target);
}

void InstallSystemOpener(SystemOpener opener) {
    CurrentOpener() = opener ? std::move(opener) : SystemOpener(OpenWithXdgOpen);
}

}  // namespace qel::platform
