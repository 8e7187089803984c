#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/model/ModelStore.h"
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/base/ShellServices.h"
#include "core/model/VariableTable.h"
#include "support/ScriptedProgressWindow.h"
#include "solver/newton/BlockSolver.h"
#include "solver/CalculationGlobals.h"
#include "solver/CalculationProgress.h"
#include "solver/SolveDispatcher.h"
#include "solver/SolveModel.h"
#include "solver/eval/Interpreter.h"
#include "solver/newton/Residuals.h"
#include "solver/newton/SparseLinear.h"
#include "solver/newton/StructuralAnalysis.h"
#include "support/HandBuiltModel.h"
#include "support/QelTest.h"
#include "support/RecordingSolveObserver.h"

namespace qel {
namespace {

constexpr TTokenCode kExp = 225;

std::function<Extended(TEquationRecord*)> StandIn;
Extended CallStandIn(TEquationRecord* e, int32_t) { return StandIn(e); }

void RunExp(TEvaluationFrame& f, TTokenCode) {
    if (f.Require(1)) f.Top() = std::exp(f.Top());
}

// Remembers how the Debug window was asked for.
struct DebugWindowRecorder : MainWindowServices {
    std::vector<std::pair<int32_t, int32_t>> shown;
    void ShowDebugWindow(int32_t mode, int32_t moduleIndex) override { shown.emplace_back(mode, moduleIndex); }
};

class BlockSolverTest : public test::QelTest, public test::HandBuiltModel {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ASSERT_NE(CreateMainModule(), nullptr);
        UseMainModule();
        OpcodeHandlers[kExp] = &RunExp;
        ResetCalculationGlobals();
        ValuesComputed = 0;
    }
    void TearDown() override {
        InstallMainWindowServices(nullptr);  // a test's recorder is gone by now
        StandIn = nullptr;
        ReleaseProgressDialog();
        FreeIncidenceLists();
        DestroyModelStore();
        QelTest::TearDown();
    }

    // Residuals from a function of the test; it also sets the relative residual.
    void UseStandIn(std::function<Extended(TEquationRecord*)> f) {
        ResidualFunction = &CallStandIn;
        StandIn = [f](TEquationRecord* e) {
            const Extended r = f(e);
            // Relative as the interpreter makes it: the stand-in's equations have
            // no scale of their own, so only the solver's floor can divide.
            e->Residual = r / EffectiveResidualScale(e->ResidualScale, e->ResidualFloor);
            return r;
        };
    }
    // The solve the Solve command runs: from the guesses, the structure analysed
    // first and freed afterwards, the progress dialog up meanwhile. A table's run
    // keeps the structure for the next run and draws in the table's dialog.
    TSolveSummary Solve(int32_t run = 0) {
        ClearErrorState();
        TSolveOptions options = TSolveOptions::FromSettings();
        options.Run = run;
        options.KeepStructure = run > 0;
        return SolveModel(*m_, options, progress_);
    }
    // The same heard by a recording observer.
    TSolveSummary SolveRecorded(test::RecordingSolveObserver& observer) {
        ClearErrorState();
        return SolveModel(*m_, TSolveOptions::FromSettings(), observer);
    }

    // x^2 + 1 = 0 from the guess 4: no real root, the iteration never settles. Each
    // evaluation is counted and moves the scripted clock on by tickPerEvaluation_.
    int32_t NoRootModel() {
        const int32_t x = Unknown("x", 4);
        Eq("@x c0 =");
        UseStandIn([this, x](TEquationRecord*) {
            ++evaluations_;
            platform_.tick += tickPerEvaluation_;
            const Extended v = Var(x).Value;
            return v * v + 1;
        });
        return x;
    }

