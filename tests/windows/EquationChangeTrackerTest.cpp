/*
 * Calls TextChanged with a text length and a scroll bar figure, then reads back the global flags,
 * the two windows and the return value. The fixture starts from a compiled, saved and solved state
 * with both windows shown, so a cleared flag or a hidden window can be traced to the call. The
 * flags are shared by the whole program, so each test sets them before the call they affect.
 */
#include <gtest/gtest.h>
#include "core/base/RunState.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/CompileDriver.h"
#include "core/settings/Settings.h"
#include "solver/SolveDispatcher.h"
#include "support/QelTest.h"
#include "windows/ChildWindow.h"
#include "windows/EquationChangeTracker.h"

namespace qel {
namespace {

class EquationChangeTrackerTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        SetWindowOfKind(wkSolution, &solution_);
        SetWindowOfKind(wkFormatted, &formatted_);
        solution_.Show();
        formatted_.Show();
        SolutionAvailable = 1;
        EquationsCompiled = 1;
        DocumentSaved = 1;
    }
    void TearDown() override {
        SetWindowOfKind(wkSolution, nullptr);
        SetWindowOfKind(wkFormatted, nullptr);
        QelTest::TearDown();
    }
    ChildWindow solution_{wkSolution, "Solution"};
    ChildWindow formatted_{wkFormatted, "Formatted Equations"};
    EquationChangeTracker tracker_;
};

TEST_F(EquationChangeTrackerTest, AnEditInvalidatesTheCompiledModelAndTheSavedState) {
    tracker_.TextChanged(5, 0);
    EXPECT_EQ(EquationsCompiled, 0);
    EXPECT_EQ(DocumentSaved, 0);
    EXPECT_TRUE(tracker_.changed);
    // Results stay unless the preference asks to hide them.
    EXPECT_EQ(SolutionAvailable, 1);
    EXPECT_TRUE(solution_.Shown());
}

TEST_F(EquationChangeTrackerTest, WithThePreferenceResultsAreClosedOncePerChange) {
    Preferences.HideSolutionAfterChange = 1;
    tracker_.TextChanged(5, 0);
    EXPECT_EQ(SolutionAvailable, 0);
    EXPECT_FALSE(solution_.Shown());
    EXPECT_FALSE(formatted_.Shown());
    // The same length (a replaced character) does not notify again.
    solution_.Show();
    // Length 5 was already reported, so the window reopened above stays open; a second
    // notification would have hidden it.
    tracker_.TextChanged(5, 0);
    EXPECT_TRUE(solution_.Shown());
}

TEST_F(EquationChangeTrackerTest, NothingWhileAFileIsReadOrTheCompilerWorks) {
    LoadingFile = 1;
    // Length 9 is new to this tracker, so without LoadingFile the call would count as an edit and
    // clear EquationsCompiled.
    tracker_.TextChanged(9, 0);
    EXPECT_EQ(EquationsCompiled, 1);
    LoadingFile = 0;
    CurrentCompile().CompilingWindowInUse = 1;
    tracker_.TextChanged(9, 0);
    EXPECT_EQ(DocumentSaved, 1);
    CurrentCompile().CompilingWindowInUse = 0;
    // A horizontal scroll bar that appears asks for a new layout, once.
    EXPECT_TRUE(tracker_.TextChanged(9, 40));
    // The length changes here too, yet the answer is false: going from 0 to 40 asks for a layout,
    // going from 40 to 60 does not.
    EXPECT_FALSE(tracker_.TextChanged(10, 60));
}

}  // namespace
}  // namespace qel
