// Base fixture of the widget tests that drive the main window: the program started
// as the desktop does (offscreen), with the scripted platform answering its message
// boxes and the Find and Replace dialogs not run modally.
#pragma once
#include <memory>
#include <string>
#include "core/base/RunState.h"
#include "shell/MainFrameState.h"
#include "shell/ui/DesktopSession.h"
#include "shell/ui/MainFrame.h"
#include "support/QelTest.h"
#include "support/QtApp.h"

namespace qel::test {

class DesktopUiTest : public QelTest {
protected:
    void SetUp() override {
        EnsureQApplication();
        QelTest::SetUp();
        platform_.programFolder = ProgramDataFolder();
        runtime_ = MakeTempFolder();
        session_ = std::make_unique<DesktopSession>();
        ASSERT_TRUE(session_->Start({"/MULT"}, runtime_));
        Frame().Search().runModally = false;
    }
    void TearDown() override {
        session_.reset();
        DoingCalcs = 0;
        QelTest::TearDown();
    }
    MainFrame& Frame() { return *session_->Frame(); }

    std::string runtime_;
    std::unique_ptr<DesktopSession> session_;
};

}  // namespace qel::test
