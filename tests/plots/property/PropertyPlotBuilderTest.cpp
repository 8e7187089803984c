// The property plot builder on scripted property objects: which requests it makes,
// the curves it draws in their order and classes, the failures it mends.
#include <gtest/gtest.h>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/functions/Substances.h"
#include "core/settings/Settings.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/property/PropertyPlotBuilder.h"
#include "plots/property/PropertyPlotUnits.h"
#include "support/MacroLineRecorder.h"
#include "support/QelTest.h"
#include "plots/property/FakePlotDataFluid.h"

namespace qel {
namespace {

// Calls BuildPropertyPlot with choices written as plain text lists and checks what comes out: the
// result, the curves and texts of the window it took, and the PlotData requests logged by the fake
// objects. Choice stands in for the dialog's answer, and FakeMaker can be given a set-up function
// that makes lines fail, shortens them or spreads them apart. A window that holds a plot stays
// taken and the log keeps growing within a test, so a test that builds more than once disposes of
// the windows or clears the log where that matters.
class PropertyPlotBuilderTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        CreatePlotWindows(TPreferences{});
        BuildSubstanceTable();
    }
    // A non-empty text checks its slot and an empty one leaves a gap, so {"", "x"} fills just the
    // second slot. A list must not be longer than the group has slots, as the index is not
    // checked. The substance table has to exist before the name is looked up.
    static TPropPlotChoice Choice(const std::string& substance, int32_t kind, std::vector<std::string> first,
                                  std::vector<std::string> second, bool quality) {
        TPropPlotChoice c;
        c.Substance = FindSubstance(substance);
        c.Kind = kind;
        for (std::size_t i = 0; i < first.size(); ++i) {
            c.First.Checked[i] = !first[i].empty();
            c.First.Texts[i] = first[i];
        }
        for (std::size_t i = 0; i < second.size(); ++i) {
            c.Second.Checked[i] = !second[i].empty();
            c.Second.Texts[i] = second[i];
        }
        c.QualityLines = quality;
        // On h-s the dialog hides the second group, and the choice has to say so too.
        c.SecondGroupShown = kind != pkHs;
        return c;
    }
    std::vector<int32_t> Requests() const {
        std::vector<int32_t> r;
        for (const auto& q : log) r.push_back(q.request);
        return r;
    }
    std::vector<test::PlotRequest> log;
};

TEST_F(PropertyPlotBuilderTest, RealFluidOnTsDrawsSaturationGroupsAndQualityLinesInOrder) {
    auto r = BuildPropertyPlot(Choice("R134a", pkTs, {"100", "200"}, {"0.1"}, true), test::FakeMaker(log));
    ASSERT_EQ(r.Outcome, TPropPlotOutcome::Plotted);
    // After request 1 come the two saturation lines, then 13 once for each of 100 and 200, 16 for
    // 0.1, and 14 for each quality line. Request 1 draws nothing, so ten requests give nine
    // curves.
    EXPECT_EQ(Requests(), (std::vector<int32_t>{1, 11, 12, 13, 13, 16, 14, 14, 14, 14}));
    const auto& curves = PlotWindow(r.Window)->Curves;
    ASSERT_EQ(curves.size(), 9u);
    struct Expect {
        int16_t code, style, colour;
        Extended value;
    };
    // A curve's code is its request number negated. The saturation lines have no value of their
    // own and carry -999; the four quality lines divide 0 to 1 into fifths.
    const Expect expected[] = {{-11, 3, 0, -999}, {-12, 3, 0, -999}, {-13, 1, 0, 100},  {-13, 1, 0, 200},
                               {-16, 1, 12, 0.1L}, {-14, 1, 14, 0.2L}, {-14, 1, 14, 0.4L}, {-14, 1, 14, 0.6L},
                               {-14, 1, 14, 0.8L}};
    for (std::size_t i = 0; i < curves.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(curves[i].TableKind, expected[i].code);
        EXPECT_EQ(curves[i].LineStyle, expected[i].style);
        EXPECT_EQ(curves[i].Color, expected[i].colour);
        EXPECT_NEAR(curves[i].IntegralRun, expected[i].value, 1e-12);
        EXPECT_EQ(curves[i].CurveNumber, static_cast<int16_t>(i + 1));
        EXPECT_EQ(curves[i].AxisSide, i == 0 ? 1 : 2);
        EXPECT_EQ(curves[i].Kind, 1);
    }
    // The second curve's scale stays hidden although the scaling copies formats.
    EXPECT_EQ(curves[1].LabelFormat[1], 2);
    EXPECT_NE(curves[0].LabelFormat[1], 2);
    EXPECT_EQ(PlotWindow(r.Window)->Caption(), "T-s: R134a");
    EXPECT_TRUE(PlotWindow(r.Window)->Shown());
    EXPECT_EQ(DocumentSaved, 0);
}

