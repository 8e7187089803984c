#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageTable.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/base/ShellServices.h"
#include "core/model/LookupFiles.h"
#include "core/compiler/StatementCompiler.h"
#include "core/model/VariableTable.h"
#include "shell/MainWindowState.h"
#include "solver/newton/BlockSolver.h"
#include "solver/builtins/BuiltinMathHandlers.h"
#include "solver/MinMaxSettings.h"
#include "solver/SolveDispatcher.h"
#include "solver/SolverHookup.h"
#include "solver/minmax/Optimiser.h"
#include "solver/newton/StructuralAnalysis.h"
#include "support/MinMaxChoice.h"
#include "support/QelTest.h"
#include "support/RecordingSolveObserver.h"
#include "support/SolvedTextTest.h"
#include "windows/EquationTextBuffer.h"

namespace qel {
namespace {

// The windows the dispatcher reaches.
class RecordingMainWindow : public MainWindowServices {
public:
    void CloseFormattedWindow() override { ++formattedClosed; }
    void ShowDebugWindow(int32_t mode, int32_t module) override {
        debugShown.emplace_back(mode, module);
        debugOpen = true;
    }
    bool DebugWindowOpen() override { return debugOpen; }
    void BringDebugWindowToFront() override { ++debugFronted; }

    int formattedClosed = 0;
    std::vector<std::pair<int32_t, int32_t>> debugShown;
    bool debugOpen = false;
    int debugFronted = 0;
};

// What the hooks were asked to do; the hooks are plain functions, so they write here.
struct THookLog {
    int dialogCalls = 0;
    int32_t dialogAnswer = platform::mrOK;
    int lookupSaves = 0;
    std::vector<int32_t> exportRuns;
    std::vector<uint8_t> arraysShown;
};
THookLog hookLog;

using test::ChooseMinimumOfFOverX;

void InstallRecordingHooks() {
    SolveDispatchHooks.MinMaxDlg = [] {
        ++hookLog.dialogCalls;
        if (hookLog.dialogAnswer == platform::mrOK) ChooseMinimumOfFOverX();
        return hookLog.dialogAnswer;
    };
    SolveDispatchHooks.LookupSavePending = [] { return true; };
    SolveDispatchHooks.SaveLookupTableFile = [] { ++hookLog.lookupSaves; };
    SolveDispatchHooks.ExportPending = [] { return true; };
    SolveDispatchHooks.WriteExportFiles = [](int32_t run) { hookLog.exportRuns.push_back(run); };
    SolveDispatchHooks.MakeArraysTable = [](uint8_t show) { hookLog.arraysShown.push_back(show); };
}

class SolveDispatcherTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        hookLog = THookLog{};
        InstallRecordingHooks();
        SolveDispatchHooks.Observer = &observer_;
        LookupFileName = "results.lkt";
        InstallMainWindowServices(&window_);
        ResetMinMaxSettings();
    }
    void TearDown() override {
        SolvedTextTest::TearDown();
        LookupFileName.clear();
        InstallMainWindowServices(nullptr);
        ResetMinMaxSettings();
        SetCalculationMode(TCalculationMode::Plain);
    }
    // The summary of the dispatcher's last solve.
    const TSolveSummary& Last() const { return observer_.finished.back(); }

    RecordingMainWindow window_;
    test::RecordingSolveObserver observer_;
};

TEST_F(SolveDispatcherTest, SolvesModelsByBlocksAndSingleUnknowns) {
    struct Case {
        const char* text;
        std::vector<std::pair<const char*, long double>> values;
        int32_t blocks;  // coupled blocks; the rest are solved one unknown at a time
    };
    const Case cases[] = {
        {"x + y = 10\r\nx - y = 2", {{"x", 6}, {"y", 4}}, 1},
        {"x^2 + y^2 = 25\r\n(x - 6)^2 + y^2 = 16", {{"x", 3.75L}, {"y", 3.3071891388307382L}}, 1},
        {"a = 3\r\nb = a^2 + 1\r\nc*c = b + 6\r\nd = (c - 1.5)^2 / 2.5\r\ne^3 + e = 4*d",
         {{"a", 3}, {"b", 10}, {"c", 4}, {"d", 2.5L}, {"e", 2}}, 0},
    };
    for (const Case& c : cases) {
        observer_.finished.clear();
        const TDispatchSummary summary = Solve(c.text);
        EXPECT_EQ(ErrorCode, 0) << c.text << ": " << LoadMessageText(ErrorCode);
        EXPECT_EQ(summary.Path, TDispatchPath::Solve) << c.text;
        EXPECT_TRUE(summary.Solved) << c.text;
        EXPECT_EQ(summary.MessageId, 0) << c.text;
        EXPECT_EQ(summary.Solve.Blocks, c.blocks) << c.text;
        EXPECT_LE(summary.Solve.WorstResidual, StopCriteria.MaxRelResidual) << c.text;
        if (!observer_.finished.empty()) {
            EXPECT_TRUE(Last().Converged()) << c.text;
            EXPECT_EQ(Last().Module, MainModule) << c.text;
        }
        EXPECT_EQ(SolutionAvailable, 1) << c.text;
        EXPECT_EQ(DegreesOfFreedom, 0) << c.text;
        for (const auto& [name, expected] : c.values) EXPECT_NEAR(ValueOf(name), expected, 1E-6L) << c.text << " " << name;
        EXPECT_TRUE(platform_.shownBoxes.empty()) << c.text;
    }
}