    TProgressObserver progress_;
    int evaluations_ = 0;
    uint32_t tickPerEvaluation_ = 0;

};

TEST_F(BlockSolverTest, LinearBlockConvergesAfterOneNewtonStep) {
    Unknown("x");
    Unknown("y");
    Eq("@x @y + c3 =");
    Eq("@x @y - c1 =");
    const TSolveSummary summary = Solve();
    EXPECT_TRUE(summary.Converged());
    EXPECT_EQ(summary.MessageId, 0);
    EXPECT_EQ(summary.Iterations, 1);
    EXPECT_EQ(summary.Blocks, 1);
    EXPECT_EQ(summary.Attempts, 1);
    EXPECT_LT(std::fabs(summary.WorstResidual), StopCriteria.MaxRelResidual);
    EXPECT_NEAR(static_cast<double>(Value("x")), 2, 1e-9);
    EXPECT_NEAR(static_cast<double>(Value("y")), 1, 1e-9);
    // The interactive solve closes its dialog and frees the structure.
    EXPECT_EQ(ProgressDlg, nullptr);
    EXPECT_EQ(RowEquation(m_, 1), nullptr);
}

// Every caller's stop criteria are checked where the solve starts: out of range the
// summary refuses, nothing is evaluated, and the values stay where they were.
TEST_F(BlockSolverTest, StopCriteriaOutOfRangeGiveARefusingSummaryAndNoIteration) {
    Unknown("x");
    Unknown("y");
    Eq("@x @y + c3 =");
    Eq("@x @y - c1 =");
    int evaluations = 0;
    UseStandIn([&](TEquationRecord*) {
        ++evaluations;
        return Extended{1};
    });
    test::RecordingSolveObserver observer;
    ClearErrorState();
    TSolveOptions options = TSolveOptions::FromSettings();
    options.Stop.MaxRelResidual = 0.9L;
    const TSolveSummary summary = SolveModel(*m_, options, observer);
    EXPECT_EQ(summary.Termination, TSolveTermination::Refused);
    EXPECT_TRUE(summary.Failed());
    EXPECT_TRUE(summary.NothingIterated());
    EXPECT_EQ(summary.MessageId, ErrStopCriteriaOutOfRange);
    EXPECT_EQ(summary.Equation, nullptr);
    EXPECT_EQ(summary.Iterations, 0);
    EXPECT_EQ(evaluations, 0);
    EXPECT_EQ(MessageText.rfind("The stop criteria cannot be used: the tolerance of the relative residuals 0.9", 0), 0u)
        << MessageText;
    ASSERT_EQ(observer.finished.size(), 1u);
    EXPECT_EQ(observer.finished[0].Termination, TSolveTermination::Refused);
}

TEST_F(BlockSolverTest, BlocksAreSolvedInOrderWithEarlierResultsKnown) {
    // x^2 + y = 11 and x + y^2 = 7 (root 3, 2) need z = 2 solved first.
    Unknown("z", 5);
    Unknown("x", 2.5);
    Unknown("y", 1.5);
    Eq("@x c2 ^ @y + c11 =");
    Eq("@x @y c2 ^ + @z c5 + =");
    Eq("@z c2 =");
    const TSolveSummary summary = Solve(1);  // a table run keeps the structure for the next run
    EXPECT_TRUE(summary.Converged());
    EXPECT_EQ(summary.Blocks, 2);
    EXPECT_NEAR(static_cast<double>(Value("z")), 2, 1e-9);
    EXPECT_NEAR(static_cast<double>(Value("x")), 3, 1e-6);
    EXPECT_NEAR(static_cast<double>(Value("y")), 2, 1e-6);
    EXPECT_EQ(ProgressDlg, nullptr);
    EXPECT_NE(RowEquation(m_, 1), nullptr);
}

TEST_F(BlockSolverTest, SatisfiedBlockStillTakesOneStepAndSmallChangesStopOnlyFromTheFourthIteration) {
    struct Case {
        const char* what;
        std::function<Extended(Extended)> residual;
        Extended guess;
        int32_t iterations;
        Extended value;  // where the iteration ends; NaN: anywhere near the root
        Extended ownScale = 0;  // the equation's own residual scale (0: none)
    };
    const Extended anywhere = std::numeric_limits<Extended>::quiet_NaN();
    const Case cases[] = {
        // Already within tolerance at the guess.
        {"satisfied", [](Extended x) { return (x - 2) * 1E-9L; }, 2, 1, 2},
        // Within tolerance at the guess 0 (5E-7, slope 1 at the derivative's point),
        // a little larger but still within it after the Newton step to -5E-7: a
        // residual within tolerance is not pulled back from, the step stands.
        {"satisfied, growing within tolerance",
         [](Extended x) { return x == 0 ? 5E-7L : x > 0 && x <= 1E-5L ? 5E-7L + x : 8E-7L; }, 0, 1, -5E-7L},
        // A residual far above tolerance whose Newton steps are 1E-12: only the
        // change criterion can stop it, and not before iteration 4. (Its scale of 1
        // is its own: judged by its variable's size alone, a residual that a change
        // of 1E-12 undoes would be within tolerance.)
        {"tiny steps", [](Extended x) { return std::fabs(x - 1) < 1E-6L ? Extended{1} : 1 + 1E12L * (x - 1); }, 1,
         4, anywhere, 1},
    };
    for (const Case& c : cases) {
        FreeIncidenceLists();
        DestroyModelStore();
        ASSERT_NE(CreateMainModule(), nullptr);
        UseMainModule();
        const int32_t x = Unknown("x", c.guess);
        Eq("@x c0 =")->ResidualScale = c.ownScale;
        UseStandIn([&](TEquationRecord*) { return c.residual(Var(x).Value); });
        const TSolveSummary summary = Solve();
        EXPECT_TRUE(summary.Converged()) << c.what;
        EXPECT_EQ(summary.Iterations, c.iterations) << c.what;
        if (!std::isnan(c.value)) {
            EXPECT_NEAR(static_cast<double>(Var(x).Value), static_cast<double>(c.value), 1e-15) << c.what;
        }
    }
}

TEST_F(BlockSolverTest, UnconvergedBlockAsksToContinueAfterMaxIterationsPlusOneSteps) {
    StopCriteria.MaxIterations = 5;
    const int32_t x = NoRootModel();
    // Asked after each attempt: go on once, then no.
    test::RecordingSolveObserver observer;
    observer.continueAnswers = {true, false};
    const TSolveSummary summary = SolveRecorded(observer);
    ASSERT_EQ(observer.continueAsked.size(), 2u);
    EXPECT_EQ(observer.continueAsked[0].Termination, TSolveTermination::IterationLimit);
    EXPECT_EQ(observer.continueAsked[0].Iterations, 6);
    EXPECT_EQ(summary.Attempts, 2);
    EXPECT_EQ(summary.Iterations, 12);
    // No to "continue?" is a cancel.
    EXPECT_EQ(summary.Termination, TSolveTermination::Cancelled);
    EXPECT_EQ(summary.MessageId, ErrCancelled);
    ASSERT_EQ(observer.finished.size(), 1u);
    EXPECT_EQ(observer.finished[0].MessageId, ErrCancelled);
    // Unattended, nobody is asked: the failure to converge is the outcome.
    StopCriteria.MaxIterations = 5;
    Var(x).Guess = 4;
    test::RecordingSolveObserver unattended;
    ClearErrorState();
    TSolveOptions options = TSolveOptions::FromSettings();
    options.Unattended = true;
    const TSolveSummary alone = SolveModel(*m_, options, unattended);
    EXPECT_TRUE(unattended.continueAsked.empty());
    EXPECT_EQ(alone.Termination, TSolveTermination::IterationLimit);
    EXPECT_EQ(alone.MessageId, ErrNotConverged);
    EXPECT_EQ(alone.Iterations, 6);
}

TEST_F(BlockSolverTest, GrowingResidualIsPulledBackFifteenTimesByTheEightTenthsRule) {
    StopCriteria.MaxIterations = 0;  // one Newton step only
    const int32_t x = Unknown("x", 0);
    Eq("@x c0 =");
    std::vector<Extended> trials;
    // Slope 1 where the derivative is taken; everywhere else away from 0 the residual
    // is larger than at the start.
    UseStandIn([&](TEquationRecord*) {
        const Extended v = Var(x).Value;
        if (v == 0) return Extended{1};
        if (v > 0 && v <= 1E-5L) return 1 + v;  // the derivative's points
        trials.push_back(v);
        return Extended{1000};
    });
    TSolveOptions options = TSolveOptions::FromSettings();
    options.Unattended = true;
    ClearErrorState();
    const TSolveSummary summary = SolveModel(*m_, options, progress_);
    // The Newton step goes to -1; each pull-back undoes 0.8 of the last change.
    std::vector<Extended> expected;
    Extended point = -1, change = -1;
    expected.push_back(point);
    for (int32_t k = 0; k < MaxPullBacks; ++k) {
        change *= -PullBackFactor;
        point += change;
        expected.push_back(point);
    }
    ASSERT_EQ(trials.size(), expected.size());
    for (std::size_t k = 0; k < trials.size(); ++k)
        EXPECT_NEAR(static_cast<double>(trials[k]), static_cast<double>(expected[k]), 1e-12) << k;
    EXPECT_NEAR(static_cast<double>(trials[1]), -0.2, 1e-12);
    EXPECT_NEAR(static_cast<double>(trials[2]), -0.84, 1e-12);
    EXPECT_NEAR(static_cast<double>(trials[3]), -0.328, 1e-12);
    // The iteration goes on from the last point.
    EXPECT_EQ(Var(x).Value, trials.back());
    EXPECT_EQ(summary.Termination, TSolveTermination::IterationLimit);
}

TEST_F(BlockSolverTest, StepsStayInsideBounds) {
    // Newton from 3 aims at -1 for x^2 = 4 with x >= 0.5: the bound holds the value
    // and the step vector keeps the change actually made.
    const int32_t x = Unknown("x", 3);
    Var(x).Lower = 0.5;
    Eq("@x c2 ^ c4 =");
    EXPECT_TRUE(Solve().Converged());
    EXPECT_NEAR(static_cast<double>(Var(x).Value), 2, 1e-9);
}

// A singular Jacobian gets a damped least-squares step, and if the Jacobian is still
// singular a perturbed restart; a third singular Jacobian ends the block with the
// singular message. Inconsistent equations (x + y = 3, 2x + 2y = 7) have no root to
// reach.
TEST_F(BlockSolverTest, SingularBlockGetsTwoRestartsThenTheSingularMessageStands) {
    Unknown("x", 1);
    Unknown("y", 2);
    Eq("@x @y + c3 =");
    TEquationRecord* twice = Eq("@x c2 * @y c2 * + c7 =");
    const TSolveSummary summary = Solve();
    // Not 57: a singular Jacobian is not a failure to converge.
    EXPECT_EQ(summary.Termination, TSolveTermination::Failed);
    EXPECT_EQ(summary.MessageId, ErrSingularEquation);
    EXPECT_TRUE(summary.Equation == twice || summary.Equation == m_->FirstEquation);
    // Two Jacobians and the two restarts, each counted as an iteration.
    EXPECT_EQ(m_->Iteration, 4);
}

// Dependent equations (x + y = 3 twice over) are met by the least-squares step; the
// point is a solution, but not the only one, and a warning says so with the answer.
TEST_F(BlockSolverTest, ASolutionWhereTheJacobianIsSingularComesWithAWarning) {
    Unknown("x", 1);
    Unknown("y", 2);
    Eq("@x @y + c3 =");
    Eq("@x c2 * @y c2 * + c6 =");
    const TSolveSummary summary = Solve();
    EXPECT_TRUE(summary.Converged());
    EXPECT_NEAR(static_cast<double>(Value("x") + Value("y")), 3, 1E-12);
    EXPECT_EQ(ErrorCode, WarnComposed);
    EXPECT_NE(MessageText.find("singular"), std::string::npos) << MessageText;
    EXPECT_NE(MessageText.find("x, y"), std::string::npos) << MessageText;
}

TEST_F(BlockSolverTest, BlockRowWithoutEquationNamesItsBlock) {
    // w is known, so "w = 5" leaves an empty row; y gets no equation of its own.
    Fixed("w", 5);
    Unknown("x");
    Unknown("y");
    Eq("@x @y + c3 =");
    Eq("@w c5 =");
    const TSolveSummary summary = Solve();
    EXPECT_EQ(summary.MessageId, ErrBlockInconsistent);
    EXPECT_EQ(summary.Equation, nullptr);
    EXPECT_NE(MessageText.find("in block 1."), std::string::npos) << MessageText;
}

TEST_F(BlockSolverTest, EscEndsALongCalculationAsCancelled) {
    // Keys pressed meanwhile are taken one per poll; the Esc comes after them.
    for (int k = 0; k < 3; ++k) platform_.keyQueue.push_back({true, platform::Key::Shift});
    platform_.keyQueue.push_back({true, platform::Key::Esc});
    StopCriteria.MaxIterations = 1000000;
    tickPerEvaluation_ = 100;
    NoRootModel();
    const TSolveSummary summary = Solve();
    EXPECT_EQ(summary.Termination, TSolveTermination::Cancelled);
    EXPECT_EQ(summary.MessageId, ErrCancelled);
    EXPECT_TRUE(platform_.keyQueue.empty());
    EXPECT_LT(evaluations_, 100);
    EXPECT_EQ(SolutionAvailable, 0);
}

TEST_F(BlockSolverTest, AbortAtTheLastIterationIsACancelNotAQuestion) {
    // The Esc is seen during the only allowed iteration.
    platform_.keyQueue.push_back({true, platform::Key::Esc});
    StopCriteria.MaxIterations = 0;
    NoRootModel();
    const TSolveSummary summary = Solve();
    EXPECT_EQ(summary.Termination, TSolveTermination::Cancelled);
    EXPECT_EQ(summary.Attempts, 1);
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

TEST_F(BlockSolverTest, TheObserverIsAskedBetweenEvaluationsAndItsYesStopsTheSolve) {
    StopCriteria.MaxIterations = 1000000;
    NoRootModel();
    test::RecordingSolveObserver observer;
    observer.abortAfterQuestions = 20;
    const TSolveSummary summary = SolveRecorded(observer);
    EXPECT_EQ(summary.Termination, TSolveTermination::Cancelled);
    EXPECT_EQ(summary.Equation, nullptr);
    EXPECT_GT(observer.abortQuestions, 20);
    EXPECT_LT(evaluations_, 200);
    // It heard the start, the block and each row of the Jacobian, and the end once.
    EXPECT_EQ(observer.Count(TSolveEvent::Started), 1);
    EXPECT_EQ(observer.Count(TSolveEvent::BlockStarted), 1);
    EXPECT_GE(observer.Count(TSolveEvent::Step), 1);
    ASSERT_EQ(observer.finished.size(), 1u);
    EXPECT_EQ(observer.finished[0].Termination, TSolveTermination::Cancelled);
    for (const TSolveProgress& p : observer.progress) EXPECT_EQ(p.Module, m_);
}

TEST_F(BlockSolverTest, AbortButtonOfTheProgressDialogCancelsTheSolve) {
    // The click arrives with the dialog's first drawing; the clock stands still, so
    // no Esc poll comes after it to turn it into an error.
    platform::ScriptedProgressWindow* window = nullptr;
    platform::InstallProgressWindowFactory([&] {
        auto w = std::make_unique<platform::ScriptedProgressWindow>(platform_);
        w->script.push_back(platform::ProgressEvents{true, false, false, false});
        window = w.get();
        return w;
    });
    PollEscapeKey();
    StopCriteria.MaxIterations = 1000000;
    NoRootModel();
    const TSolveSummary summary = Solve();
    EXPECT_NE(window, nullptr);
    EXPECT_EQ(summary.Termination, TSolveTermination::Cancelled);
    EXPECT_EQ(summary.Iterations, 1);
    EXPECT_EQ(SolutionAvailable, 0);
    EXPECT_EQ(ProgressDlg, nullptr);
}

TEST_F(BlockSolverTest, TimeLimitEndsTheIterationWithTimeExceeded) {
    StopCriteria.MaxElapsedTime = 2;
    tickPerEvaluation_ = 400;
    NoRootModel();
    const TSolveSummary summary = Solve();
    EXPECT_EQ(summary.Termination, TSolveTermination::TimeLimit);
    EXPECT_EQ(summary.MessageId, ErrTimeExceeded);
    EXPECT_LT(summary.Iterations, StopCriteria.MaxIterations);
    EXPECT_GE(summary.ElapsedMs, 2000u);
}

TEST_F(BlockSolverTest, ModelWithoutBlocksLeavesIterationOneAndNoResidual) {
    m_->MaxResidual = 7;
    m_->MaxChange = 7;
    m_->Iteration = 7;
    const TSolveSummary summary = Solve(1);  // no progress dialog, whose opening resets the figures too
    EXPECT_TRUE(summary.Converged());
    EXPECT_EQ(summary.Blocks, 0);
    EXPECT_EQ(summary.Iterations, 0);
    EXPECT_EQ(m_->Iteration, 1);
    EXPECT_EQ(m_->MaxResidual, 0);
    EXPECT_EQ(m_->MaxChange, 0);
}

TEST_F(BlockSolverTest, ResidualsOutsideTheToleranceAreReported) {
    DebugWindowRecorder windows;
    InstallMainWindowServices(&windows);
    Unknown("x");
    Eq("@x c1 =")->Residual = 1E-9L;
    TEquationRecord* off = Eq("@x c2 =");
    off->Residual = -0.5;
    Eq("@x c3 =")->Residual = 0.7;
    EXPECT_EQ(LargestResidualOf(*m_), Extended{0.7});
    struct Case {
        int32_t quiet;
        int32_t answer;
        int32_t error;
        bool debugWindow;
    };
    const Case cases[] = {{1, 0, ErrConstrained, false}, {0, platform::mrNo, 0, false}, {0, platform::mrYes, 0, true}};
    for (const Case& c : cases) {
        ClearErrorState();
        windows.shown.clear();
        SolutionAvailable = 1;
        platform_.shownBoxes.clear();
        if (c.answer) platform_.answers.push_back(c.answer);
        // Yes asks for the Debug window, which the command that solved opens.
        EXPECT_EQ(CheckResidualTolerance(c.quiet), c.debugWindow);
        EXPECT_EQ(ErrorCode, c.error);
        EXPECT_EQ(m_->LastEquation, off);
        EXPECT_EQ(platform_.shownBoxes.size(), c.quiet ? 0u : 1u);
        EXPECT_TRUE(windows.shown.empty());
        EXPECT_EQ(SolutionAvailable, c.debugWindow ? 0 : 1);
    }
}

TEST_F(BlockSolverTest, LongChainIsSolvedBlockAfterBlock) {
    // x1 = 1, x_k = 0.5 x_(k-1) + 1, written back to front: 9,000 blocks of one row.
    constexpr int32_t n = 9000;
    for (int32_t k = 1; k <= n; ++k) Unknown("x" + std::to_string(k), 0);
    for (int32_t k = n; k >= 2; --k) Eq("@x" + std::to_string(k) + " @x" + std::to_string(k - 1) + " c0.5 * c1 + =");
    Eq("@x1 c1 =");
    const TSolveSummary summary = Solve();
    ASSERT_TRUE(summary.Converged());
    EXPECT_EQ(summary.Blocks, n);
    EXPECT_EQ(m_->BlockCount, n);
    Extended expected = 1;
    for (int32_t k = 2; k <= n; ++k) {
        expected = expected / 2 + 1;
        ASSERT_NEAR(static_cast<double>(Value("x" + std::to_string(k))), static_cast<double>(expected), 1e-9) << k;
    }
}

}  // namespace
}  // namespace qel
