/*
 * Puts a real TProgressDlg on top of a real CalculationProgressDlg view and checks what the window
 * shows and how a button press gets back to the solver. The solver's part is played by hand: a
 * test writes the run's globals and MainModule fields, moves the scripted clock in platform_,
 * calls Draw or WaitEvent, and then reads labels, visibility and flags. Those globals outlive a
 * test, so SetUp and TearDown both reset them. A click on Abort counts once the solver next pumps
 * events, so Draw has to come between the click and the check.
 */
#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <memory>
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/model/VariableTable.h"
#include "solver/CalculationGlobals.h"
#include "solver/CalculationProgress.h"
#include "solver/MinMaxSettings.h"
#include "solver/ui/CalculationProgressDlg.h"
#include "support/QelTest.h"
#include "support/QtApp.h"

namespace qel::test {
namespace {

using platform::ProgressItem;

class CalculationProgressDlgTest : public QelTest {
protected:
    void SetUp() override {
        EnsureQApplication();
        QelTest::SetUp();
        ResetCalculationGlobals();
        ResetMinMaxSettings();
        ASSERT_NE(CreateMainModule(), nullptr);
        // Both ticks start at the scripted clock's present reading, so elapsed time counts from
        // zero in a test.
        CalcStartTick = ProgressTick = platform_.tick;
    }
    void TearDown() override {
        // The dialog goes first, while the model that its Draw reads still exists.
        dialog_.reset();
        ReleaseProgressDialog();
        DestroyModelStore();
        ResetCalculationGlobals();
        ResetMinMaxSettings();
        QelTest::TearDown();
    }
    TProgressDlg& Open() {
        auto view = std::make_unique<CalculationProgressDlg>();
        // The unique_ptr is moved into the dialog on the next line, so this raw pointer is how the
        // tests still reach the view. It owns nothing and is good only as long as dialog_ lives.
        view_ = view.get();
        dialog_ = std::make_unique<TProgressDlg>(std::move(view));
        dialog_->Show();
        return *dialog_;
    }
    QString LabelText(ProgressItem item) const { return view_->Label(item)->text(); }
    bool Shown(ProgressItem item) const { return view_->Item(item)->isVisible(); }

    CalculationProgressDlg* view_ = nullptr;
    std::unique_ptr<TProgressDlg> dialog_;
};

TEST_F(CalculationProgressDlgTest, ShowsTheRunningFigures) {
    TProgressDlg& dlg = Open();
    EXPECT_TRUE(view_->isVisible());
    EXPECT_FALSE(view_->isModal());
    EXPECT_EQ(view_->windowTitle(), "Calculation Progress");
    MainModule->CurrentBlock = 2;
    MainModule->Iteration = 5;
    MainModule->MaxResidual = 0.5L;
    // Ticks are milliseconds: 1234 of them must read "1.2 sec".
    platform_.tick += 1234;
    dlg.ForceDraw = 1;
    dlg.Draw();
    EXPECT_EQ(LabelText(ProgressItem::BlockL), "Block ");
    EXPECT_EQ(LabelText(ProgressItem::BlockV), "2   ");
    EXPECT_EQ(LabelText(ProgressItem::LabelRight), "5");
    EXPECT_EQ(LabelText(ProgressItem::ResidualV), "5.0000E-01 ");
    EXPECT_EQ(LabelText(ProgressItem::Seconds), "1.2 sec");
    EXPECT_TRUE(Shown(ProgressItem::Abort));
    EXPECT_FALSE(Shown(ProgressItem::Continue));
    EXPECT_FALSE(Shown(ProgressItem::Summary));
    EXPECT_FALSE(Shown(ProgressItem::Grid));
    EXPECT_FALSE(Shown(ProgressItem::MinMaxVal));

    CurrentRun = 3;
    // ForceDraw is not set again and the clock has not moved, yet the title must follow
    // CurrentRun.
    dlg.Draw();
    EXPECT_EQ(view_->windowTitle(), "Calculation progress in Run 3");
}

TEST_F(CalculationProgressDlgTest, AbortButtonReachesTheSolverAtTheNextDraw) {
    TProgressDlg& dlg = Open();
    view_->AbortButton()->click();
    EXPECT_EQ(AbortRequested, 0);  // the click waits for the solver's next pump
    dlg.ForceDraw = 1;
    dlg.Draw();
    EXPECT_EQ(AbortRequested, 1);
    EXPECT_EQ(ErrorCode, 0);
    // Draw has only recorded the request, with ErrorCode still 0. This call turns it into the
    // ErrCancelled error.
    CheckUserAbort();
    EXPECT_EQ(ErrorCode, ErrCancelled);
}

TEST_F(CalculationProgressDlgTest, EscAndClosingLeaveTheWindowOpen) {
    TProgressDlg& dlg = Open();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view_, &esc);
    // QWidget::close returns false when the widget ignores the close event, so false means the
    // window refused to go.
    EXPECT_FALSE(view_->close());
    dlg.ForceDraw = 1;
    dlg.Draw();
    EXPECT_TRUE(view_->isVisible());
    EXPECT_EQ(AbortRequested, 0);
}

TEST_F(CalculationProgressDlgTest, SummaryWaitsForTheContinueButton) {
    AddVariable("x");
    TProgressDlg& dlg = Open();
    MainModule->BlockCount = 1;
    // Clicks Continue until the wait has seen one: a click that arrives before the
    // summary is up does not count. The scripted clock moves on too, so that a wait
    // that missed every click still ends.
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [this] {
        platform_.tick += 1000;
        if (view_->ContinueButton()->isVisible()) view_->ContinueButton()->click();
    });
    clicker.start(10);
    dlg.Finished = 1;
    // This blocks until Continue counts, so the timer has to be running already. Its clicks arrive
    // through the events that the wait processes.
    dlg.WaitEvent();
    clicker.stop();
    EXPECT_EQ(dlg.ContinuePressed, 1);
    EXPECT_EQ(view_->windowTitle(), "Calculations Completed");
    EXPECT_TRUE(Shown(ProgressItem::Summary));
    // BlockCount was set to 1 by hand and nothing was compiled, hence 0 equations. One block also
    // takes the singular word.
    EXPECT_EQ(LabelText(ProgressItem::Summary), "0 equations in 1 block ");
    EXPECT_TRUE(Shown(ProgressItem::Continue));
    EXPECT_FALSE(Shown(ProgressItem::Abort));
    EXPECT_FALSE(Shown(ProgressItem::LabelRight));
}

