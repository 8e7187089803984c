/*
 * Brings the program's state up around an Equations text held in memory, and after a successful
 * start takes it down in reverse order.
 */
#include "shell/HeadlessSession.h"
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "shell/MainWindowState.h"

namespace qel {

bool HeadlessSession::Start(const platform::Services& services, bool automationRun) {
    platform::Install(services);
    automation_.emplace(AutomationRun, automationRun ? 1 : 0);
    if (!CreateMainWindowState()) return false;
    InstallEquationWindowServices(&editor_);
    // Set last, so the destructor tears nothing down after a failed Start.
    started_ = true;
    return true;
}

HeadlessSession::~HeadlessSession() {
    if (!started_) return;
    InstallEquationWindowServices(nullptr);
    DestroyMainWindowState();
}

}  // namespace qel
