// Base fixture of the widget tests that drive the main window: the program started
// as the desktop does (offscreen), with the scripted platform answering its message
// boxes and the Find and Replace dialogs not run modally.
#pragma once
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>
#include <functional>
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
        ReleaseHeldKeys();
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

    // A test that pressed Ctrl and never let go leaves the application believing it
    // is still held (QApplication::keyboardModifiers), which menus and drags read: a
    // release as from the keyboard clears it.
    static void ReleaseHeldKeys() {
        QWidget sink;
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        QSpontaneKeyEvent::setSpontaneous(&release);
        QApplication::instance()->notify(&sink, &release);
    }

    // Runs the menu item; drive is called on the modal dialog once it is up (of the
    // given type), and the dialog is cancelled if it is still open afterwards. The
    // commands compile first, which lets events through, so the dialog is looked for
    // until it appears. False when no such dialog came up.
    template <class Dialog>
    bool TriggerDialog(const char* item, std::function<void(Dialog*)> drive) {
        return OnModalDialog<Dialog>(
            [&] {
                Frame().RefreshMenus();
                Frame().Action(item)->trigger();
            },
            drive);
    }

    // Runs action; drive is called on the modal dialog of that type once it is up,
    // which is rejected if still open afterwards. False when none came up.
    template <class Dialog>
    bool OnModalDialog(const std::function<void()>& action, const std::function<void(Dialog*)>& drive) {
        bool driven = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!d || driven) return;
            driven = true;
            poll.stop();
            drive(d);
            if (d->isVisible()) d->reject();  // never left hanging
        });
        poll.start();
        action();
        poll.stop();
        return driven;
    }

    std::string runtime_;
    std::unique_ptr<DesktopSession> session_;
};

}  // namespace qel::test