// The tool bar of a new property plot stands beside the plot, not over its top left
// corner where the Y label is.
TEST_F(PropertyPlotBuilderTest, TheToolBarOpensBesideThePlot) {
    auto r = BuildPropertyPlot(Choice("R134a", pkTs, {"100"}, {}, false), test::FakeMaker(log));
    ASSERT_EQ(r.Outcome, TPropPlotOutcome::Plotted);
    const TPlotSettings& s = PlotWindow(r.Window)->Settings;
    EXPECT_EQ(s.ToolBarVisible, 1);
    // PlotArea holds left, top, right and bottom, so index 2 is the right edge and the bar starts
    // 50 beyond it.
    EXPECT_EQ(s.ToolBarLeft, s.PlotArea[2] + 50);
    EXPECT_EQ(s.ToolBarTop, s.PlotArea[1]);
}

TEST_F(PropertyPlotBuilderTest, HighAccuracyFluidOnThUsesItsOwnRequests) {
    auto r = BuildPropertyPlot(Choice("R134a_ha", pkTh, {"100"}, {"1.5"}, true), test::FakeMaker(log));
    ASSERT_EQ(r.Outcome, TPropPlotOutcome::Plotted);
    // Here the quality lines (74) come before the second group (76), the other way round from T-s,
    // where 16 precedes 14.
    EXPECT_EQ(Requests(), (std::vector<int32_t>{1, 71, 72, 73, 74, 74, 74, 74, 76}));
}

TEST_F(PropertyPlotBuilderTest, IdealGasDrawsExactlyTheCheckedSlots) {
    TPropPlotChoice c = Choice("Air", pkTs, {"", "200", "", "", "500"}, {}, false);
    // The check mark decides, not the text: slot 1 must give no line although it holds a valid
    // number.
    c.First.Texts[0] = "100";  // typed but not checked
    auto r = BuildPropertyPlot(c, test::FakeMaker(log));
    ASSERT_EQ(r.Outcome, TPropPlotOutcome::Plotted);
    const auto& curves = PlotWindow(r.Window)->Curves;
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].IntegralRun, 200);
    EXPECT_EQ(curves[1].IntegralRun, 500);
    // With no saturation line ahead of it, the first checked line becomes the curve on side 1.
    EXPECT_EQ(curves[0].AxisSide, 1);
    for (const auto& q : log) EXPECT_NE(q.request, 11) << "an ideal gas has no saturation curve";
    // Nothing checked: nothing drawn, no window taken.
    log.clear();
    auto none = BuildPropertyPlot(Choice("Air", pkTs, {}, {}, false), test::FakeMaker(log));
    EXPECT_EQ(none.Outcome, TPropPlotOutcome::NothingDrawn);
    // The first plot still holds its window, so the next one is where a wrongly taken window would
    // show.
    EXPECT_FALSE(PlotWindow(r.Window + 1)->HasPlot());
}

