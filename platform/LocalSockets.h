// Stream sockets of the local machine for the automation server and its client: a
// listening socket in a folder that only the user may enter, whose connections are
// taken only from processes of the same user, and line-by-line reading and writing.
#pragma once
#include <memory>
#include <string>
#include <sys/types.h>

namespace qel::platform {

// Makes the folder (one level) when it is missing and checks it: a real folder (no
// link) owned by the user with mode 0700 (a folder of the user's with more rights is
// narrowed to 0700). False, with the reason, when it cannot be had.
bool PrepareUserOnlyFolder(const std::string& folder, std::string& error);

// Whether a peer of this uid may talk to a server run by ownUid.
inline bool PeerAllowed(uid_t peerUid, uid_t ownUid) { return peerUid == ownUid; }

class LocalConnection {
public:
    explicit LocalConnection(int fd) : fd_(fd) {}
    ~LocalConnection();
    LocalConnection(const LocalConnection&) = delete;
    LocalConnection& operator=(const LocalConnection&) = delete;

    int Fd() const { return fd_; }
    bool Open() const { return fd_ >= 0; }
    void Close();
    // Reads what has arrived without waiting and keeps it for TakeLine. False when the
    // peer has gone (or the socket failed); what came before stays to be taken.
    bool ReadAvailable();
    // Waits up to timeoutMs (negative: without end) for data; false on a time-out or
    // when the peer has gone.
    bool WaitReadable(int timeoutMs);
    // The next whole line (LF-ended; a CR before it dropped), when one has arrived.
    bool TakeLine(std::string& line);
    // Bytes received and not yet taken as lines.
    std::size_t Pending() const { return buffer_.size(); }
    // Writes the text whole (waiting for room); false when the peer has gone. Never
    // raises SIGPIPE.
    bool WriteAll(const std::string& text);

private:
    int fd_;
    std::string buffer_;
};

class LocalServer {
public:
    LocalServer() = default;
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Listens at path. A socket left there by a server that is gone is replaced; one
    // that answers belongs to a running server and is left alone (false, error says
    // so). The socket's mode is 0600.
    bool Listen(const std::string& path, std::string& error);
    const std::string& Path() const { return path_; }
    int Fd() const { return fd_; }
    // A connection that is waiting, from a process of the same user; others are
    // closed at once. nullptr when none waits.
    std::unique_ptr<LocalConnection> Accept();
    // Stops listening and removes the socket.
    void Close();

private:
    int fd_ = -1;
    std::string path_;
};

// Connects to the socket at path; nullptr with the reason when nobody listens.
std::unique_ptr<LocalConnection> ConnectLocal(const std::string& path, std::string& error);

}  // namespace qel::platform
