/*
 * Drives the calculation progress dialog against a scripted window and a clock moved by hand, so
 * redraws, waits and clicks are checked without a screen or real time. A test sets the calculation
 * globals and the module's figures, opens a dialog, calls Draw or WaitEvent, and reads back the
 * texts, visibility and caption the window holds. Clicks come from the window's script, which
 * gives up one entry for each pump or wait. Order matters around opening: showing the dialog
 * restarts the clock and resets the main module's figures, so figures meant to be displayed are
 * set afterwards.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "core/errors/ErrorState.h"
#include "core/base/Handles.h"
#include "core/base/LocaleSettings.h"
#include "core/model/ModelStore.h"
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/model/VariableTable.h"
#include "support/ScriptedProgressWindow.h"
#include "solver/CalculationGlobals.h"
#include "solver/CalculationProgress.h"
#include "solver/MinMaxSettings.h"
#include "support/QelTest.h"

namespace qel {
namespace {

using platform::ProgressEvents;
using platform::ProgressItem;
using platform::ScriptedProgressWindow;

// In these initialisers the first flag is a click on Abort and the second a click on Continue. The
// third, used further down, is the dialog coming to the front.
ProgressEvents Abort() { return ProgressEvents{true, false, false, false}; }
ProgressEvents Continue() { return ProgressEvents{false, true, false, false}; }
// An entry without any click. In a script it uses up one pump or wait, which places a later click
// at the right moment.
ProgressEvents Nothing() { return ProgressEvents{}; }

class CalculationProgressTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ResetCalculationGlobals();
        ResetMinMaxSettings();
        // The tests and the dialog work on the main module's figures, so a missing module is fatal
        // here and the test body is skipped.
        ASSERT_NE(CreateMainModule(), nullptr);
        // As the dispatcher leaves them when the solve starts.
        CalcStartTick = ProgressTick = platform_.tick;
    }
    void TearDown() override {
        // Both dialogs go before the model store is destroyed: the one this fixture owns and the
        // global one that CreateProgressDialog may have left. Releasing the global one is harmless
        // when there is none.
        dialog_.reset();
        ReleaseProgressDialog();
        DestroyModelStore();
        ResetCalculationGlobals();
        ResetMinMaxSettings();
        QelTest::TearDown();
    }
    // A dialog in a scripted window, shown as its creator shows it.
    TProgressDlg& Open(bool show = true) {
        auto window = std::make_unique<ScriptedProgressWindow>(platform_);
        // The plain pointer is taken before the move, since the dialog owns the window from the
        // next line on.
        window_ = window.get();
        // The new dialog is built first and the assignment then destroys the previous one, so a
        // test can call Open repeatedly in a loop. References returned by earlier calls are dead
        // after that.
        dialog_ = std::make_unique<TProgressDlg>(std::move(window));
        if (show) dialog_->Show();
        return *dialog_;
    }
    int32_t AddMainVariable(const std::string& name, Extended value, TNumberFormat format = {}) {
        // AddVariable is given no module, so the current one is pointed at the main module first.
        // The index it returns is then used in MainModule->Variables.
        CurrentModule = MainModule;
        const int32_t i = AddVariable(name);
        EXPECT_GT(i, 0);
        MainModule->Variables[i]->Value = value;
        MainModule->Variables[i]->Format = format;
        return i;
    }
    // Each record is pushed at the head of the list, so the list runs in the reverse order of the
    // vector. The summary only counts equations and blocks, so this order does not matter to it.
    static void AddEquations(TModuleRecord* m, const std::vector<int32_t>& blockNumbers) {
        for (int32_t block : blockNumbers) {
            auto* eq = NewRecord<TEquationRecord>();
            eq->BlockNumber = block;
            eq->Next = m->FirstEquation;
            m->FirstEquation = eq;
        }
    }
    const std::string& Text(ProgressItem item) const { return window_->Text(item); }

    // Not owned: it points into dialog_ and is valid only until that dialog is reset or replaced
    // by the next Open.
    ScriptedProgressWindow* window_ = nullptr;
    std::unique_ptr<TProgressDlg> dialog_;
};

TEST_F(CalculationProgressTest, RedrawsAtMostEvery250MsUnlessForced) {
    struct Step {
        uint32_t advanceMs;
        bool force;
        bool redraws;
    };
    // The interval runs from the last real redraw, and a skipped draw must not restart it. After
    // the first draw the gaps are 100, 250 and 251 ms, and only 251 passes the limit.
    const Step steps[] = {
        {10, false, true},    // the first draw of the calculation
        {100, false, false},  // two draws 100 ms apart redraw once
        {150, false, false},  // 250 ms is not yet more than 250
        {1, false, true},
        {0, true, true},      // a forced draw always redraws
        {0, false, false},
        {5000, false, true},
    };
    TProgressDlg& dlg = Open();
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        platform_.tick += s.advanceMs;
        // The number differs at each step (10, 11, 12 and so on), so the label can match it only
        // if this very draw wrote it.
        MainModule->Iteration = static_cast<int32_t>(i + 10);
        // A skipped draw does not pump window events either, so the pump count shows whether Draw
        // did its work.
        const int pumpsBefore = window_->pumpCount;
        dlg.ForceDraw = s.force;
        dlg.Draw();
        const bool redrew = window_->pumpCount > pumpsBefore;
        EXPECT_EQ(redrew, s.redraws) << "step " << i;
        EXPECT_EQ(Text(ProgressItem::LabelRight) == std::to_string(i + 10), s.redraws) << "step " << i;
    }
}

TEST_F(CalculationProgressTest, ShowsTheFiguresOfTheModuleBeingSolved) {
    TProgressDlg& dlg = Open();
    // Set after Open, because showing the dialog resets these four figures.
    MainModule->CurrentBlock = 3;
    MainModule->Iteration = 12;
    MainModule->MaxResidual = -1.23456E-3L;
    MainModule->MaxChange = 250;
    dlg.Draw();
    EXPECT_EQ(Text(ProgressItem::BlockV), "3   ");
    EXPECT_EQ(Text(ProgressItem::LabelRight), "12");
    // The mantissa is rounded to four decimals and the sign is kept: -1.23456E-3 gives
    // -1.2346E-03. The trailing space is part of the text.
    EXPECT_EQ(Text(ProgressItem::ResidualV), "-1.2346E-03 ");
    EXPECT_EQ(Text(ProgressItem::VarChangeV), "2.5000E+02 ");
    EXPECT_EQ(Text(ProgressItem::SubProgram), "");  // no MODULE in the model
    EXPECT_EQ(window_->caption, "Calculation Progress");
    EXPECT_TRUE(window_->busyCursor);
}

TEST_F(CalculationProgressTest, ElapsedTimeInTenthsWithTheDecimalSeparator) {
    struct Case {
        uint32_t elapsedMs;
        char separator;
        const char* expected;
    };
    // Tenths are cut off, not rounded: 99 ms is 0 tenths and 123456 ms is 1234 tenths, shown as
    // 123,4. A whole part of zero is left out, so 400 ms reads .4 sec.
    const Case cases[] = {
        {400, '.', ".4 sec"}, {10000, '.', "10.0 sec"}, {12345, '.', "12.3 sec"},
        {99, '.', ".0 sec"},  {500, ',', ",5 sec"},     {123456, ',', "123,4 sec"},
    };
    for (const Case& c : cases) {
        DecimalSeparator = c.separator;
        // Showing a new dialog sets CalcStartTick to the current tick, so each case counts from
        // zero and the times do not add up over the loop.
        TProgressDlg& dlg = Open();
        platform_.tick += c.elapsedMs;
        // Forced, so that the 250 ms limit cannot hold back a short case such as 99 ms.
        dlg.ForceDraw = 1;
        dlg.Draw();
        EXPECT_EQ(Text(ProgressItem::Seconds), c.expected) << c.elapsedMs;
        // The function takes tenths of a second, and the integer division drops the rest: 12345 /
        // 100 = 123, shown as 12.3.
        EXPECT_EQ(ElapsedTimeText(static_cast<int32_t>(c.elapsedMs / 100)), c.expected);
    }
}

TEST_F(CalculationProgressTest, FinishedDialogStopsTheClockAtTheEndOfTheCalculation) {
    TProgressDlg& dlg = Open();
    platform_.tick += 2300;
    // Fixes the end at 2300 ms. The clock then goes on to 6300 ms, yet the finished dialog must
    // show 2.3 sec and not 6.3 sec.
    CalcStopTick = platform_.tick;
    platform_.tick += 4000;  // the summary is drawn later
    dlg.Finished = 1;
    dlg.ForceDraw = 1;
    dlg.Draw();
    EXPECT_EQ(Text(ProgressItem::Seconds), "2.3 sec");
    EXPECT_EQ(window_->caption, "Calculations Completed");
    EXPECT_EQ(ProgressTick, CalcStopTick);
}

TEST_F(CalculationProgressTest, CaptionNamesTheRunOfATable) {
    // With a run number set, the caption names the run. Without one it is the plain Calculation
    // Progress.
    CurrentRun = 3;
    TProgressDlg& dlg = Open();
    dlg.Draw();
    EXPECT_EQ(window_->caption, "Calculation progress in Run 3");
}

TEST_F(CalculationProgressTest, SubProgramNamesTheModuleUnlessCtrlShowsTheMainProgram) {
    TModuleRecord* pump = FindOrCreateModule("Pump");
    ASSERT_NE(pump, nullptr);
    TProgressDlg& dlg = Open();
    // The figures come from CurrentModule, so the two iteration counts, 4 and 9, tell which module
    // was drawn.
    CurrentModule = pump;
    pump->Iteration = 4;
    MainModule->Iteration = 9;
    dlg.ForceDraw = 1;
    dlg.Draw();
    EXPECT_EQ(Text(ProgressItem::SubProgram), "Pump");
    EXPECT_EQ(Text(ProgressItem::LabelRight), "4");

    // With Ctrl held down the main module's figures show although Pump is still the current
    // module, so the count goes from 4 to 9.
    platform_.ctrlDown = true;
    dlg.Draw();
    EXPECT_EQ(Text(ProgressItem::SubProgram), "Main program");
    EXPECT_EQ(Text(ProgressItem::LabelRight), "9");

    platform_.ctrlDown = false;
    // Once the model has a module, the main program is named too. In a model without one this
    // label stays empty.
    CurrentModule = MainModule;
    dlg.Draw();
    EXPECT_EQ(Text(ProgressItem::SubProgram), "Main program");
}

TEST_F(CalculationProgressTest, ActivationStartsTheClockAndResetsTheFigures) {
    // Stands for figures left by an earlier calculation, which showing the dialog must overwrite.
    MainModule->Iteration = 40;
    MainModule->CurrentBlock = 7;
    MainModule->MaxResidual = 3;
    MainModule->MaxChange = 2;
    // Moves the clock past the value stored by SetUp, so the check on CalcStartTick holds only if
    // activation writes it.
    platform_.tick += 777;
    TProgressDlg& dlg = Open();
    EXPECT_TRUE(window_->shown);
    EXPECT_EQ(CalcStartTick, platform_.tick);
    // The iteration count restarts at 1, while the block and both maxima restart at 0.
    EXPECT_EQ(MainModule->Iteration, 1);
    EXPECT_EQ(MainModule->CurrentBlock, 0);
    EXPECT_EQ(MainModule->MaxResidual, 0);
    EXPECT_EQ(MainModule->MaxChange, 0);
    EXPECT_EQ(dlg.Activated, 1);
    // An ordinary solve offers Abort and the residual figures. Continue and the summary wait for
    // the end, and the grid needs a min/max run or integration variables.
    EXPECT_TRUE(window_->Visible(ProgressItem::Abort));
    EXPECT_FALSE(window_->Visible(ProgressItem::Continue));
    EXPECT_FALSE(window_->Visible(ProgressItem::Summary));
    EXPECT_FALSE(window_->Visible(ProgressItem::FuncCalls));
    EXPECT_FALSE(window_->Visible(ProgressItem::MinMaxVal));
    EXPECT_TRUE(window_->Visible(ProgressItem::ResidualV));
    EXPECT_FALSE(window_->Visible(ProgressItem::Grid));
}

TEST_F(CalculationProgressTest, ComingBackToTheFrontKeepsTheIterationCount) {
    TProgressDlg& dlg = Open();
    const uint32_t started = CalcStartTick;
    MainModule->Iteration = 6;
    // More than 250 ms, because a draw skipped by the limit would not pump and so would not see
    // the deactivation.
    platform_.tick += 1000;
    window_->pending.deactivated = true;
    dlg.Draw();
    EXPECT_EQ(dlg.Activated, 0);
    const int fronts = window_->broughtToFront;
    // The window reports that it is active again. This brings it to the front but must not start
    // the calculation over, unlike the first activation.
    window_->script.push_back(ProgressEvents{false, false, true, false});
    platform_.tick += 1000;
    dlg.Draw();
    EXPECT_EQ(window_->broughtToFront, fronts + 1);
    EXPECT_EQ(dlg.Activated, 1);
    EXPECT_EQ(MainModule->Iteration, 6);
    EXPECT_EQ(CalcStartTick, started);
    // Two steps of 1000 ms since the first start. A restarted clock would show .0 sec here.
    EXPECT_EQ(Text(ProgressItem::Seconds), "2.0 sec");
}

TEST_F(CalculationProgressTest, AbortClickOnlyRequestsTheAbort) {
    TProgressDlg& dlg = Open();
    window_->script.push_back(Abort());
    dlg.Draw();
    // Draw only records the wish to stop. The error code that ends the calculation is set later,
    // when CheckUserAbort sees the request.
    EXPECT_EQ(AbortRequested, 1);
    EXPECT_EQ(ErrorCode, 0);
    CheckUserAbort();
    EXPECT_EQ(ErrorCode, ErrCancelled);
}

TEST_F(CalculationProgressTest, EscIsLeftToTheEscPoll) {
    TProgressDlg& dlg = Open();
    // Draw must leave this key message in the queue, or PollEscapeKey would not find it. Unlike
    // the Abort click, the poll sets the request and the error code together.
    platform_.keyQueue.push_back(platform::KeyMessage{true, platform::Key::Esc});
    dlg.Draw();
    EXPECT_EQ(AbortRequested, 0);
    ASSERT_EQ(platform_.keyQueue.size(), 1u);
    PollEscapeKey();
    EXPECT_EQ(AbortRequested, 1);
    EXPECT_EQ(ErrorCode, ErrCancelled);
}

TEST_F(CalculationProgressTest, SummaryCountsEquationsAndBlocks) {
    struct Case {
        std::vector<int32_t> equationBlocks;
        int16_t blockCount;
        uint8_t minMax;
        const char* expected;
    };
    // Equations with block number 0 count together as one more block: {0, 1, 1, 0} with a block
    // count of 1 gives 2. The singular "block " keeps a trailing space, which is why two spaces
    // precede the dash in the last case. Zero takes the plural for equations but the singular for
    // blocks.
    const Case cases[] = {
        {{1}, 1, 0, "1 equation in 1 block "},
        {{1, 2, 2, 1, 2}, 2, 0, "5 equations in 2 blocks"},
        {{0, 0, 0}, 0, 0, "3 equations in 1 block "},       // all settled before blocking
        {{0, 1, 1, 0}, 1, 0, "4 equations in 2 blocks"},
        {{}, 0, 0, "0 equations in 0 block "},
        {{1, 1}, 1, 1, "2 equations in 1 block  - 17 iterations"},
    };
    for (const Case& c : cases) {
        // A fresh main module for each case, so that equations of the case before are not counted
        // again.
        ASSERT_NE(CreateMainModule(), nullptr);
        AddEquations(MainModule, c.equationBlocks);
        MainModule->BlockCount = c.blockCount;
        MinMaxMode = c.minMax;
        MinMaxRun.FunctionCalls = 17;
        TProgressDlg& dlg = Open();
        // WaitEvent pumps twice before it waits, so the click has to be the third entry to be seen
        // by the wait.
        window_->script = {Nothing(), Nothing(), Continue()};
        dlg.WaitEvent();
        EXPECT_EQ(dlg.ContinuePressed, 1);
        EXPECT_EQ(Text(ProgressItem::Summary), c.expected);
        // The function returns the counts alone. The number of iterations is added by the dialog
        // in min/max mode, so the test appends it here.
        EXPECT_EQ(ProgressSummaryText(MainModule) + (c.minMax ? " - 17 iterations" : ""), c.expected);
        EXPECT_TRUE(window_->Visible(ProgressItem::Summary));
        EXPECT_TRUE(window_->Visible(ProgressItem::Continue));
        EXPECT_FALSE(window_->Visible(ProgressItem::Abort));
        // The figures of the running solve must give way to the summary.
        for (ProgressItem hidden : {ProgressItem::FuncCalls, ProgressItem::FuncCallsV, ProgressItem::LabelRight,
                                    ProgressItem::SubProgram, ProgressItem::IterLabel, ProgressItem::BlockL,
                                    ProgressItem::BlockV})
            EXPECT_FALSE(window_->Visible(hidden)) << static_cast<int>(hidden);
        EXPECT_TRUE(window_->hasFocus);
        EXPECT_FALSE(window_->busyCursor);
        EXPECT_EQ(dlg.ForceDraw, 0);
    }
}

TEST_F(CalculationProgressTest, SummaryWaitsForContinueOrAbortOrTenSeconds) {
    struct Case {
        const char* name;
        // The first two entries are the pumps of the final draw and of the summary itself.
        std::vector<ProgressEvents> script;
        uint32_t waitStepMs;  // 0: a wait without a click lasts as long as asked
        std::vector<uint32_t> expectedWaits;
        uint8_t continuePressed;
        uint8_t abortRequested;
        uint32_t clockMoved;  // on the scripted clock
    };
    // Each wait asks for what is left of 10001 ms. With steps of 4000 ms the requests are 10001,
    // 6001 and 2001, and the clock has then moved by exactly 10001. A click ends the wait at once,
    // so the clock moves only by the waits before it.
    const Case cases[] = {
        {"continue at once", {Nothing(), Nothing(), Continue()}, 0, {10001}, 1, 0, 0},
        {"continue later", {Nothing(), Nothing(), Nothing(), Continue()}, 3000, {10001, 7001}, 1, 0, 3000},
        {"abort", {Nothing(), Nothing(), Abort()}, 0, {10001}, 0, 1, 0},
        {"nobody clicks", {}, 0, {10001}, 0, 0, 10001},
        {"nobody clicks, other messages", {}, 4000, {10001, 6001, 2001}, 0, 0, 10001},
        // A click that came before the summary appeared does not count.
        {"stale click", {Nothing(), Continue()}, 0, {10001}, 0, 0, 10001},
    };
    for (const Case& c : cases) {
        // The abort case leaves this global set, so it is cleared before each case.
        AbortRequested = 0;
        TProgressDlg& dlg = Open();
        window_->script.assign(c.script.begin(), c.script.end());
        window_->waitStepMs = c.waitStepMs;
        const uint32_t before = platform_.tick;
        dlg.Finished = 1;
        dlg.WaitEvent();
        EXPECT_EQ(window_->waits, c.expectedWaits) << c.name;
        EXPECT_EQ(dlg.ContinuePressed, c.continuePressed) << c.name;
        EXPECT_EQ(AbortRequested, c.abortRequested) << c.name;
        EXPECT_EQ(platform_.tick - before, c.clockMoved) << c.name;
        EXPECT_EQ(window_->caption, "Calculations Completed") << c.name;
    }
}

TEST_F(CalculationProgressTest, NoWaitWhereNobodyCanPressContinue) {
    struct Case {
        const char* name;
        uint8_t automation, macro, diagram, uncertainty;
        bool displays;
        bool summaryShown;
    };
    // Two groups: the first three runs end without even showing the summary, while the last two
    // show it with its Continue button but do not wait for a click.
    const Case cases[] = {
        {"command-line macro, DDE or diagram button", 1, 0, 0, 0, true, false},
        {"Macro window", 0, 1, 0, 0, true, false},
        {"diagram calculation", 0, 0, 1, 0, true, false},
        {"uncertainty propagation", 0, 0, 0, 1, true, true},
        {"no display", 0, 0, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        // All four flags are written in each case, which also clears the one set by the case
        // before.
        AutomationRun = c.automation;
        MacroExecuting = c.macro;
        CalcFromDiagram = c.diagram;
        UncertaintyMode = c.uncertainty;
        TProgressDlg& dlg = Open();
        window_->displays = c.displays;
        const uint32_t before = platform_.tick;
        dlg.WaitEvent();
        EXPECT_TRUE(window_->waits.empty()) << c.name;
        EXPECT_EQ(platform_.tick, before) << c.name;
        EXPECT_EQ(window_->Visible(ProgressItem::Summary), c.summaryShown) << c.name;
        EXPECT_EQ(window_->Visible(ProgressItem::Continue), c.summaryShown) << c.name;
        // The end of the calculation is recorded even when there is no wait.
        EXPECT_EQ(CalcStopTick, before) << c.name;
        EXPECT_EQ(dlg.ForceDraw, 0) << c.name;
    }
}

TEST_F(CalculationProgressTest, AutomationRunNeverShowsOrDrawsTheDialog) {
    AutomationRun = 1;
    TProgressDlg& dlg = Open();
    EXPECT_FALSE(window_->shown);
    // Automation outranks a forced draw: nothing is pumped and no text is written.
    dlg.ForceDraw = 1;
    dlg.Draw();
    EXPECT_EQ(window_->pumpCount, 0);
    EXPECT_EQ(Text(ProgressItem::Seconds), "");
}

TEST_F(CalculationProgressTest, MinMaxShowsObjectiveCallsAndIndependentVariables) {
    // Values are shown in the variable's own format, so each one gets a different number of
    // decimals: 2 for the objective, 3 and 1 for the independent variables.
    const int32_t cost = AddMainVariable("Cost", 0, TNumberFormat{FormatFixed, 2});
    const int32_t d = AddMainVariable("D", 0.125L, TNumberFormat{FormatFixed, 3});
    const int32_t l = AddMainVariable("L", 12, TNumberFormat{FormatFixed, 1});
    MinMaxSettings.ObjectiveVar = static_cast<int16_t>(cost);
    MinMaxSettings.NumIndependent = 2;
    MinMaxSettings.Independent[0] = static_cast<int16_t>(d);
    MinMaxSettings.Independent[1] = static_cast<int16_t>(l);
    MinMaxMode = 1;
    // A sign of -1 marks a maximization. It is set before Open because the title and labels are
    // already expected right after it.
    MinMaxRun.Sign = -1;
    MinMaxRun.FunctionCalls = 12;

    TProgressDlg& dlg = Open();
    EXPECT_EQ(dlg.Title, "Maximization of Cost");
    EXPECT_EQ(window_->caption, "Maximization of Cost");
    EXPECT_EQ(Text(ProgressItem::MinMaxVar), "Cost = ");
    EXPECT_EQ(Text(ProgressItem::GridLabel1), "Independent Variable");
    EXPECT_EQ(Text(ProgressItem::GridLabel2), "Value");
    EXPECT_TRUE(window_->Visible(ProgressItem::Grid));
    EXPECT_TRUE(window_->Visible(ProgressItem::FuncCallsV));
    for (ProgressItem hidden : {ProgressItem::IterLabel, ProgressItem::ResidualV, ProgressItem::VarChangeV,
                                ProgressItem::BlockL, ProgressItem::BlockV, ProgressItem::LabelRight})
        EXPECT_FALSE(window_->Visible(hidden)) << static_cast<int>(hidden);
    EXPECT_EQ(dlg.GridRowCount(), 2);

    dlg.Draw();
    EXPECT_EQ(Text(ProgressItem::MinMaxVal), " ");  // no best value yet
    EXPECT_EQ(Text(ProgressItem::FuncCallsV), "12 ");
    ASSERT_EQ(window_->gridRows.size(), 2u);
    EXPECT_EQ(window_->gridRows[0][0], "D");
    EXPECT_EQ(window_->gridRows[0][1], "0.125");
    EXPECT_EQ(window_->gridRows[1][0], "L");
    EXPECT_EQ(window_->gridRows[1][1], "12.0");

    MinMaxRun.BestValue = -1234.5L;  // signed: the objective itself is +1234.5
    MainModule->Variables[l]->Value = 13.25L;
    CurrentRun = 2;
    // Enough to pass the 250 ms limit, so this second draw needs no ForceDraw.
    platform_.tick += 300;
    dlg.Draw();
    // The stored value times the sign: -1234.5 * -1 = 1234.5, with two decimals from the format of
    // Cost.
    EXPECT_EQ(Text(ProgressItem::MinMaxVal), "1234.50 ");
    // The grid reads the variable at each draw: 13.25 with one decimal is shown as 13.3.
    EXPECT_EQ(window_->gridRows[1][1], "13.3");
    EXPECT_EQ(window_->caption, "Maximization of Cost in Run 2");
}

TEST_F(CalculationProgressTest, IntegrationVariablesFillTheGrid) {
    const int32_t t = AddMainVariable("t", 0.5L);
    const int32_t x = AddMainVariable("x", 1.5E-7L);
    MainModule->NumIntegrals = 2;
    MainModule->Integrals[0].Variable = t;
    MainModule->Integrals[1].Variable = x;
    TProgressDlg& dlg = Open();
    EXPECT_EQ(Text(ProgressItem::GridLabel1), "Integration Variable");
    EXPECT_TRUE(window_->Visible(ProgressItem::GridLabel2));
    EXPECT_EQ(dlg.GridRowCount(), 2);
    // Changed after opening, so the 2.25 below proves that the draw reads the current value and
    // not the 0.5 from the start.
    MainModule->Variables[t]->Value = 2.25L;
    dlg.Draw();
    ASSERT_EQ(window_->gridRows.size(), 2u);
    EXPECT_EQ(window_->gridRows[0][0], "t");
    EXPECT_EQ(window_->gridRows[0][1], "2.25");
    EXPECT_EQ(window_->gridRows[1][0], "x");
    // The arguments are column and row. Only rows 0 and 1 and columns 0 and 1 exist, and a cell
    // outside them gives an empty text.
    EXPECT_EQ(dlg.GridDrawCell(0, 2), "");  // past the last row
    EXPECT_EQ(dlg.GridDrawCell(2, 0), "");
    EXPECT_TRUE(window_->Visible(ProgressItem::ResidualV));  // the block figures still show
}

TEST_F(CalculationProgressTest, BrokenVariableIndicesDrawEmptyCells) {
    MinMaxMode = 1;
    MinMaxSettings.ObjectiveVar = 9999;
    MinMaxSettings.NumIndependent = 40;  // more than a document can hold
    MinMaxSettings.Independent.fill(-5);
    // A best value is set so that the draw goes beyond the blank shown without one, although the
    // objective's index matches no variable.
    MinMaxRun.BestValue = 3;
    TProgressDlg& dlg = Open();
    // The count of 40 is limited to 10 rows.
    EXPECT_EQ(dlg.GridRowCount(), 10);
    dlg.Draw();
    EXPECT_EQ(Text(ProgressItem::MinMaxVar), " = ");
    for (const auto& row : window_->gridRows) EXPECT_EQ(row[0] + row[1], "");
}

TEST_F(CalculationProgressTest, CreatedInTheInstalledWindowAndReleased) {
    ScriptedProgressWindow* made = nullptr;
    // The factory holds a reference to the local variable made, so it must be taken out again
    // before the test returns.
    platform::InstallProgressWindowFactory([&] {
        auto w = std::make_unique<ScriptedProgressWindow>(platform_);
        made = w.get();
        return w;
    });
    TProgressDlg* dlg = CreateProgressDialog();
    ASSERT_EQ(dlg, ProgressDlg);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(&dlg->Window(), made);
    EXPECT_EQ(made->caption, "Calculation Progress");
    EXPECT_EQ(made->Text(ProgressItem::Abort), "Abort");
    dlg->Show();
    EXPECT_TRUE(made->busyCursor);
    ReleaseProgressDialog();
    // The global pointer is cleared on release, so other code can test it for null to see whether
    // there is a dialog.
    EXPECT_EQ(ProgressDlg, nullptr);
    ReleaseProgressDialog();  // twice is harmless

    // Without a factory a dialog is still created, on a window that displays nothing, so callers
    // need no special case. TearDown releases this one.
    platform::InstallProgressWindowFactory(nullptr);
    ASSERT_NE(CreateProgressDialog(), nullptr);
    EXPECT_FALSE(ProgressDlg->Window().Displays());
}

}  // namespace
}  // namespace qel