TEST_F(PropertyPlotBuilderTest, LogarithmicAxesByDiagram) {
    struct Case {
        int32_t kind;
        std::array<uint8_t, 2> log;
    };
    // The pairs are x then y, with 1 for logarithmic: v and P get logarithmic axes, T, s and h
    // linear ones. The high-accuracy fluid is used because the list includes T-h.
    for (Case k : {Case{pkTs, {0, 0}}, Case{pkTv, {1, 0}}, Case{pkPv, {1, 1}}, Case{pkPh, {0, 1}},
                   Case{pkHs, {0, 0}}, Case{pkTh, {0, 0}}}) {
        DisposeAllPlotWindows();
        auto r = BuildPropertyPlot(Choice("R134a_ha", k.kind, {"100"}, {}, false), test::FakeMaker(log));
        ASSERT_EQ(r.Outcome, TPropPlotOutcome::Plotted) << k.kind;
        for (const auto& c : PlotWindow(r.Window)->Curves) EXPECT_EQ(c.LogAxis, k.log) << k.kind;
    }
}

TEST_F(PropertyPlotBuilderTest, FailedPvLineIsReportedAndTheOthersAreDrawn) {
    // The fake sets ErrorCode to 5 and adds no points when request 36 asks for the value 2.
    auto maker = test::FakeMaker(log, [](test::FakePlotDataFluid& f) { f.failing = {{36, 2}}; });
    auto r = BuildPropertyPlot(Choice("Air", pkPv, {"300"}, {"1", "2", "3"}, false), maker);
    ASSERT_EQ(r.Outcome, TPropPlotOutcome::Plotted);
    std::vector<Extended> seconds;
    for (const auto& c : PlotWindow(r.Window)->Curves)
        if (c.TableKind == -36) seconds.push_back(c.IntegralRun);
    EXPECT_EQ(seconds, (std::vector<Extended>{1, 3}));
    EXPECT_EQ(r.FailedLines, (std::vector<std::string>{"2"}));
    // The failure is passed on in FailedLines, so the error itself must not stay set after the
    // build.
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(PropertyPlotBuilderTest, AllWindowsTakenRefusesWithMessage370) {
    for (int32_t w = 1; w <= PlotWindowCount; ++w) {
        TPlotCurve c;
        // One point is enough to make a window count as taken.
        c.PointCount = 1;
        c.XData = {1};
        c.YData = {1};
        PlotWindow(w)->Curves.push_back(c);
    }
    auto r = BuildPropertyPlot(Choice("R134a", pkTs, {"100"}, {}, true), test::FakeMaker(log));
    EXPECT_EQ(r.Outcome, TPropPlotOutcome::NoFreeWindow);
    EXPECT_EQ(ErrorCode, ErrAllPlotWindowsAllocated);
    // The refusal has to come before the first property request, and the curves already in the
    // windows stay as they were.
    EXPECT_TRUE(log.empty());
    for (int32_t w = 1; w <= PlotWindowCount; ++w) EXPECT_EQ(PlotWindow(w)->Curves.size(), 1u);
}

TEST_F(PropertyPlotBuilderTest, LineTooShortForItsAnchorGetsNoLabel) {
    // The real-fluid P-h anchor needs points 9 and 10 of an isotherm.
    auto maker = test::FakeMaker(log, [](test::FakePlotDataFluid& f) {
        // The isotherm of 20 gets 6 points and so lacks points 9 and 10, while that of 10 gets 12.
        // Both are drawn, but one label is expected.
        f.pointsFor = [](int32_t request, int32_t, Extended value) { return request == 43 && value == 20 ? 6 : 12; };
    });
    auto r = BuildPropertyPlot(Choice("R134a", pkPh, {"10", "20"}, {}, false), maker);
    ASSERT_EQ(r.Outcome, TPropPlotOutcome::Plotted);
    std::vector<std::string> labels;
    for (const auto& t : PlotWindow(r.Window)->Texts)
        if (t.Size == 9) labels.push_back(t.Text);
    // The literal is split after \xB0 because a hex escape takes every hex digit that follows, and
    // C is one.
    EXPECT_EQ(labels, (std::vector<std::string>{" 10\xB0" "C "}));
}

TEST_F(PropertyPlotBuilderTest, LastSecondGroupLabelCarriesTheUnit) {
    // Lines 10 apart in x and y, clear of the saturation line, on a plot with room for
    // every label.
    auto maker = test::FakeMaker(log, [](test::FakePlotDataFluid& f) { f.spread = 0.01L; });
    // The area is set beforehand on window 1, the first free one, which the build then takes.
    PlotWindow(1)->Settings.PlotArea = {90, 30, 690, 430};
    auto r = BuildPropertyPlot(Choice("R134a", pkTv, {}, {"1.1", "1.2", "1.3"}, false), maker);
    ASSERT_EQ(r.Outcome, TPropPlotOutcome::Plotted);
    // The labels are the plain texts (titles are bold); where lines crowd they are
    // written a little smaller.
    std::vector<std::string> labels;
    for (const auto& t : PlotWindow(r.Window)->Texts)
        if (t.Style == 0 && t.Size <= 9) labels.push_back(t.Text);
    EXPECT_EQ(labels, (std::vector<std::string>{" 1.1 ", " 1.2 ", " 1.3 kJ/kg-K "}));
}

TEST_F(PropertyPlotBuilderTest, BadEntriesKeepTheDialogOpenOnThem) {
    struct Case {
        TPropPlotChoice choice;
        int32_t entry;
    };
    TPropPlotChoice psy = Choice("AirH2O", pkPsychro, {"20"}, {"0.5"}, false);
    psy.TLow = "30";
    psy.THigh = "10";
    psy.Pressure = "101.3";
    // The copy gets a valid upper temperature, so that the pressure alone is wrong.
    TPropPlotChoice zeroPressure = psy;
    zeroPressure.THigh = "40";
    zeroPressure.Pressure = "0";
    // Entries of the first group count from 1 and those of the second from 11, so a bad text in
    // the second slot of the second group is entry 12. The first case has a letter O in its
    // number. When the temperatures are reversed, the upper one is blamed.
    for (const Case& k : {Case{Choice("R134a", pkTs, {"1O0"}, {}, false), 1},
                          Case{Choice("R134a", pkTs, {"100"}, {"", "x"}, false), 12},
                          Case{psy, PropEntryTHigh}, Case{zeroPressure, PropEntryPressure}}) {
        auto r = BuildPropertyPlot(k.choice, test::FakeMaker(log));
        EXPECT_EQ(r.Outcome, TPropPlotOutcome::BadEntry);
        EXPECT_EQ(r.BadEntry, k.entry);
    }
    // Entries are checked before a property object is asked for data or a window is taken.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(PlotWindowsWithPlots(), 0);
}

TEST_F(PropertyPlotBuilderTest, RecordsTheMacroLineAsTyped) {
    test::MacroLineRecorder recorder;
    recorder.Start();
    auto r = BuildPropertyPlot(Choice("R134a", pkTs, {"100", "200"}, {"0.1"}, true), test::FakeMaker(log));
    // Each group is written as its count followed by its texts, here 2 100 200 and 1 0.1, and
    // DoQLines ends the line when quality lines are wanted.
    EXPECT_EQ(r.MacroLine, "PropPlot R134a TS 2 100 200 1 0.1 DoQLines");
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"PropPlot R134a TS 2 100 200 1 0.1 DoQLines"}));
    DisposeAllPlotWindows();
    r = BuildPropertyPlot(Choice("R134a", pkTs, {"100"}, {}, false), test::FakeMaker(log));
    // An empty group still writes its count of 0, and without quality lines the text ends in a
    // space.
    EXPECT_EQ(r.MacroLine, "PropPlot R134a TS 1 100 0 ");
}

}  // namespace
}  // namespace qel