// The box of a model that does not solve carries its message's id, by which F1 opens
// the message's row of the help on what to try, and a line that says so; the box of
// any other error carries its id without that line.
TEST_F(SolveDispatcherTest, TheBoxOfAModelThatDoesNotSolveLeadsToItsHelp) {
    struct Case {
        const char* text;
        int32_t message;
        bool note;
    };
    const Case cases[] = {
        {"x + y = 10", MsgShowDebugQuestion, true},
        {"x^2 = -4", ErrSingleUnknownNotConverged, true},
        {"x = ln(y)\r\ny = x - 5", ErrLogOfNonPositive, true},
        {"D = 0.05\r\nL = 100\r\neps = 0.00015\r\nrho = 998\r\nmu = 0.001\r\nDELTAP = 50000\r\n"
         "Re = rho*V*D/mu\r\n1/sqrt(f) = -2*log10(eps/(3.7*D) + 2.51/(Re*sqrt(f)))\r\nDELTAP = f*L/D*rho*V^2/2",
         ErrSqrtOfNegative, true},
        {"x = 1 +", ErrSyntax, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform_.shownBoxes.clear();
        platform_.answers = {platform::mrNo};
        Solve(c.text);
        ASSERT_EQ(platform_.shownBoxes.size(), 1u);
        EXPECT_EQ(platform_.shownBoxes[0].messageId, c.message) << platform_.shownBoxes[0].text;
        EXPECT_EQ(platform_.shownBoxes[0].helpNote, c.note ? FindMessage(MsgNotSolvingHelpNote) : "");
    }
}

TEST_F(SolveDispatcherTest, OneMoreVariableThanEquationsAsksAboutTheDebugWindow) {
    struct Case {
        int32_t answer;
        bool debugWindow;
        bool codeKept;
    };
    const Case cases[] = {{platform::mrNo, false, false}, {platform::mrYes, true, true}};
    for (const Case& c : cases) {
        platform_.shownBoxes.clear();
        platform_.answers = {c.answer};
        window_ = RecordingMainWindow{};
        hookLog.arraysShown.clear();
        ResidualsAvailable = 0;
        const TDispatchSummary summary = Solve("x + y = 10");

        EXPECT_EQ(ErrorCode, 0);
        EXPECT_EQ(summary.Path, TDispatchPath::CountsDiffer);
        EXPECT_EQ(summary.DegreesOfFreedom, 1);
        EXPECT_FALSE(summary.Solved);
        EXPECT_FALSE(summary.Failed());
        ASSERT_EQ(platform_.shownBoxes.size(), 1u);
        const std::string& box = platform_.shownBoxes[0].text;
        EXPECT_EQ(box.rfind("There is one equation and 2 variables.  The problem", 0), 0u) << box;
        const std::string question = LoadMessageText(MsgShowDebugQuestion);
        EXPECT_EQ(box.substr(box.size() - question.size()), question) << box;
        EXPECT_EQ(platform_.shownBoxes[0].buttons, platform::MessageButtons::YesNo);
        EXPECT_EQ(window_.formattedClosed, 1);
        EXPECT_EQ(MainModule->FirstEquation != nullptr, c.codeKept);
        // Cleared code is no compiled model: the next command compiles again.
        EXPECT_EQ(EquationsCompiled, c.codeKept ? 1 : 0);
        EXPECT_EQ(ResidualsAvailable, c.debugWindow ? 1 : 0);
        // The command that solved opens the window the answer asked for.
        EXPECT_EQ(summary.Debug, c.debugWindow ? TDebugRequest::Counts : TDebugRequest::None);
        EXPECT_TRUE(window_.debugShown.empty());
        if (c.debugWindow) {
            EXPECT_GT(MainModule->BlockCount, 0);
        }
        // The counts differ: no Arrays table.
        EXPECT_TRUE(hookLog.arraysShown.empty());
    }
}

TEST_F(SolveDispatcherTest, AnUnattendedRunReturnsTheSummaryAsItsError) {
    struct Case {
        const char* text;
        const char* summary;
    };
    const Case cases[] = {
        {"x + y = 10", "There is one equation and 2 variables.  The problem is underspecified"},
        {"x + y = 10\r\nx - y = 2\r\n2*x + y = 14", "There are 3 equations and 2 variables.  The problem is overspecified"},
    };
    AutomationRun = 1;
    for (const Case& c : cases) {
        const TDispatchSummary summary = Solve(c.text);
        EXPECT_EQ(ErrorCode, ErrComposedText) << c.text;
        EXPECT_EQ(MessageText.rfind(c.summary, 0), 0u) << MessageText;
        EXPECT_EQ(summary.MessageId, ErrComposedText) << c.text;
        EXPECT_EQ(summary.MessageText.rfind(c.summary, 0), 0u) << summary.MessageText;
        EXPECT_EQ(summary.Debug, TDebugRequest::None) << c.text;
    }
    EXPECT_TRUE(platform_.shownBoxes.empty());
    EXPECT_TRUE(window_.debugShown.empty());
}

// Stop criteria out of range (a document or an export may hold any) are refused before
// anything is solved: with a tolerance of 0.9 the pair below "solved" to x = 0.4448,
// y = 6.657, printed as a solution. The block's unknowns get no values. (Limits of
// iterations or time out of range end as not converged: no wrong answer.)
TEST_F(SolveDispatcherTest, StopCriteriaOutOfRangeAreRefusedAndNothingIsSolved) {
    struct Case {
        TStopCriteria stop;
        const char* fault;
    };
    const TStopCriteria good = StopCriteria;
    auto with = [&](auto change) {
        TStopCriteria s = good;
        change(s);
        return s;
    };
    const Case cases[] = {
        {with([](TStopCriteria& s) { s.MaxRelResidual = s.MaxVarChange = 0.9L; }),
         "the tolerance of the relative residuals 0.9 is not above 0 and at most 0.01"},
        {with([](TStopCriteria& s) { s.MaxVarChange = 0; }), "the tolerance of the variable changes 0 is not above 0 and at most 0.01"},
    };
    for (const Case& c : cases) {
        observer_.finished.clear();
        platform_.shownBoxes.clear();
        StopCriteria = c.stop;
        Solve("a = 2*b\r\nb^2 = 9\r\nx^2 + y^2 = 25\r\nx*y = 12");
        EXPECT_EQ(ErrorCode, ErrStopCriteriaOutOfRange) << c.fault;
        ASSERT_EQ(platform_.shownBoxes.size(), 1u) << c.fault;
        EXPECT_EQ(platform_.shownBoxes[0].text, std::string("The stop criteria cannot be used: ") + c.fault +
                                                    ".  Nothing was solved; set them in Options > Tolerances.");
        EXPECT_EQ(SolutionAvailable, 0) << c.fault;
        EXPECT_TRUE(observer_.finished.empty()) << c.fault;
        for (const char* name : {"x", "y"}) EXPECT_EQ(ValueOf(name), BlankValue) << c.fault << " " << name;
        EXPECT_TRUE(hookLog.exportRuns.empty()) << c.fault;
    }
    // In range again, the same text solves, to the default relative residual of 1E-6
    // (how close within it depends on where the iteration starts).
    StopCriteria = good;
    Solve("a = 2*b\r\nb^2 = 9\r\nx^2 + y^2 = 25\r\nx*y = 12");
    EXPECT_EQ(ErrorCode, 0) << LoadMessageText(ErrorCode);
    EXPECT_NEAR(ValueOf("x") * ValueOf("y"), 12, 12 * 1E-6L);
    EXPECT_NEAR(ValueOf("x") * ValueOf("x") + ValueOf("y") * ValueOf("y"), 25, 25 * 1E-6L);
}

TEST_F(SolveDispatcherTest, EverythingComputedDirectlyNeedsNoStructuralAnalysis) {
    Solve("x = 2\r\ny = x*3\r\nz^2 + 1 = y + 4");
    EXPECT_EQ(ErrorCode, 0);
    // Nothing was left for the block solver.
    EXPECT_TRUE(observer_.finished.empty());
    EXPECT_NEAR(ValueOf("y"), 6, 1E-12L);
    EXPECT_NEAR(ValueOf("z"), 3, 1E-6L);
    EXPECT_EQ(SolutionAvailable, 1);
    EXPECT_EQ(ValuesComputed, 1);
    EXPECT_EQ(MainModule->BlockCount, 0);
    EXPECT_EQ(hookLog.lookupSaves, 1);
    EXPECT_EQ(hookLog.exportRuns, std::vector<int32_t>{0});
    EXPECT_EQ(hookLog.arraysShown, std::vector<uint8_t>{1});
}

TEST_F(SolveDispatcherTest, AFailedSolveSelectsTheEquationAndWritesNoFiles) {
    const TDispatchSummary summary = Solve("y = -4\r\nx = y^0.5 + 2");
    ASSERT_GT(ErrorCode, 0);
    EXPECT_EQ(summary.MessageId, ErrorCode);
    EXPECT_FALSE(summary.Solved);
    // The square root of -4 failed in the direct solutions, before any block.
    EXPECT_TRUE(observer_.finished.empty());
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, LoadMessageText(ErrorCode));
    // The summary words the failure as its box did.
    EXPECT_EQ(summary.MessageText, platform_.shownBoxes[0].text);
    EXPECT_EQ(editor_.centredLine, 2);
    EXPECT_EQ(editor_.SelectedText(), "x = y^0.5 + 2");
    EXPECT_EQ(hookLog.lookupSaves, 0);
    EXPECT_TRUE(hookLog.exportRuns.empty());
    // The Arrays table is still rebuilt, but not brought up.
    EXPECT_EQ(hookLog.arraysShown, std::vector<uint8_t>{0});
}

