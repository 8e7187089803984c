// The desktop's start-up fills every hook the code declares, and the Options menu's
// Unit Conversion Info opens its dialog.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>
#include "core/base/ProgramHooks.h"
#include "core/base/RunState.h"
#include "core/units/ui/ConvertInfoDialog.h"
#include "shell/ui/DesktopSession.h"
#include "shell/ui/MainFrame.h"
#include "support/QelTest.h"
#include "support/QtApp.h"

namespace qel::test {
namespace {

class ProgramHooksUiTest : public QelTest {
protected:
    void SetUp() override {
        EnsureQApplication();
        QelTest::SetUp();
        platform_.programFolder = ProgramDataFolder();
        // Nothing installed: the desktop's start-up must fill every slot itself.
        ClearHookSlots();
        session_ = std::make_unique<DesktopSession>();
        ASSERT_TRUE(session_->Start({"/MULT"}, MakeTempFolder()));
    }
    void TearDown() override {
        session_.reset();
        QelTest::TearDown();
    }
    QAction* Action(const char* name) { return session_->Frame()->findChild<QAction*>(QString::fromLatin1(name)); }

    std::unique_ptr<DesktopSession> session_;
};

TEST_F(ProgramHooksUiTest, TheDesktopsStartUpFillsEveryHook) {
    EXPECT_EQ(EmptyHookSlots(), std::vector<std::string>{});
}

TEST_F(ProgramHooksUiTest, UnitConversionInfoOpensItsDialog) {
    QMenu* options = session_->Frame()->findChild<QMenu*>(QStringLiteral("Options1"));
    ASSERT_NE(options, nullptr);
    emit options->aboutToShow();
    QAction* item = Action("UnitConversionInfo1");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    QString title;
    int groups = 0;
    QTimer::singleShot(0, [&] {
        if (!ConvertInfoDlg) return;
        title = ConvertInfoDlg->windowTitle();
        groups = ConvertInfoDlg->DimensionBox()->count();
        ConvertInfoDlg->accept();
    });
    item->trigger();
    EXPECT_EQ(title, "Unit Conversion Information");
    EXPECT_GT(groups, 0);

    // A distributable program keeps to its own units.
    Distributable = 1;
    emit options->aboutToShow();
    EXPECT_FALSE(item->isEnabled());
    Distributable = 0;
}

}  // namespace
}  // namespace qel::test
