#include "platform/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

namespace qel::platform {

namespace {

// The pipe the handler writes the signal's number to: write() is safe in a handler,
// and a handler reaches nothing but what lies at namespace scope.
int Pipe[2] = {-1, -1};

void Note(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    if (Pipe[1] >= 0 && ::write(Pipe[1], &number, 1) < 0) {
        // A full pipe already holds a signal: nothing is lost.
    }
    errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals() {
    if (Pipe[0] >= 0) return;  // one watch at a time
    if (::pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        Pipe[0] = Pipe[1] = -1;
        return;
    }
    owner_ = true;
    struct sigaction action {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &previousTerm_);
    ::sigaction(SIGHUP, &action, &previousHangUp_);
}

TerminationSignals::~TerminationSignals() {
    if (!owner_) return;
    ::sigaction(SIGTERM, &previousTerm_, nullptr);
    ::sigaction(SIGHUP, &previousHangUp_, nullptr);
    ::close(Pipe[0]);
    ::close(Pipe[1]);
    Pipe[0] = Pipe[1] = -1;
}

int TerminationSignals::ReadableFd() const { return owner_ ? Pipe[0] : -1; }

int TerminationSignals::Take() {
    unsigned char number = 0;
    int taken = 0;
    while (owner_ && ::read(Pipe[0], &number, 1) == 1) taken = number;
    return taken;
}

}  // namespace qel::platform
