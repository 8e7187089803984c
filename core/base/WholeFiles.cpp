#include "core/base/WholeFiles.h"

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace qel {

namespace {

// Closes a descriptor on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now; the error of close (a delayed write failure) as errno, or 0.
    int Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int fd_;
};

int IoCodeFromErrno(int e) {
    switch (e) {
        case EACCES: case EPERM: case EROFS: case EISDIR: case ENXIO: return 5;
        case ENOSPC: case EDQUOT: case EFBIG: return 101;
        case ENOENT: return 2;
        case ENOTDIR: return 3;
        default: return e == 0 ? 101 : 100 + e;
    }
}

bool WriteAll(int fd, const std::vector<uint8_t>& data, int& err) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save writes: a symbolic link is followed (a link to a link too) to the
// file it names, which may not exist yet. Empty with err set when the chain is too
// long or cannot be read.
std::string FollowLinks(std::string path, int& err) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) {
            err = errno;
            return {};
        }
        target.resize(static_cast<std::size_t>(n));
        path = !target.empty() && target[0] == '/' ? target : FolderOf(path) + "/" + target;
    }
    err = ELOOP;
    return {};
}

// What a save may replace: nothing (a new file), or a regular file the user may
// write. 0, or the I/O code of the refusal; info describes an existing target.
int CheckTarget(const std::string& target, bool& exists, struct stat& info) {
    exists = ::stat(target.c_str(), &info) == 0;
    if (!exists) return errno == ENOENT ? 0 : IoCodeFromErrno(errno);
    // A device, pipe, socket or folder is never turned into a file.
    if (!S_ISREG(info.st_mode)) return 5;
    // The rename needs only the folder's permission: the file's own is asked here.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return IoCodeFromErrno(errno);
    return 0;
}

// A new file beside the target, under a name no other file has; its name stays
// within 255 bytes whatever the target's name is. -1 with err set on failure.
int CreateTemporary(const std::string& target, std::string& temp, int& err) {
    const std::size_t slash = target.find_last_of('/');
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.size() > 200) base.resize(200);
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".~%08llx", static_cast<unsigned long long>(random() & 0xffffffffu));
        temp = FolderOf(target) + "/." + base + suffix;
        // The mode is the usual one of a new file (0666 less the umask).
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            err = errno;
            return -1;
        }
    }
    err = EEXIST;
    return -1;
}

// The replaced file's owner, group and mode for the new one. Only the superuser may
// give the file its owner; the group is given where the user may; where it cannot
// be, the group's permissions shrink to those of everybody else, so that no one
// gains access the old file did not give.
void KeepOwnership(int fd, const struct stat& old) {
    mode_t mode = old.st_mode & 07777;
    const bool superuser = ::geteuid() == 0;
    if (::fchown(fd, superuser ? old.st_uid : static_cast<uid_t>(-1), old.st_gid) != 0) {
        struct stat now {};
        if (::fstat(fd, &now) == 0 && now.st_gid != old.st_gid) {
            const mode_t other = mode & 07;
            mode = (mode & ~static_cast<mode_t>(070)) | ((mode & 070) & (other << 3));
        }
    }
    // After fchown, which may clear set-id bits.
    (void)::fchmod(fd, mode);
}

// The file a save writes (links followed) and what it replaces.
struct TSaveTarget {
    std::string path;
    bool exists = false;
    struct stat old {};
};

// 0, or the I/O code of the refusal.
int ResolveSaveTarget(const std::string& path, TSaveTarget& target) {
    int err = 0;
    target.path = FollowLinks(path, err);
    if (target.path.empty()) return IoCodeFromErrno(err);
    return CheckTarget(target.path, target.exists, target.old);
}

// Writes all bytes, forces them to the disk and closes; false with err set. An append
// that fails (undoTo: the file's old end) is taken back, so the lines before stay whole.
bool WriteSyncedAndClose(FileDescriptor& fd, const std::vector<uint8_t>& data, int& err, off_t undoTo = -1) {
    bool ok = WriteAll(fd.Get(), data, err);
    if (ok && ::fsync(fd.Get()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok && undoTo >= 0 && ::ftruncate(fd.Get(), undoTo) != 0) {
        // The error that stopped the write is the one reported.
    }
    if (const int closeErr = fd.Close(); ok && closeErr != 0) {
        ok = false;
        err = closeErr;
    }
    return ok;
}

}  // namespace

TFileRead ReadFileWithLimit(const std::string& path, std::vector<uint8_t>& out, std::uintmax_t limit) {
    out.clear();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? TFileRead::Missing : TFileRead::Failed;
    // A pipe or device would block or never end: it is not opened.
    if (!S_ISREG(info.st_mode)) {
        errno = EISDIR;
        return TFileRead::NotRegular;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        errno = EFBIG;
        return TFileRead::TooLarge;
    }
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) return TFileRead::Failed;
    // Swapped for another kind of file since the look above.
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        errno = EISDIR;
        return TFileRead::NotRegular;
    }
    // Read one byte past the limit, so that a file that grows meanwhile is refused too.
    out.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t done = 0;
    while (true) {
        if (done == out.size()) {
            if (out.size() > limit) {
                out.clear();
                errno = EFBIG;
                return TFileRead::TooLarge;
            }
            out.resize(std::min<std::uintmax_t>(limit + 1, out.size() * 2));
        }
        const ssize_t n = ::read(fd.Get(), out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.clear();
            return TFileRead::Failed;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    return TFileRead::Read;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    return ReadFileWithLimit(path, out) == TFileRead::Read;
}

int WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& data) {
    TSaveTarget target;
    if (const int refused = ResolveSaveTarget(path, target)) return refused;
    std::string temp;
    int err = 0;
    FileDescriptor fd(CreateTemporary(target.path, temp, err));
    if (fd.Get() < 0) return err == EACCES || err == EPERM ? IoFolderNotWritable : IoCodeFromErrno(err);
    if (target.exists) KeepOwnership(fd.Get(), target.old);
    bool ok = WriteSyncedAndClose(fd, data, err);
    if (ok && ::rename(temp.c_str(), target.path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return IoCodeFromErrno(err);
    }
    return 0;
}

int CheckSaveTarget(const std::string& path) {
    TSaveTarget target;
    if (const int refused = ResolveSaveTarget(path, target)) return refused;
    const std::string folder = FolderOf(target.path);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return IoCodeFromErrno(errno);
    if (!S_ISDIR(info.st_mode)) return 3;
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return IoFolderNotWritable;
    return 0;
}

int AppendToFileSafely(const std::string& path, const std::vector<uint8_t>& data) {
    TSaveTarget target;
    if (const int refused = ResolveSaveTarget(path, target)) return refused;
    if (!target.exists) return WriteFileAtomically(target.path, data);
    // Never blocks on a pipe put in the file's place since the look above.
    FileDescriptor fd(::open(target.path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) return IoCodeFromErrno(errno);
    struct stat now {};
    if (::fstat(fd.Get(), &now) != 0 || !S_ISREG(now.st_mode)) return 5;
    int err = 0;
    return WriteSyncedAndClose(fd, data, err, now.st_size) ? 0 : IoCodeFromErrno(err);
}

}  // namespace qel