TEST_F(SolveDispatcherTest, TheMinMaxIntentRunsTheSearchTheDialogChose) {
    struct Case {
        const char* name;
        const char* text;
        uint8_t distributable;
        int32_t answer;
        int dialogs;
        int32_t error;
        bool searched;
        std::vector<uint8_t> arrays;
        uint8_t solutionAvailable;
    };
    const Case cases[] = {
        {"one degree of freedom", "f = (x - 2)^2 + 1", 0, platform::mrOK, 1, 0, true, {1}, 1},
        // The set-up rejects a model without a degree of freedom before the dialog.
        {"no degree of freedom", "f = 2\r\nx = f + 1", 0, platform::mrOK, 0, ErrNoDegreesOfFreedom, false, {}, 0},
        {"dialog cancelled", "f = (x - 2)^2 + 1", 0, platform::mrCancel, 1, 0, false, {}, 0},
        // A distributable program runs the search with the settings as they are.
        {"distributable program", "f = (x - 2)^2 + 1", 1, platform::mrCancel, 0, 0, true, {1}, 1},
    };
    for (const Case& c : cases) {
        hookLog = THookLog{};
        hookLog.dialogAnswer = c.answer;
        observer_.finished.clear();
        platform_.shownBoxes.clear();
        platform_.answers = {platform::mrNo};
        Distributable = c.distributable;
        ResetMinMaxSettings();
        SetCalculationMode(TCalculationMode::MinMax);
        if (c.distributable) {
            // The settings the document brought: compiled once to know the indices.
            Solve(c.text, TCompileIntent::CompileOnly);
            ChooseMinimumOfFOverX();
        }
        Solve(c.text, TCompileIntent::MinMax);
        EXPECT_EQ(ErrorCode, c.error) << c.name << ": " << LoadMessageText(ErrorCode);
        EXPECT_EQ(hookLog.dialogCalls, c.dialogs) << c.name;
        ASSERT_EQ(observer_.finished.size(), c.searched ? 1u : 0u) << c.name;
        if (c.searched) {
            EXPECT_TRUE(Last().Converged()) << c.name;
            EXPECT_GT(Last().FunctionCalls, 0) << c.name;
            EXPECT_NEAR(Last().Objective, 1, 1E-6L) << c.name;
            EXPECT_NEAR(ValueOf("x"), 2, 1E-3L) << c.name;
            EXPECT_GT(observer_.Count(TSolveEvent::Objective), 0) << c.name;
        }
        EXPECT_EQ(hookLog.arraysShown, c.arrays) << c.name;
        EXPECT_EQ(SolutionAvailable, c.solutionAvailable) << c.name;
        // Only the rejected model says why, with the offer of the Debug window.
        EXPECT_EQ(platform_.shownBoxes.size(), c.error ? 1u : 0u) << c.name;
    }
    Distributable = 0;
}

