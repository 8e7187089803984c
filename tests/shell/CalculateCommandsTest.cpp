#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/settings/Settings.h"
#include "shell/CalculateCommands.h"
#include "shell/MainFrameState.h"
#include "solver/MinMaxSettings.h"
#include "solver/SolveDispatcher.h"
#include "support/MinMaxChoice.h"
#include "support/SolvedTextTest.h"
#include "windows/DebugReport.h"

namespace qel {
namespace {

// The result windows as the Solve command leaves them.
class RecordingResultWindows : public CalculateWindows {
public:
    void ShowSolution(const std::string& caption) override { shown.push_back(caption); }
    void SetSolutionCaption(const std::string& caption) override { captions.push_back(caption); }
    std::vector<std::string> shown, captions;
};

class RecordingDebugWindow : public MainWindowServices {
public:
    void ShowDebugWindow(int32_t mode, int32_t module) override { debugShown.emplace_back(mode, module); }
    std::vector<std::pair<int32_t, int32_t>> debugShown;
};

class CalculateCommandsTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        InstallMainWindowServices(&main_);
    }
    void TearDown() override {
        InstallMainWindowServices(nullptr);
        SolvedTextTest::TearDown();
    }

    RecordingDebugWindow main_;
};

// What the user sees after Solve, for each way a solve ends: the boxes, the Debug
// window and the Solution window with its caption.
TEST_F(CalculateCommandsTest, SolveShowsTheWindowsOfHowTheSolveEnded) {
    const std::string solved = "Solution";
    const std::string lastValues = LoadMessageText(MsgLastIterationValues);
    const std::vector<std::pair<int32_t, int32_t>> none;
    struct Case {
        const char* what;
        std::string text;
        std::vector<int32_t> answers;
        TStopCriteria stop;
        std::vector<std::string> boxesStartWith;
        std::vector<std::pair<int32_t, int32_t>> debug;
        std::vector<std::string> shown;
        std::vector<std::string> captions;
    };
    TStopCriteria oneStep = StopCriteria;
    oneStep.MaxIterations = 1;
    // Converged by the change of the unknown long before the residual is this small.
    TStopCriteria tinyResidual = StopCriteria;
    tinyResidual.MaxRelResidual = 1E-30L;
    tinyResidual.MaxVarChange = 1E-3L;
    const std::string sqrtFails = "y = -4\r\nx = y^0.5 + 2";
    const Case cases[] = {
        {"solved", "x + y = 10\r\nx - y = 2", {}, StopCriteria, {}, none, {solved}, {}},
        // The values the failed solve reached, under the caption that says so.
        {"failed", sqrtFails, {}, StopCriteria, {"@error"}, none, {lastValues}, {}},
        {"counts differ, Debug asked for",
         "x + y = 10",
         {platform::mrYes},
         StopCriteria,
         {"There is one equation and 2 variables."},
         {{dmCounts, 0}},
         {},
         {lastValues}},
        {"counts differ, Debug declined",
         "x + y = 10",
         {platform::mrNo},
         StopCriteria,
         {"There is one equation and 2 variables."},
         none,
         {},
         {lastValues}},
        // Declining to go on stops the solve without a message of its own.
        {"stopped", "x^2 + y^2 = 1E6\r\nx - y = 0", {platform::mrCancel}, oneStep,
         {WithoutClosingQuestion(LoadMessageText(ErrNotConverged))}, none, {lastValues}, {}},
        {"outside the tolerance, Debug asked for", "x^3 = 2", {platform::mrYes}, tinyResidual,
         {LoadMessageText(ErrConstrained)}, {{dmConstrained, 0}}, {lastValues}, {}},
        {"outside the tolerance, Debug declined", "x^3 = 2", {platform::mrNo}, tinyResidual,
         {LoadMessageText(ErrConstrained)}, none, {solved}, {}},
    };
    const TStopCriteria standard = StopCriteria;
    for (const Case& c : cases) {
        platform_.shownBoxes.clear();
        platform_.answers.assign(c.answers.begin(), c.answers.end());
        main_.debugShown.clear();
        StopCriteria = c.stop;
        editor_.SetText(c.text);
        RecordingResultWindows windows;
        const std::optional<TDispatchSummary> summary = SolveCommand(windows, editor_);
        StopCriteria = standard;
        ASSERT_TRUE(summary.has_value()) << c.what;

        ASSERT_EQ(platform_.shownBoxes.size(), c.boxesStartWith.size()) << c.what;
        for (std::size_t i = 0; i < c.boxesStartWith.size(); ++i) {
            const std::string& box = platform_.shownBoxes[i].text;
            // A failure's box words it as the summary does.
            const std::string start = c.boxesStartWith[i] == "@error" ? summary->MessageText : c.boxesStartWith[i];
            EXPECT_FALSE(start.empty()) << c.what;
            EXPECT_EQ(box.rfind(start, 0), 0u) << c.what << ": " << box;
        }
        EXPECT_EQ(main_.debugShown, c.debug) << c.what;
        EXPECT_EQ(windows.shown, c.shown) << c.what;
        EXPECT_EQ(windows.captions, c.captions) << c.what;
        EXPECT_EQ(DoingCalcs, 0) << c.what;
    }
}

