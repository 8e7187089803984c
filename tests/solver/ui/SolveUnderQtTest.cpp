// Solving in the program as it runs on the desktop: the Qt platform polls the Escape
// key while the solver evaluates, and that key poll runs Qt's event processing.
#include <gtest/gtest.h>
#include <QApplication>
#include <cfenv>
#include <optional>
#include <string>
#include "core/base/NumericHelpers.h"
#include "core/errors/ErrorState.h"
#include "platform/Platform.h"
#include "platform/qt/QtPlatform.h"
#include "shell/ui/MainFrame.h"
#include "support/DesktopUiTest.h"
#include "windows/ui/EquationForm.h"
#include "windows/ui/SolutionForm.h"

namespace qel::test {
namespace {

// Qt's key poll, which runs the event loop. Event processing was seen to leave the
// invalid-operation flag raised now and then (on a busy machine often); here it
// always does, so that every poll inside an evaluation would show.
class FlagRaisingQtKeys : public platform::Keyboard {
public:
    explicit FlagRaisingQtKeys(platform::QtPlatform& qt) : qt_(qt) {}
    bool IsKeyDown(platform::Key key) override { return qt_.IsKeyDown(key); }
    std::optional<platform::KeyMessage> TakeKeyMessage() override {
        std::optional<platform::KeyMessage> message = qt_.TakeKeyMessage();
        std::feraiseexcept(FE_INVALID);
        ++polls;
        return message;
    }
    int polls = 0;

private:
    platform::QtPlatform& qt_;
};

// A clock on which every reading is a quarter of a second past the last: every key
// poll is due, wherever it falls.
class HurriedClock : public platform::Clock {
public:
    uint32_t TickCount() override { return now_ += 300; }

private:
    uint32_t now_ = 0;
};

class SolveUnderQtTest : public DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        // The keys come from Qt; message boxes stay scripted.
        saved_ = platform::Current();
        platform::Services services = saved_;
        services.keyboard = &keys_;
        services.clock = &clock_;
        platform::Install(services);
    }
    void TearDown() override {
        platform::Install(saved_);
        DesktopUiTest::TearDown();
    }

    platform::Services saved_;
    platform::QtPlatform qt_;
    FlagRaisingQtKeys keys_{qt_};
    HurriedClock clock_;
};

TEST_F(SolveUnderQtTest, AValidModelSolvesEveryTimeWhileTheKeysArePolled) {
    const char* models[] = {
        // A routine evaluates its statements one by one, each polling the keys.
        "FUNCTION half(a)\r\nhalf := a / 2\r\nEND\r\nx + y = 10\r\nx - y = half(4)",
        // A module called from an equation is solved inside that equation's
        // evaluation; its solve asks about Escape as every solve does.
        "MODULE Sq(x : y)\r\ny^2 = x\r\nEND\r\nMODULE Quad(a : b)\r\nCALL Sq(a : s)\r\nCALL Sq(s : b)\r\nEND\r\n"
        "CALL Quad(81 : z)",
    };
    for (const char* model : models) {
        Frame().Equations()->Model().SetText(model);
        keys_.polls = 0;
        for (int run = 0; run < 150; ++run) {
            platform_.shownBoxes.clear();
            Frame().Action("SolveButton1")->trigger();
            QApplication::processEvents();
            ASSERT_TRUE(platform_.shownBoxes.empty()) << model << ", run " << run << ": " << platform_.shownBoxes[0].text;
            ASSERT_EQ(Frame().Solution()->windowTitle(), QStringLiteral("Solution")) << model << ", run " << run;
        }
        EXPECT_GE(keys_.polls, 150) << model;
    }
}

}  // namespace
}  // namespace qel::test
