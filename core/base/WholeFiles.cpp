#include "core/base/WholeFiles.h"

#include <cerrno>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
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
    void Reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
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
        case ENOSPC: case EDQUOT: return 101;
        case EFBIG: return IoFileSizeLimit;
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

// The temporary files of a target: "." + its name (at most 200 bytes of it) + ".~"
// and eight hexadecimal digits, beside it.
std::string TemporaryPrefix(const std::string& target) {
    const std::size_t slash = target.find_last_of('/');
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.size() > 200) base.resize(200);
    return "." + base + ".~";
}

constexpr std::size_t TemporarySuffixDigits = 8;

bool IsTemporaryName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + TemporarySuffixDigits || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// A new file beside the target, under a name no other file has; its name stays
// within 255 bytes whatever the target's name is. It is locked for as long as the
// save holds it, so that the next save can tell it from one a killed save left.
// -1 with err set on failure.
int CreateTemporary(const std::string& target, std::string& temp, int& err) {
    const std::string prefix = FolderOf(target) + "/" + TemporaryPrefix(target);
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "%08llx", static_cast<unsigned long long>(random() & 0xffffffffu));
        temp = prefix + suffix;
        // The mode is the usual one of a new file (0666 less the umask).
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            (void)::flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST) {
            err = errno;
            return -1;
        }
    }
    err = EEXIST;
    return -1;
}

// Removes the temporary files of the target that no save holds any more: those a
// save killed before its rename left behind. A file held by a running save stays.
void RemoveStaleTemporaries(const std::string& target) {
    const std::string folder = FolderOf(target);
    const std::string prefix = TemporaryPrefix(target);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsTemporaryName(name, prefix)) continue;
        const std::string path = folder + "/" + name;
        FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
        struct stat info {};
        if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    }
    ::closedir(dir);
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

// Opens a regular file for reading without ever blocking: a folder, device or pipe
// is refused before it is opened, and again when it took the file's place meanwhile.
// size: the file's size when it was opened.
TFileRead OpenRegularFile(const std::string& path, FileDescriptor& fd, std::uintmax_t& size) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? TFileRead::Missing : TFileRead::Failed;
    if (!S_ISREG(info.st_mode)) {
        errno = EISDIR;
        return TFileRead::NotRegular;
    }
    fd.Reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) return TFileRead::Failed;
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        errno = EISDIR;
        return TFileRead::NotRegular;
    }
    size = static_cast<std::uintmax_t>(info.st_size);
    return TFileRead::Read;
}

// Reads up to count bytes into data; the bytes read (fewer when the file ends
// first), or -1 with errno set.
ssize_t ReadUpTo(int fd, uint8_t* data, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd, data + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

}  // namespace

TFileRead ReadFileWithLimit(const std::string& path, std::vector<uint8_t>& out, std::uintmax_t limit) {
    out.clear();
    FileDescriptor fd(-1);
    std::uintmax_t size = 0;
    if (const TFileRead opened = OpenRegularFile(path, fd, size); opened != TFileRead::Read) return opened;
    if (size > limit) {
        errno = EFBIG;
        return TFileRead::TooLarge;
    }
    // Read one byte past the limit, so that a file that grows meanwhile is refused too.
    out.resize(static_cast<std::size_t>(size) + 1);
    std::size_t done = 0;
    while (true) {
        const ssize_t n = ReadUpTo(fd.Get(), out.data() + done, out.size() - done);
        if (n < 0) {
            out.clear();
            return TFileRead::Failed;
        }
        done += static_cast<std::size_t>(n);
        if (done < out.size()) break;
        if (out.size() > limit) {
            out.clear();
            errno = EFBIG;
            return TFileRead::TooLarge;
        }
        out.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(limit + 1, out.size() * 2)));
    }
    out.resize(done);
    return TFileRead::Read;
}

TFileRead ReadFileStart(const std::string& path, std::vector<uint8_t>& out, std::size_t count) {
    out.clear();
    FileDescriptor fd(-1);
    std::uintmax_t size = 0;
    if (const TFileRead opened = OpenRegularFile(path, fd, size); opened != TFileRead::Read) return opened;
    out.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(size, count)));
    const ssize_t n = ReadUpTo(fd.Get(), out.data(), out.size());
    if (n < 0) {
        out.clear();
        return TFileRead::Failed;
    }
    out.resize(static_cast<std::size_t>(n));
    return TFileRead::Read;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    return ReadFileWithLimit(path, out) == TFileRead::Read;
}

int WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& data, std::uintmax_t readLimit) {
    if (data.size() > readLimit) return IoBeyondReadLimit;
    TSaveTarget target;
    if (const int refused = ResolveSaveTarget(path, target)) return refused;
    RemoveStaleTemporaries(target.path);
    std::string temp;
    int err = 0;
    FileDescriptor fd(CreateTemporary(target.path, temp, err));
    if (fd.Get() < 0) return err == EACCES || err == EPERM ? IoFolderNotWritable : IoCodeFromErrno(err);
    // The lock lasts until the rename: closing the written descriptor alone keeps it.
    const FileDescriptor lockHolder(::dup(fd.Get()));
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

int AppendToFileSafely(const std::string& path, const std::vector<uint8_t>& data, std::uintmax_t readLimit) {
    TSaveTarget target;
    if (const int refused = ResolveSaveTarget(path, target)) return refused;
    if (!target.exists) return WriteFileAtomically(target.path, data, readLimit);
    const auto oldSize = static_cast<std::uintmax_t>(target.old.st_size);
    if (oldSize > readLimit || data.size() > readLimit - oldSize) return IoBeyondReadLimit;
    // Never blocks on a pipe put in the file's place since the look above.
    FileDescriptor fd(::open(target.path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) return IoCodeFromErrno(errno);
    struct stat now {};
    if (::fstat(fd.Get(), &now) != 0 || !S_ISREG(now.st_mode)) return 5;
    int err = 0;
    return WriteSyncedAndClose(fd, data, err, now.st_size) ? 0 : IoCodeFromErrno(err);
}

}  // namespace qel
