#include "shell/automation/ui/DesktopAutomation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include "core/base/RunState.h"
#include "shell/automation/AutomationServer.h"
#include "shell/ui/DesktopMacroHost.h"
#include "shell/ui/MainFrame.h"

namespace qel {

namespace {

// How often the event loop looks for clients.
constexpr int PollMilliseconds = 50;

}  // namespace

DesktopAutomation::DesktopAutomation(MainFrame& frame) {
    if (Distributable) return;
    macroHost_ = std::make_unique<DesktopMacroHost>(frame);
    // QUIT ends the event loop once its answer has gone; the model is already kept.
    host_ = std::make_unique<ShellAutomationHost>(frame, *macroHost_, [] { QCoreApplication::exit(0); });
    // A dialog waiting for the user holds on to the model: commands wait for it.
    host_->SetUserBusyCheck([] { return QApplication::activeModalWidget() != nullptr; });
    server_ = std::make_unique<AutomationServer>(*host_);
    std::string error;
    if (!server_->Start(AutomationSocketPath(), error)) {
        std::fprintf(stderr, "qel: other programs cannot drive this copy: %s\n", error.c_str());
        server_.reset();
        return;
    }
    timer_ = new QTimer;
    timer_->setInterval(PollMilliseconds);
    QObject::connect(timer_, &QTimer::timeout, [this] { server_->Poll(); });
    timer_->start();
}

DesktopAutomation::~DesktopAutomation() {
    if (timer_) timer_->stop();
    delete timer_;
    if (server_) server_->Stop();
}

bool DesktopAutomation::Listening() const { return server_ && server_->Listening(); }

}  // namespace qel