// A block that Newton needs many steps for, with one step allowed per round.
constexpr const char* kSlowBlock = "x^2 + y^2 = 1E6\r\nx - y = 0";

TEST_F(SolveDispatcherTest, ContinuingTwiceAndThenCancellingEndsSilentlyAsCancelled) {
    StopCriteria.MaxIterations = 1;
    SolveDispatchHooks.Observer = nullptr;  // the progress dialog asks in a message box
    platform_.answers = {platform::mrOK, platform::mrOK, platform::mrCancel};
    Solve(kSlowBlock);
    EXPECT_EQ(ErrorCode, ErrCancelled);
    ASSERT_EQ(platform_.shownBoxes.size(), 3u);
    // The question names the block that did not converge before it asks.
    const std::string question = WithoutClosingQuestion(LoadMessageText(ErrNotConverged)) +
                                 "\nBlock 1 of 1 failed: x, y.\nUpdate guess values and continue?";
    for (const auto& box : platform_.shownBoxes) {
        EXPECT_EQ(box.text, question);
        EXPECT_EQ(box.buttons, platform::MessageButtons::OKCancel);
    }
    // Continuing made the values reached the new guesses.
    EXPECT_NE(Var("x")->Guess, 1);
    EXPECT_EQ(Var("x")->Guess, Var("y")->Guess);
}