// The Find Minimum or Maximum dialog's answer; OK chooses the minimum of f over x in -3..5.
int32_t minMaxAnswer = platform::mrOK;
int32_t MinMaxDialogAnswer() {
    if (minMaxAnswer == platform::mrOK) test::ChooseMinimumOfFOverX();
    return minMaxAnswer;
}

// Min/Max shows the best point of the search as the solution; a cancelled dialog leaves
// the Solution window closed under the caption that says there is no solution.
TEST_F(CalculateCommandsTest, MinMaxShowsTheSearchsSolutionOrNothing) {
    const std::string lastValues = LoadMessageText(MsgLastIterationValues);
    struct Case {
        const char* what;
        const char* text;
        int32_t answer;
        std::size_t boxes;
        std::vector<std::string> shown;
        std::vector<std::string> captions;
        bool atMinimum = false;
    };
    const Case cases[] = {
        {"searched", "f = (x - 2)^2 + 1", platform::mrOK, 0, {"Solution"}, {}, true},
        {"dialog cancelled", "f = (x - 2)^2 + 1", platform::mrCancel, 0, {}, {lastValues}, false},
        // The set-up says why before any dialog; the values computed directly are shown
        // under the caption that says they are no solution.
        {"no degree of freedom", "f = 2\r\nx = f + 1", platform::mrOK, 1, {lastValues}, {}, false},
    };
    SolveDispatchHooks.MinMaxDlg = MinMaxDialogAnswer;
    for (const Case& c : cases) {
        minMaxAnswer = c.answer;
        platform_.shownBoxes.clear();
        ResetMinMaxSettings();
        editor_.SetText(c.text);
        RecordingResultWindows windows;
        EXPECT_TRUE(MinMaxCommand(windows, editor_)) << c.what;
        SetCalculationMode(TCalculationMode::Plain);
        EXPECT_EQ(platform_.shownBoxes.size(), c.boxes) << c.what;
        EXPECT_EQ(windows.shown, c.shown) << c.what;
        EXPECT_EQ(windows.captions, c.captions) << c.what;
        // The minimum of (x - 2)^2 + 1 lies at x = 2.
        if (c.atMinimum) {
            EXPECT_NEAR(ValueOf("x"), 2, 1E-3L) << c.what;
        }
    }
    ResetMinMaxSettings();
}

// A second Solve while one runs is refused and returns no summary.
TEST_F(CalculateCommandsTest, ASolveWhileOneRunsIsRefused) {
    editor_.SetText("x = 1");
    RecordingResultWindows windows;
    DoingCalcs = 1;
    EXPECT_FALSE(SolveCommand(windows, editor_).has_value());
    DoingCalcs = 0;
    EXPECT_TRUE(windows.shown.empty());
    EXPECT_TRUE(windows.captions.empty());
}

}  // namespace
}  // namespace qel
