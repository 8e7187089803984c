#include <gtest/gtest.h>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "shell/MainFrameState.h"
#include "support/QelTest.h"
#include "windows/ChildWindow.h"

namespace qel {
namespace {

class MainFrameStateTest : public test::QelTest {
protected:
    void TearDown() override {
        DoingCalcs = 0;
        QelTest::TearDown();
    }
};

TEST_F(MainFrameStateTest, EscCancelsOnlyARunningCalculation) {
    EXPECT_FALSE(TakeEscapeKey());
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(AbortRequested, 0);
    {
        CalculationScope running;
        EXPECT_TRUE(TakeEscapeKey());
        EXPECT_EQ(ErrorCode, ErrCancelled);
        EXPECT_EQ(AbortRequested, 1);
    }
    EXPECT_EQ(DoingCalcs, 0);
}

TEST_F(MainFrameStateTest, CommandsThatTouchTheModelWaitForTheCalculation) {
    EXPECT_FALSE(RefuseWhileCalculating());
    CalculationScope running;
    EXPECT_TRUE(RefuseWhileCalculating());
    EXPECT_EQ(platform_.beeps.size(), 1u);
}

TEST_F(MainFrameStateTest, CaptionAndAutoSaveName) {
    EXPECT_EQ(MainWindowCaption("/m/a.qel"), "QEL Professional Version:  /m/a.qel");
    Preferences.ComplexMode = 1;
    EXPECT_EQ(MainWindowCaption(""), "QEL Professional Version:   -  (Complex Mode)");
    EXPECT_EQ(MainWindowCaption(std::string(400, 'a')).size(), 255u);
    EXPECT_EQ(ApplicationTitle(false), "QEL");
    EXPECT_EQ(ApplicationTitle(true), "QEL(2)");
    EXPECT_EQ(AutoSaveFileName("/models/A.QEL"), "/models/~A.QEL");
    EXPECT_EQ(AutoSaveInterval(10, false), 600000);
    EXPECT_EQ(AutoSaveInterval(0, false), 0);
    EXPECT_EQ(AutoSaveInterval(10, true), 0);
    EXPECT_TRUE(AutoSaveAllowedNow());
    MacroRecording = 1;
    EXPECT_FALSE(AutoSaveAllowedNow());
    EXPECT_EQ(UnitSystemImage(0), 9);
    EXPECT_EQ(UnitSystemImage(1), 10);
}

TEST_F(MainFrameStateTest, EditCommandsFollowTheKindOfTheActiveWindow) {
    struct Case {
        int32_t kind;
        bool selection;
        bool cut, copy, paste;
        const char* copyCaption;
    };
    const Case cases[] = {
        {wkEquations, true, true, true, true, "&Copy"},
        {wkEquations, false, false, false, true, "&Copy"},
        {wkSolution, false, false, true, true, "Copy Solution"},
        {wkResiduals, false, false, true, true, "&Copy Residual Window"},
        {wkFormatted, true, false, true, true, "&Copy"},
        {wkFirstPlot + 3, false, false, true, false, "&Copy Plot"},
    };
    for (const Case& c : cases) {
        ActiveChildInfo info;
        info.kind = c.kind;
        info.hasSelection = c.selection;
        info.clipboardHasText = true;
        EditMenuState m = EditMenuFor(info, false);
        EXPECT_EQ(m.cut.enabled.value_or(true), c.cut) << c.kind;
        EXPECT_EQ(m.copy.enabled.value_or(false), c.copy) << c.kind;
        EXPECT_EQ(m.paste.enabled.value_or(true), c.paste) << c.kind;
        EXPECT_EQ(m.copy.caption, c.copyCaption) << c.kind;
        EditButtonState b = EditButtonsFor(info, false);
        EXPECT_EQ(b.cut.value_or(true), c.cut) << c.kind;
        EXPECT_EQ(b.copy.value_or(false), c.copy) << c.kind;
    }
    EditMenuState none = EditMenuFor(ActiveChildInfo{}, false);
    EXPECT_FALSE(*none.copy.enabled);
    EXPECT_FALSE(*none.selectAll.enabled);
    ActiveChildInfo eq;
    eq.kind = wkEquations;
    eq.hasSelection = eq.clipboardHasText = true;
    EXPECT_FALSE(*EditMenuFor(eq, true).copy.enabled);  // distributable
    EXPECT_FALSE(*EditMenuFor(eq, true).paste.enabled);
}

TEST_F(MainFrameStateTest, SearchOnlyInTheEquationsAndResidualsWindows) {
    EXPECT_TRUE(SearchMenuFor(wkEquations).replace);
    EXPECT_TRUE(SearchMenuFor(wkResiduals).find);
    EXPECT_FALSE(SearchMenuFor(wkResiduals).replace);
    EXPECT_FALSE(SearchMenuFor(wkSolution).find);
    CalculationScope running;
    EXPECT_FALSE(SearchMenuFor(wkEquations).find);
}

}  // namespace
}  // namespace qel
