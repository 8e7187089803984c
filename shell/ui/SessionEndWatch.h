// The session ended from outside (logout or shutdown send SIGTERM, a closed terminal
// SIGHUP): the changed document is kept in its auto-save file, as another program's
// QUIT keeps it, and the program ends without a question nobody would answer.
#pragma once
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include "platform/TerminationSignals.h"

namespace qel {

class MainFrame;

class SessionEndWatch {
public:
    // quit ends the program's event loop.
    SessionEndWatch(MainFrame& frame, std::function<void()> quit);
    SessionEndWatch(const SessionEndWatch&) = delete;
    SessionEndWatch& operator=(const SessionEndWatch&) = delete;

private:
    // Runs in the event loop once a signal came.
    void Ended();

    MainFrame& frame_;
    std::function<void()> quit_;
    platform::TerminationSignals signals_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace qel
