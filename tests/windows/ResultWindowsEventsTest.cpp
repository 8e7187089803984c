// The model events as the windows of equations and results hear them: the program's
// start-up registers the listeners (the fixture installs them as it does), the model
// core calls no window.
#include <gtest/gtest.h>
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsChangeScope.h"
#include "support/QelTest.h"
#include "windows/ChildWindow.h"
#include "windows/EquationTextBuffer.h"

namespace qel {
namespace {

// Counts the times it is drawn anew.
class CountingWindow : public ChildWindow {
public:
    using ChildWindow::ChildWindow;
    int32_t redraws = 0;

protected:
    void Invalidate() override { ++redraws; }
};

class ResultWindowsEventsTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ASSERT_NE(CreateMainModule(), nullptr);
        InstallEquationWindowServices(&editor_);
        for (ChildWindow* w : {&solution_, &residuals_, &formatted_, &plot_, &diagram_}) {
            SetWindowOfKind(w->Kind(), w);
            w->Show();
        }
    }
    void TearDown() override {
        for (ChildWindow* w : {&solution_, &residuals_, &formatted_, &plot_, &diagram_}) SetWindowOfKind(w->Kind(), nullptr);
        InstallEquationWindowServices(nullptr);
        DestroyModelStore();
        QelTest::TearDown();
    }
    EquationTextBuffer editor_;
    CountingWindow solution_{wkSolution, "Solution"};
    CountingWindow residuals_{wkResiduals, "Residuals"};
    CountingWindow formatted_{wkFormatted, "Formatted Equations"};
    CountingWindow plot_{PlotWindowKind(3), "Plot Window 3"};
    CountingWindow diagram_{wkDiagram, "Diagram Window"};
};

TEST_F(ResultWindowsEventsTest, ANewModelEmptiesTheEquationsAndHidesTheResults) {
    for (const uint8_t loading : {0, 1}) {
        SCOPED_TRACE(loading ? "while a document is read" : "File New");
        editor_.SetText("x = 1");
        for (ChildWindow* w : {&solution_, &residuals_, &formatted_, &plot_}) w->Show();
        LoadingFile = loading;
        ResetModel();
        EXPECT_EQ(editor_.Text(), "");
        for (const ChildWindow* w : {&solution_, &residuals_, &formatted_, &plot_})
            EXPECT_FALSE(w->Shown()) << w->Caption();
        // Hidden, not closed: the same windows show the next results.
        EXPECT_EQ(WindowOfKind(wkSolution), &solution_);
        EXPECT_EQ(WindowOfKind(PlotWindowKind(3)), &plot_);
        // The diagram is the model's input screen: it stays where it is.
        EXPECT_TRUE(diagram_.Shown());
    }
    LoadingFile = 0;
}

TEST_F(ResultWindowsEventsTest, ChangedPreferencesRedrawTheResultsShown) {
    residuals_.Hide();
    struct Case {
        const char* change;
        void (*make)();
        int32_t redraws;
    };
    const Case cases[] = {
        {"subscripts shown", [] { Preferences.ShowSubscripts = Preferences.ShowSubscripts ? 0 : 1; }, 1},
        {"a stop criterion alone", [] { StopCriteria.MaxIterations += 1; }, 0},
        {"a preference set to what it was", [] { Preferences.ShowSubscripts = Preferences.ShowSubscripts; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        solution_.redraws = residuals_.redraws = formatted_.redraws = 0;
        {
            const SettingsChangeScope change;
            c.make();
        }
        EXPECT_EQ(solution_.redraws, c.redraws);
        EXPECT_EQ(formatted_.redraws, c.redraws);
        // A hidden window is drawn when it is shown again.
        EXPECT_EQ(residuals_.redraws, 0);
    }
}

}  // namespace
}  // namespace qel
