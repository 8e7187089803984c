// Choosing the plot window a command works on, the list entries of the choosing
// dialogs, and deleting plot windows with their macro lines.
#include <gtest/gtest.h>
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "plots/model/PlotWindowChoice.h"
#include "support/MacroLineRecorder.h"
#include "support/QelTest.h"

namespace qel {
namespace {

class PlotWindowChoiceTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        CreatePlotWindows(TPreferences{});
    }
    static void Plot(int32_t n, int16_t tableKind = PlotTableParametric) {
        TPlotCurve c;
        c.TableKind = tableKind;
        c.AxisName = {"P", "eta"};
        PlotWindow(n)->Curves.push_back(c);
    }
};

TEST_F(PlotWindowChoiceTest, EntriesNameTheFirstLinesColumns) {
    Plot(3);
    EXPECT_EQ(PlotListEntry(*PlotWindow(3), false), "Plot Window 3:  eta vs P");
    EXPECT_EQ(PlotListEntry(*PlotWindow(3), true), " Plot Window 3:  eta vs P");
    // A line from no table and no property plot: the bare caption.
    Plot(4, 0);
    EXPECT_EQ(PlotListEntry(*PlotWindow(4), false), "Plot Window 4");
}

TEST_F(PlotWindowChoiceTest, ExactlyOnePlotIsTakenWithoutADialog) {
    Plot(6);
    CurrentPlotWindow = 1;
    EXPECT_EQ(ChoosePlotWithoutDialog(0), 6);
    EXPECT_EQ(CurrentPlotWindow, 6);
    // The only plot is taken even while another, empty plot window is active.
    EXPECT_EQ(ChoosePlotWithoutDialog(2), 6);
    EXPECT_EQ(CurrentPlotWindow, 6);
    // With two plots the active plot window is taken, and without one the user chooses.
    Plot(8);
    EXPECT_EQ(ChoosePlotWithoutDialog(8), 8);
    EXPECT_EQ(CurrentPlotWindow, 8);
    EXPECT_EQ(ChoosePlotWithoutDialog(0), 0);
    EXPECT_EQ(CurrentPlotWindow, 8);
    EXPECT_EQ(WindowsWithPlots(), (std::vector<int32_t>{6, 8}));
}

TEST_F(PlotWindowChoiceTest, DeletingWindowsRecordsOneLineEach) {
    test::MacroLineRecorder recorder;
    recorder.Start();
    Plot(2);
    Plot(5);
    Plot(7);
    DocumentSaved = 1;
    DeletePlotWindows({2, 5});
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"DeletePlot 2", "DeletePlot 5"}));
    EXPECT_EQ(WindowsWithPlots(), (std::vector<int32_t>{7}));
    EXPECT_EQ(DocumentSaved, 0);
}

}  // namespace
}  // namespace qel
