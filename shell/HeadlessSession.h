// The program run without a display: the solver driver, the benchmarks and the
// compile fuzzer start through this, so that each of them has every hook the
// program installs (built-in calls, the solver, integrals, the model resets) and a
// figure measured on one of them is the program's own.
#pragma once
#include <optional>
#include "core/base/RunState.h"
#include "platform/Platform.h"
#include "windows/EquationTextBuffer.h"

namespace qel {

class HeadlessSession {
public:
    HeadlessSession() = default;
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;
    // Ends the run: the editor is uninstalled and the model and tables are freed.
    ~HeadlessSession();

    // Installs the platform services and runs the program's start-up with an
    // Equations text held in memory. With automationRun no question waits for an
    // answer (unattended). False when start-up failed; its message has been shown.
    bool Start(const platform::Services& services, bool automationRun);

    // The Equations text that compiles read.
    EquationTextBuffer& Editor() { return editor_; }

private:
    EquationTextBuffer editor_;
    // Unattended or not for as long as the session runs.
    std::optional<TRunFlagScope> automation_;
    bool started_ = false;
};

}  // namespace qel
