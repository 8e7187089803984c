// Detects a running copy of the program: each copy that starts without the
// "/MULT" switch leaves a lock file with its process id in the user's runtime
// folder. A lock whose process is gone (a copy that crashed) counts as free.
#pragma once
#include <string>

namespace qel {

// $XDG_RUNTIME_DIR, else a folder of the user's own under /tmp.
std::string UserRuntimeFolder();

class InstanceLock {
public:
    explicit InstanceLock(std::string folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    const std::string& Path() const { return path_; }
    // True when the lock names a process that still runs (and is not this one).
    bool OtherCopyRunning() const;
    // Writes this process's id into the lock (through a temporary file and a
    // rename). 0 on success, else the I/O code of the failure.
    int Acquire();
    // Removes the lock when it is this process's.
    void Release();

private:
    std::string path_;
    bool held_ = false;
};

}  // namespace qel
