// The signals that end a session (SIGTERM at logout or shutdown, SIGHUP when the
// terminal goes): noted, not acted on, in the handler, so that the program can keep
// the user's work from its event loop and then end.
#pragma once
#include <csignal>

namespace qel::platform {

// While one lives, SIGTERM and SIGHUP only note that they came: the descriptor
// ReadableFd() becomes readable. The handlers before it come back when it goes.
class TerminationSignals {
public:
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // -1 when the signals could not be watched.
    int ReadableFd() const;
    // The signal that came (SIGTERM or SIGHUP), taken from the descriptor; 0 when none.
    int Take();

private:
    bool owner_ = false;  // only the first of several watches holds the signals
    struct sigaction previousTerm_ {}, previousHangUp_ {};  // given back when the watch goes
};

}  // namespace qel::platform
