// The Plot menu's commands apart from the widgets: which window a new plot takes,
// which plot an overlay goes on and when the user is asked, and the items' states.
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/settings/Settings.h"
#include "plots/model/PlotWindowModel.h"
#include "shell/PlotMenuCommands.h"
#include "support/QelTest.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"
#include "windows/ChildWindow.h"

namespace qel {
namespace {

// Records what the commands open; Select Plot answers with a window or Cancel.
struct RecordingPlotDialogs : PlotDialogs {
    std::optional<int32_t> selectAnswer;
    int32_t selectAsked = 0;
    int32_t setupWindow = 0;
    bool setupOverlay = false, setupBar = false;
    // Keeps the arguments so a test can tell on which window the setup was opened; setupWindow
    // stays 0 if it never was.
    bool PlotSetup(int32_t window, bool barPlot, bool overlay) override {
        setupWindow = window;
        setupBar = barPlot;
        setupOverlay = overlay;
        return true;
    }
    bool SelectPlot() override {
        ++selectAsked;
        if (!selectAnswer) return false;
        // The choice comes back through this global, not through the return value, which tells
        // only OK from Cancel.
        CurrentPlotWindow = *selectAnswer;
        return true;
    }
    bool DeletePlot() override { return true; }
};

class PlotMenuCommandsTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a main
        // module.
        ASSERT_NE(CreateMainModule(), nullptr);
        CreatePlotWindows(TPreferences{});
    }
    void TearDown() override {
        // The fixture object outlives TearDown, so the window is released by hand before the model
        // store goes.
        active_.reset();
        FreeTableForms();
        DestroyModelStore();
        QelTest::TearDown();
    }
    void OpenTable() {
        TableRows[LookupTableKind] = 3;
        TableCols[LookupTableKind] = 2;
        // An ASSERT in a helper returns from the helper alone; the calling test goes on.
        ASSERT_NE(KeepTableForm(TTableForm::Create(LookupTableKind)), nullptr);
    }
    static void GivePlot(int32_t n) {
        TPlotCurve c;
        c.TableKind = PlotTableLookup;
        c.XData = c.YData = {1, 2};
        c.PointCount = 2;
        // A window counts as holding a plot once it has a curve.
        PlotWindow(n)->Curves.push_back(c);
    }
    // The active child window: plot window n, or the Equations window for 0.
    void Activate(int32_t n) {
        active_ = std::make_unique<ChildWindow>(n ? PlotWindowKind(n) : wkEquations, "active");
        // The commands receive no window, so the active one reaches them through the state this
        // call sets.
        active_->Activated(1);
    }
    std::unique_ptr<ChildWindow> active_;
};

TEST_F(PlotMenuCommandsTest, AnOverlayAsksForTheWindowOnlyWhenItCannotBeTold) {
    struct Case {
        const char* name;
        std::vector<int32_t> plots;
        int32_t active;
        std::optional<int32_t> answer;
        // setupOn is the window the setup should open on, 0 when it should not open; asked counts
        // the Select Plot calls.
        int32_t asked, setupOn;
    };
    // The active window decides only if it holds a plot: with plots in 2 and 4, active 4 is taken
    // unasked, while the empty 6 leads to the question and the answer 2.
    for (const Case& k : {Case{"the only plot", {3}, 0, std::nullopt, 0, 3},
                          Case{"the only plot while an empty one is active", {3}, 5, std::nullopt, 0, 3},
                          Case{"the active plot of two", {2, 4}, 4, std::nullopt, 0, 4},
                          Case{"two plots and an empty window active", {2, 4}, 6, 2, 1, 2},
                          Case{"two plots, the Equations active", {2, 4}, 0, 4, 1, 4},
                          Case{"two plots, the choice cancelled", {2, 4}, 0, std::nullopt, 1, 0}}) {
        SCOPED_TRACE(k.name);
        // Without this the plot in window 3 would still be there in the rows with plots 2 and 4.
        DisposeAllPlotWindows();
        FreeTableForms();
        OpenTable();
        for (int32_t n : k.plots) GivePlot(n);
        Activate(k.active);
        RecordingPlotDialogs dialogs;
        dialogs.selectAnswer = k.answer;
        EXPECT_EQ(OverlayPlotCommand(dialogs), k.setupOn != 0);
        EXPECT_EQ(dialogs.selectAsked, k.asked);
        EXPECT_EQ(dialogs.setupWindow, k.setupOn);
        EXPECT_EQ(dialogs.setupOverlay, k.setupOn != 0);
    }
}

TEST_F(PlotMenuCommandsTest, ANewPlotTakesTheFirstFreeWindowAndNothingHappensWithoutOne) {
    OpenTable();
    GivePlot(1);
    GivePlot(2);
    RecordingPlotDialogs dialogs;
    EXPECT_TRUE(NewPlotCommand(dialogs, true));
    EXPECT_EQ(dialogs.setupWindow, 3);
    EXPECT_TRUE(dialogs.setupBar);
    EXPECT_FALSE(dialogs.setupOverlay);
    for (int32_t n = 3; n <= PlotWindowCount; ++n) GivePlot(n);
    RecordingPlotDialogs full;
    EXPECT_FALSE(NewPlotCommand(full, false));
    EXPECT_EQ(full.setupWindow, 0);
    // Every window holds a plot now, so a new one has no place, but an overlay still has.
    EXPECT_FALSE(PlotMenuNow().newPlot);
    EXPECT_TRUE(PlotMenuNow().overlay);
}

TEST_F(PlotMenuCommandsTest, WithoutATableNoPlotCanBeMadeOrOverlaid) {
    // The plot exists but OpenTable was not called: making or overlaying needs a table, deleting
    // does not.
    GivePlot(2);
    RecordingPlotDialogs dialogs;
    EXPECT_FALSE(NewPlotCommand(dialogs, false));
    EXPECT_FALSE(OverlayPlotCommand(dialogs));
    EXPECT_EQ(dialogs.setupWindow, 0);
    const PlotMenuState s = PlotMenuNow();
    EXPECT_FALSE(s.newPlot);
    EXPECT_FALSE(s.overlay);
    EXPECT_TRUE(s.deletePlot);
}

}  // namespace
}  // namespace qel
