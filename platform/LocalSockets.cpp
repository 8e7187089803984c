/*
 * Carries lines of text over Unix stream sockets between processes of one user. Listen binds a
 * path and Accept turns waiting peers into connections, while ConnectLocal makes the other end;
 * both ends are LocalConnection objects that own their descriptor and close it when destroyed.
 * Received bytes gather in a buffer through ReadAvailable and leave it through TakeLine, so a line
 * may arrive in several pieces. Accepted sockets are non-blocking and those of ConnectLocal are
 * blocking.
 */
#include "platform/LocalSockets.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace qel::platform {

namespace {

// Reads errno, so it must run before any other call that may change it.
std::string ErrorText(const std::string& what) { return what + ": " + std::strerror(errno); }

bool FillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path must leave room for its closing zero, which the copy below takes along.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool PeerUid(int fd, uid_t& uid) {
    ucred credentials {};
    socklen_t length = sizeof credentials;
    // The kernel supplies these credentials; the peer does not send them itself.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    uid = credentials.uid;
    return true;
}

}  // namespace

bool PrepareUserOnlyFolder(const std::string& folder, std::string& error) {
    // A folder that is already there is no failure: the checks below decide whether it will do.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = ErrorText("cannot make the folder " + folder);
        return false;
    }
    struct stat info {};
    // lstat looks at a link itself instead of following it, so a link to a folder fails the folder
    // test.
    if (::lstat(folder.c_str(), &info) != 0) {
        error = ErrorText("cannot read the folder " + folder);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        error = folder + " is not a folder";
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        error = folder + " belongs to another user";
        return false;
    }
    if ((info.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) {
        error = ErrorText("cannot restrict the folder " + folder);
        return false;
    }
    return true;
}

LocalConnection::~LocalConnection() { Close(); }

void LocalConnection::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool LocalConnection::ReadAvailable() {
    if (fd_ < 0) return false;
    char chunk[4096];
    while (true) {
        // Reads until nothing is left. MSG_DONTWAIT keeps the last round from waiting on a
        // blocking socket; there EAGAIN means the peer is still connected.
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            buffer_.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) return false;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

bool LocalConnection::WaitReadable(int timeoutMs) {
    if (fd_ < 0) return false;
    pollfd p {fd_, POLLIN, 0};
    while (true) {
        const int n = ::poll(&p, 1, timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        return n > 0;
    }
}

// With "a\r\nb" received, the first call gives "a" and the next returns false, keeping "b" until
// its line end comes. An empty line counts as a line. Works after Close too, as the buffer is
// kept.
bool LocalConnection::TakeLine(std::string& line) {
    const std::size_t end = buffer_.find('\n');
    if (end == std::string::npos) return false;
    line = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool LocalConnection::WriteAll(const std::string& text) {
    std::size_t done = 0;
    while (fd_ >= 0 && done < text.size()) {
        // send may take only part of the text; done marks where the next round goes on.
        const ssize_t n = ::send(fd_, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p {fd_, POLLOUT, 0};
            if (::poll(&p, 1, 5000) <= 0) return false;  // a peer that reads nothing is dropped
        } else {
            return false;
        }
    }
    return fd_ >= 0;
}

LocalServer::~LocalServer() { Close(); }

bool LocalServer::Listen(const std::string& path, std::string& error) {
    Close();
    sockaddr_un address {};
    if (!FillAddress(path, address)) {
        error = "the socket path is too long: " + path;
        return false;
    }
    // A socket already there: a server that answers keeps it; a dead one is replaced.
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode)) {
            error = path + " exists and is no socket";
            return false;
        }
        std::string ignored;
        // Only a trial: the connection is a temporary and closes again at once.
        if (ConnectLocal(path, ignored)) {
            error = "another copy of the program serves " + path;
            return false;
        }
        ::unlink(path.c_str());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = ErrorText("cannot make a socket");
        return false;
    }
    // The socket file gets its mode at bind: 0777 without 0177 leaves 0600. The mask belongs to
    // the whole process, so it is put back straight after.
    const mode_t oldMask = ::umask(0177);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(oldMask);
    if (!bound || ::listen(fd, 8) != 0) {
        error = ErrorText("cannot listen at " + path);
        ::close(fd);
        return false;
    }
    // Set only on success, so that Close never removes a path this server did not bind.
    fd_ = fd;
    path_ = path;
    return true;
}

std::unique_ptr<LocalConnection> LocalServer::Accept() {
    while (fd_ >= 0) {
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            // A peer that gave up before it was taken does not end the search; the next one
            // waiting is tried.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return nullptr;
        }
        uid_t uid = 0;
        if (PeerUid(fd, uid) && PeerAllowed(uid, ::geteuid())) return std::make_unique<LocalConnection>(fd);
        ::close(fd);  // another user's process: not a word
    }
    return nullptr;
}

void LocalServer::Close() {
    // A second Close must not unlink again, since another server may have bound the path by then.
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(path_.c_str());
}

std::unique_ptr<LocalConnection> ConnectLocal(const std::string& path, std::string& error) {
    sockaddr_un address {};
    if (!FillAddress(path, address)) {
        error = "the socket path is too long: " + path;
        return nullptr;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = ErrorText("cannot make a socket");
        return nullptr;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = ErrorText("no program answers at " + path);
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<LocalConnection>(fd);
}

}  // namespace qel::platform