TEST_F(SolveDispatcherTest, AnUnattendedRunIsNotAskedToContinue) {
    StopCriteria.MaxIterations = 1;
    AutomationRun = 1;
    Solve(kSlowBlock);
    EXPECT_EQ(ErrorCode, ErrNotConverged);
    ASSERT_EQ(observer_.finished.size(), 1u);
    EXPECT_EQ(Last().Termination, TSolveTermination::IterationLimit);
    EXPECT_EQ(Last().Attempts, 1);
    EXPECT_TRUE(observer_.continueAsked.empty());
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

TEST_F(SolveDispatcherTest, AnEquationLeftOutsideTheToleranceIsAskedAboutOrKeptAsTheError) {
    struct Case {
        uint8_t automation;
        int32_t answer;
        int32_t error;
        size_t boxes;
        TDebugRequest debug;
        bool solved;
    };
    const Case cases[] = {
        {0, platform::mrNo, 0, 1, TDebugRequest::None, true},
        // The equations outside the tolerance asked for: they are no solution.
        {0, platform::mrYes, 0, 1, TDebugRequest::Constrained, false},
        // Nobody to ask: the message stands as the error of the run.
        {1, platform::mrYes, ErrConstrained, 0, TDebugRequest::None, false},
    };
    for (const Case& c : cases) {
        platform_.shownBoxes.clear();
        platform_.answers = {c.answer};
        window_ = RecordingMainWindow{};
        AutomationRun = c.automation;
        // Converged by the change of the unknown long before the residual is this small.
        StopCriteria.MaxRelResidual = 1E-30L;
        StopCriteria.MaxVarChange = 1E-3L;
        const TDispatchSummary summary = Solve("x^3 = 2");
        EXPECT_EQ(ErrorCode, c.error);
        EXPECT_EQ(summary.MessageId, c.error);
        EXPECT_EQ(summary.Solved, c.solved);
        ASSERT_EQ(platform_.shownBoxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(platform_.shownBoxes[0].text, LoadMessageText(ErrConstrained));
        }
        EXPECT_EQ(summary.Debug, c.debug);
        EXPECT_TRUE(window_.debugShown.empty());
    }
}

TEST_F(SolveDispatcherTest, TheUncertaintyIntentWithEqualCountsSolvesNothing) {
    SetCalculationMode(TCalculationMode::Uncertainty);
    const TDispatchSummary summary = Solve("x + y = 10\r\nx - y = 2", TCompileIntent::Uncertainty);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(summary.Path, TDispatchPath::Uncertainty);
    EXPECT_FALSE(summary.Solved);
    EXPECT_TRUE(observer_.finished.empty());
    EXPECT_EQ(ValueOf("x"), BlankValue);
    EXPECT_EQ(ValueOf("y"), BlankValue);
    EXPECT_EQ(SolutionAvailable, 0);
    EXPECT_EQ(ValuesComputed, 0);
    EXPECT_TRUE(hookLog.arraysShown.empty());
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

}  // namespace
}  // namespace qel
