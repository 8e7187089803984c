/*
 * Keeps a process id in a small text file and asks the system whether that process still runs.
 * Acquire replaces whatever lock is there, so OtherCopyRunning has to be asked first.
 */
#include "shell/InstanceLock.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include "core/base/BinaryCodec.h"

namespace qel {

namespace {
// The process id in a lock file; 0 when the file is missing or holds no number.
long ReadLockPid(const std::string& path) {
    std::ifstream in(path);
    long pid = 0;
    // Zero and negative ids are refused because kill would take them as process groups.
    if (!(in >> pid) || pid <= 0) return 0;
    return pid;
}

bool ProcessRuns(long pid) {
    // Signal 0 delivers nothing; it only tests whether the process can be signalled.
    if (::kill(static_cast<pid_t>(pid), 0) == 0) return true;
    return errno == EPERM;  // it runs under another user
}
}  // namespace

std::string UserRuntimeFolder() {
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg) return xdg;
    std::string folder = "/tmp/qel-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

InstanceLock::InstanceLock(std::string folder) : path_(std::move(folder) + "/qel.lock") {}

InstanceLock::~InstanceLock() { Release(); }

bool InstanceLock::OtherCopyRunning() const {
    const long pid = ReadLockPid(path_);
    return pid != 0 && pid != static_cast<long>(::getpid()) && ProcessRuns(pid);
}

int InstanceLock::Acquire() {
    const std::string text = std::to_string(::getpid()) + "\n";
    int code = WriteFileAtomically(path_, std::vector<uint8_t>(text.begin(), text.end()));
    held_ = code == 0;
    return code;
}

void InstanceLock::Release() {
    if (!held_) return;
    held_ = false;
    // Another copy may have overwritten the lock since Acquire; its file must stay.
    if (ReadLockPid(path_) == static_cast<long>(::getpid())) std::remove(path_.c_str());
}

}  // namespace qel