TEST_F(CalculationProgressDlgTest, AutomaticRunGoesOnWithoutWaiting) {
    MacroExecuting = 1;
    TProgressDlg& dlg = Open();
    dlg.Finished = 1;
    dlg.WaitEvent();  // would hang on the scripted clock if it waited
    EXPECT_FALSE(Shown(ProgressItem::Continue));
    EXPECT_FALSE(Shown(ProgressItem::Summary));
    EXPECT_EQ(dlg.ContinuePressed, 0);
}

TEST_F(CalculationProgressDlgTest, MinMaxGridListsTheIndependentVariables) {
    CurrentModule = MainModule;
    const int32_t f = AddVariable("f");
    const int32_t x = AddVariable("x");
    const int32_t y = AddVariable("y");
    // The grid must use the variable's own format: 1.5 with two fixed decimals reads "1.50", and
    // -2 with one decimal reads "-2.0".
    MainModule->Variables[x]->Value = 1.5L;
    MainModule->Variables[x]->Format = TNumberFormat{FormatFixed, 2};
    MainModule->Variables[y]->Value = -2;
    MainModule->Variables[y]->Format = TNumberFormat{FormatFixed, 1};
    MinMaxSettings.ObjectiveVar = static_cast<int16_t>(f);
    MinMaxSettings.NumIndependent = 2;
    MinMaxSettings.Independent[0] = static_cast<int16_t>(x);
    MinMaxSettings.Independent[1] = static_cast<int16_t>(y);
    MinMaxMode = 1;
    MinMaxRun.Sign = 1;
    TProgressDlg& dlg = Open();
    dlg.Draw();
    EXPECT_EQ(view_->windowTitle(), "Minimization of f");
    EXPECT_TRUE(Shown(ProgressItem::Grid));
    EXPECT_EQ(LabelText(ProgressItem::GridLabel1), "Independent Variable");
    QTableWidget* grid = view_->Grid();
    // Fatal on purpose, because item() returns null for a cell that does not exist and the lines
    // below dereference it.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_EQ(grid->item(0, 0)->text(), "x");
    EXPECT_EQ(grid->item(0, 1)->text(), "1.50");
    EXPECT_EQ(grid->item(1, 0)->text(), "y");
    EXPECT_EQ(grid->item(1, 1)->text(), "-2.0");
    EXPECT_EQ(LabelText(ProgressItem::MinMaxVar), "f = ");
}

TEST_F(CalculationProgressDlgTest, TextsAreWindows1252) {
    // 0xFC is u-umlaut in Windows-1252 and the bytes C3 BC are the same letter in UTF-8. The
    // literals are split because a hex escape takes in every hex digit that follows, and the "f"
    // of "fung" is one.
    TModuleRecord* module = FindOrCreateModule("Pr\xFC" "fung");
    ASSERT_NE(module, nullptr);
    TProgressDlg& dlg = Open();
    CurrentModule = module;
    dlg.ForceDraw = 1;
    dlg.Draw();
    EXPECT_EQ(LabelText(ProgressItem::SubProgram), QString::fromUtf8("Pr\xC3\xBC" "fung"));
}

}  // namespace
}  // namespace qel::test
