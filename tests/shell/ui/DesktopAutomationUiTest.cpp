// The desktop program serves other programs from its event loop, and a distributable
// program stays silent.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <cstdlib>
#include "core/base/RunState.h"
#include "shell/automation/AutomationClient.h"
#include "shell/automation/ui/DesktopAutomation.h"
#include "support/AutomationCalls.h"
#include "support/DesktopUiTest.h"
#include "windows/ui/EquationForm.h"

namespace qel {
namespace {

class DesktopAutomationUiTest : public test::DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        savedRuntime_ = old ? old : "";
        hadRuntime_ = old != nullptr;
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    }
    void TearDown() override {
        Distributable = 0;
        if (hadRuntime_) ::setenv("XDG_RUNTIME_DIR", savedRuntime_.c_str(), 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
        DesktopUiTest::TearDown();
    }
    std::string savedRuntime_;
    bool hadRuntime_ = false;
};

TEST_F(DesktopAutomationUiTest, SolvesForAnotherProgramFromTheEventLoopAndIsSilentWhenDistributable) {
    {
        Distributable = 1;
        const DesktopAutomation silent(Frame());
        EXPECT_FALSE(silent.Listening());
        Distributable = 0;
    }
    const DesktopAutomation automation(Frame());
    ASSERT_TRUE(automation.Listening());
    Frame().Equations()->Model().SetText("x = 6\r\n");
    EquationsCompiled = 0;

    // The event loop, as the program runs it, until the answer has come.
    auto solve = [] {
        AutomationCall call;
        call.text = "SOLVE";
        call.timeoutMs = 60000;
        return test::CallWhilePolling(call, [] { QApplication::processEvents(QEventLoop::AllEvents, 10); });
    };
    {
        // A dialog waiting for the user: the model is left alone.
        QDialog waiting(&Frame());
        waiting.setWindowModality(Qt::ApplicationModal);
        waiting.show();
        EXPECT_EQ(solve().outcome, AutomationOutcome::Busy);
        EXPECT_NE(ActiveChildKind(), wkSolution);
    }
    const AutomationAnswer answer = solve();
    EXPECT_EQ(answer.outcome, AutomationOutcome::Done) << answer.message;
    // The Solution window shows what the other program asked for.
    EXPECT_EQ(ActiveChildKind(), wkSolution);
    EXPECT_EQ(AutomationRun, 0);
}

}  // namespace
}  // namespace qel
