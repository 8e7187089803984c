// Plot lines made from table columns: every chosen column checked over the chosen
// rows before a line is made, automatic symbols and colours, the axis of overlays,
// axis labels with units, error values, the macro lines, and counts too large for
// the stored record.
#include <gtest/gtest.h>
#include "core/errors/MessageIds.h"
#include "core/settings/Settings.h"
#include "plots/model/LegendPlacement.h"
#include "plots/model/NewPlotCurves.h"
#include "support/QelTest.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"

namespace qel {
namespace {

// Rows 1..n of value(r); entry 0 unused.
TPlotColumn Column(int16_t source, const std::string& name, int32_t n, Extended (*value)(int32_t),
                   const std::string& units = "") {
    // Values are indexed by the table row itself, hence the one extra element in front. Code that
    // copies rows into a curve must skip it, since curve data start at 0.
    TPlotColumn c;
    c.Source = source;
    c.Name = name;
    c.Units = units;
    c.Values.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int32_t r = 1; r <= n; ++r) c.Values[static_cast<std::size_t>(r)] = value(r);
    return c;
}

class NewPlotCurvesTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        CreatePlotWindows(TPreferences{});
        t_ = Column(1, "T", 10, [](int32_t r) { return Extended(10 * r); });
        p_ = Column(2, "P", 10, [](int32_t r) { return Extended(r * r); }, "kPa");
        q_ = Column(3, "Q", 10, [](int32_t r) { return Extended(100 + r); });
        h_ = Column(4, "h", 10, [](int32_t r) { return Extended(2 * r); });
    }
    // The request holds pointers to the columns, not copies, so they must outlive it, and a value
    // changed later is seen by the next MakePlotCurves with the same request. Both rows are
    // inclusive. All requests share the scales 0..100 unless a test changes them, which matters
    // for the axis an overlay gets.
    TNewPlotRequest Request(std::vector<const TPlotColumn*> ys, int32_t first = 1, int32_t last = 10) {
        TNewPlotRequest q;
        q.Window = 1;
        q.TableKind = PlotTableParametric;
        q.FirstRow = first;
        q.LastRow = last;
        q.X = &t_;
        q.Y = std::move(ys);
        q.Template.AxisMin = {0, 0};
        q.Template.AxisMax = {100, 100};
        q.Template.Intervals = {5, 5};
        q.Template.LineStyle = 1;
        q.Template.Symbol = 1;
        return q;
    }
    TPlotColumn t_, p_, q_, h_;
};

// Both ends count, so rows 3..7 give 7 - 3 + 1 = 5 points: T is 10 times the row, 30..70, and P
// its square, 9..49. The curve data start at the first chosen row, while FirstRow and LastRow keep
// the table's own numbers.
TEST_F(NewPlotCurvesTest, RowsThreeToSevenGiveFivePointsFromRowThree) {
    const TNewPlotResult r = MakePlotCurves(Request({&p_}, 3, 7));
    ASSERT_EQ(r.Message, 0);
    const TPlotWindow& w = *PlotWindow(1);
    ASSERT_EQ(w.Curves.size(), 1u);
    const TPlotCurve& c = w.Curves[0];
    EXPECT_EQ(c.PointCount, 5);
    EXPECT_EQ(c.XData, (std::vector<Extended>{30, 40, 50, 60, 70}));
    EXPECT_EQ(c.YData, (std::vector<Extended>{9, 16, 25, 36, 49}));
    EXPECT_EQ(c.FirstRow, 3);
    EXPECT_EQ(c.LastRow, 7);
    // The X column's number comes first, then the Y column's, as given to Column in SetUp.
    EXPECT_EQ(c.Source, (std::array<int16_t, 2>{1, 2}));
    EXPECT_EQ(c.CurveNumber, 1);
    EXPECT_EQ(c.TableKind, PlotTableParametric);
    EXPECT_EQ(c.IntegralRun, NoIntegralRun);
    EXPECT_EQ(c.MinorTicks, (std::array<int16_t, 2>{1, 1}));
    // An X label below the plot and a Y label left of it.
    ASSERT_EQ(w.Texts.size(), 2u);
    EXPECT_EQ(w.Texts[0].Text, "T");
    EXPECT_EQ(w.Texts[0].Orientation, 0);
    // PlotArea holds left, top, right and bottom, so index 3 is the lower edge. Rows grow
    // downwards, and a larger top means below the plot.
    EXPECT_GT(w.Texts[0].Extent[1], w.Settings.PlotArea[3]);
    EXPECT_EQ(w.Texts[1].Text, "P  [kPa]");
    EXPECT_EQ(w.Texts[1].Orientation, 1);
    EXPECT_LT(w.Texts[1].Extent[0], w.Settings.PlotArea[0]);
}

// A row of 0 means that nothing is spoiled there, which works because table rows start at 1. A
// message of 0 means that the lines are made.
struct CheckCase {
    const char* name;
    int32_t blankXRow, blankYRow, zeroYRow;
    bool logY;
    int32_t rowOffset;
    int32_t message, shownRow;
};

class PlotColumnCheckTest : public NewPlotCurvesTest, public ::testing::WithParamInterface<CheckCase> {};

// Only the second Y column is ever spoiled, or X; P stays good throughout. Expecting no curves at
// all after a failure therefore proves that P's line was not made before Q was checked.
TEST_P(PlotColumnCheckTest, TheFirstBadValueIsReportedAndNoLineIsMade) {
    const CheckCase& k = GetParam();
    if (k.blankXRow) t_.Values[static_cast<std::size_t>(k.blankXRow)] = BlankValue;
    if (k.blankYRow) q_.Values[static_cast<std::size_t>(k.blankYRow)] = BlankValue;
    if (k.zeroYRow) q_.Values[static_cast<std::size_t>(k.zeroYRow)] = 0;
    TNewPlotRequest q = Request({&p_, &q_}, 2, 9);
    q.RowOffset = k.rowOffset;
    q.Template.LogAxis = {0, static_cast<uint8_t>(k.logY)};
    // A logarithmic scale cannot start at 0, so its minimum is raised to 1. That leaves the zero
    // in the column as the only thing to be refused.
    q.Template.AxisMin[1] = k.logY ? 1 : 0;
    const TNewPlotResult r = MakePlotCurves(q);
    EXPECT_EQ(r.Message, k.message);
    // The reported row is the table row less RowOffset: a blank in row 5 with an offset of 1 is
    // shown as 4. On success the parameter is empty.
    EXPECT_EQ(r.Param, k.message ? std::to_string(k.shownRow) : std::string());
    EXPECT_EQ(PlotWindow(1)->Curves.size(), k.message ? 0u : 2u);
}

// XBeforeY spoils X in row 8 and Q in row 3 and expects 8: the X column is checked over all rows
// before any Y column, so the lowest bad row is not always the one reported. A blank in row 10
// passes because the test plots rows 2..9.
INSTANTIATE_TEST_SUITE_P(Cases, PlotColumnCheckTest, ::testing::Values(
    CheckCase{"AllPlottable", 0, 0, 0, false, 0, 0, 0},
    CheckCase{"BlankInRowFive", 0, 5, 0, false, 0, ErrPlotMissingData, 5},
    CheckCase{"BlankShownAsArrayIndex", 0, 5, 0, false, 1, ErrPlotMissingData, 4},
    CheckCase{"XBeforeY", 8, 3, 0, false, 0, ErrPlotMissingData, 8},
    CheckCase{"BlankOutsideTheRowsIsFine", 0, 10, 0, false, 0, 0, 0},
    CheckCase{"ZeroOnALogAxis", 0, 0, 6, true, 0, ErrPlotLogOfNonPositive, 6},
    CheckCase{"ZeroOnALinearAxis", 0, 0, 6, false, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewPlotCurvesTest, AFailedOverlayLeavesThePlotAsItWasSoOkAgainMakesNoCopies) {
    ASSERT_EQ(MakePlotCurves(Request({&p_})).Message, 0);
    const std::size_t texts = PlotWindow(1)->Texts.size();
    q_.Values[4] = BlankValue;
    // The good column h comes first on purpose. Were its line added before Q is checked, the
    // failed call would leave it behind and the repeated one would end with four curves instead of
    // 1 + 2 = 3.
    TNewPlotRequest q = Request({&h_, &q_});
    q.Overlay = true;
    EXPECT_EQ(MakePlotCurves(q).Message, ErrPlotMissingData);
    EXPECT_EQ(PlotWindow(1)->Curves.size(), 1u);
    EXPECT_EQ(PlotWindow(1)->Texts.size(), texts);
    // Repairs the column in place; the request below still points to it and needs no rebuilding.
    q_.Values[4] = 104;
    EXPECT_EQ(MakePlotCurves(q).CurvesMade, 2);
    EXPECT_EQ(PlotWindow(1)->Curves.size(), 3u);
}

// Symbols count from 1 and colours from 0, so line i gets symbol i + 1 and colour i. In the macro
// text colour 0 stays a number while 1 and 2 are written as Blue and Red. Only the first line is a
// NewPlot; the rest overlay window 1, so replaying them in order rebuilds the same plot.
TEST_F(NewPlotCurvesTest, ThreeYItemsWithAutoGetSymbolsOneToThreeAndColoursZeroToTwo) {
    TNewPlotRequest q = Request({&p_, &q_, &h_});
    q.AutoSymbol = true;
    q.AutoColor = true;
    const TNewPlotResult r = MakePlotCurves(q);
    ASSERT_EQ(r.CurvesMade, 3);
    const auto& curves = PlotWindow(1)->Curves;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(curves[i].Symbol, static_cast<int16_t>(i + 1));
        EXPECT_EQ(curves[i].Color, static_cast<int16_t>(i));
        EXPECT_EQ(curves[i].CurveNumber, static_cast<int16_t>(i + 1));
        EXPECT_EQ(curves[i].AxisSide, 1);
    }
    ASSERT_EQ(r.MacroLines.size(), 3u);
    EXPECT_EQ(r.MacroLines[0], "NewPlot  Table=PAR  X=T  Y=P  Rows=1..10  Line=1  Symbol=1  Color=0");
    EXPECT_EQ(r.MacroLines[1], "OverlayPlot 1 Table=PAR  X=T  Y=Q  Rows=1..10  Line=1  Symbol=2  Color=Blue");
    EXPECT_EQ(r.MacroLines[2], "OverlayPlot 1 Table=PAR  X=T  Y=h  Rows=1..10  Line=1  Symbol=3  Color=Red");
    // One X and one Y label: later lines on the left axis add none.
    EXPECT_EQ(PlotWindow(1)->Texts.size(), 2u);
}

// The scales decide the side. Q has the same 0..100 as the first line and shares the left axis
// without a new label; h, with a Y maximum of 20, goes right and brings its own label. The macro
// line must then say RIGHT.
TEST_F(NewPlotCurvesTest, AnOverlayGoesLeftWithTheFirstLinesScalesAndRightOtherwise) {
    TNewPlotRequest q = Request({&p_});
    ASSERT_EQ(MakePlotCurves(q).Message, 0);
    TNewPlotRequest same = Request({&q_});
    same.Overlay = true;
    TNewPlotResult r = MakePlotCurves(same);
    EXPECT_EQ(PlotWindow(1)->Curves[1].AxisSide, 1);
    EXPECT_EQ(PlotWindow(1)->Texts.size(), 2u);
    EXPECT_EQ(r.MacroLines[0].find("RIGHT"), std::string::npos);

    TNewPlotRequest other = Request({&h_});
    other.Overlay = true;
    // Changing only the Y maximum is enough to send the line to the right axis.
    other.Template.AxisMax[1] = 20;
    r = MakePlotCurves(other);
    const TPlotWindow& w = *PlotWindow(1);
    EXPECT_EQ(w.Curves[2].AxisSide, 2);
    ASSERT_EQ(w.Texts.size(), 3u);
    EXPECT_EQ(w.Texts[2].Text, "h");
    EXPECT_EQ(w.Texts[2].Orientation, 1);
    EXPECT_GT(w.Texts[2].Extent[0], w.Settings.PlotArea[2]);
    EXPECT_NE(r.MacroLines[0].find("  RIGHT"), std::string::npos);
}

TEST_F(NewPlotCurvesTest, ANewPlotEmptiesItsWindowFirst) {
    TPlotWindow& w = *PlotWindow(1);
    ASSERT_EQ(MakePlotCurves(Request({&p_, &q_})).Message, 0);
    w.Objects.push_back(TDrawObject{});
    ASSERT_EQ(MakePlotCurves(Request({&h_})).Message, 0);
    EXPECT_EQ(w.Curves.size(), 1u);
    EXPECT_TRUE(w.Objects.empty());
    // Two labels again, not four: the old texts go with the old curves and objects.
    EXPECT_EQ(w.Texts.size(), 2u);
}

TEST_F(NewPlotCurvesTest, ALegendEntryPerLineNamesItsCurve) {
    TNewPlotRequest q = Request({&p_, &q_});
    q.Legend = true;
    ASSERT_EQ(MakePlotCurves(q).CurvesMade, 2);
    const auto& texts = PlotWindow(1)->Texts;
    ASSERT_EQ(texts.size(), 4u);  // X label, Y label, legend of P, legend of Q
    EXPECT_EQ(texts[2].Text, "P");
    // This is the curve's number, counted from 1. Axis labels are not tied to a curve, so a value
    // above 0 tells legend entries apart from them.
    EXPECT_EQ(texts[2].LegendCurve, 1);
    EXPECT_EQ(texts[3].Text, "Q");
    EXPECT_EQ(texts[3].LegendCurve, 2);
    EXPECT_EQ(texts[3].Opaque, 1);
}

TEST_F(NewPlotCurvesTest, AnOverlaysLegendEntryStandsBelowTheFirst) {
    TNewPlotRequest q = Request({&p_});
    q.Legend = true;
    ASSERT_EQ(MakePlotCurves(q).CurvesMade, 1);
    q.Overlay = true;
    q.Y = {&q_};
    ASSERT_EQ(MakePlotCurves(q).CurvesMade, 1);
    // The pointers lead into the window's Texts, so they are collected only after the last call
    // that adds a text.
    std::vector<const TPlotTextItem*> legends;
    for (const TPlotTextItem& t : PlotWindow(1)->Texts)
        if (t.LegendCurve > 0) legends.push_back(&t);
    ASSERT_EQ(legends.size(), 2u);
    EXPECT_FALSE(ShapesOverlap(PlacedTextShape(*legends[0]), PlacedTextShape(*legends[1])));
    EXPECT_EQ(legends[1]->Extent[0], legends[0]->Extent[0]) << "one column";
    EXPECT_GT(legends[1]->Extent[1], legends[0]->Extent[1]) << "the overlay's entry below";
}

// Two spaces part the name from the units. Units that already have brackets are not bracketed
// twice, empty units leave the bare name, and after a name that begins with a backslash code the
// opening bracket gets a backslash too.
TEST(PlotAxisLabelTest, UnitsFollowTheNameInBrackets) {
    struct Case {
        const char* name;
        const char* units;
        int32_t kind;
        const char* label;
    };
    for (const Case& c : {Case{"h", "kJ/kg", PlotTableParametric, "h  [kJ/kg]"},
                          Case{"h", "[kJ/kg]", PlotTableLookup, "h  [kJ/kg]"},
                          Case{"h", "", PlotTableParametric, "h"},
                          Case{"x", "m", PlotTableIntegral, "x  [m]"},
                          Case{"\\sa", "1/s", PlotTableParametric, "\\sa  \\[1/s]"}})
        EXPECT_EQ(PlotAxisLabel(c.name, c.units, c.kind), c.label) << c.name << " " << c.units;
}

TEST_F(NewPlotCurvesTest, ErrorValuesComeOnlyFromParametricColumns) {
    // Eleven entries for ten rows, since entry 0 is unused here as well. Rows 2..4 must then yield
    // three values.
    p_.ErrorValues.assign(11, 0.5L);
    TNewPlotRequest q = Request({&p_}, 2, 4);
    q.Template.ErrorBars = {0, 1};
    ASSERT_EQ(MakePlotCurves(q).Message, 0);
    const TPlotCurve& c = PlotWindow(1)->Curves[0];
    EXPECT_TRUE(c.HasErrorData[1]);
    EXPECT_FALSE(c.HasErrorData[0]);
    EXPECT_EQ(c.ErrorData[1], (std::vector<Extended>{0.5L, 0.5L, 0.5L}));

    // The column still has its error values and the request still asks for bars; only the table
    // kind differs. The curve must drop both the bars and the data.
    q.TableKind = PlotTableLookup;
    ASSERT_EQ(MakePlotCurves(q).Message, 0);
    EXPECT_EQ(PlotWindow(1)->Curves[0].ErrorBars, (std::array<uint8_t, 2>{0, 0}));
    EXPECT_FALSE(PlotWindow(1)->Curves[0].HasErrorData[1]);
}

TEST_F(NewPlotCurvesTest, AnIntegralLineKeepsTheRunTheTableShows) {
    ASSERT_NE(CreateMainModule(), nullptr);
    TNewPlotRequest q = Request({&p_});
    q.TableKind = PlotTableIntegral;
    ASSERT_EQ(MakePlotCurves(q).Message, 0);
    EXPECT_EQ(PlotWindow(1)->Curves[0].IntegralRun, 0);  // no Integral table with runs

    TableRows[IntegralTableKind] = 2;
    TableCols[IntegralTableKind] = 1;
    TTableForm* t = KeepTableForm(TTableForm::Create(IntegralTableKind));
    ASSERT_NE(t, nullptr);
    // Three runs of two rows each, every list with its unused entry 0. The selector's 3 is stored
    // in the curve as it stands.
    t->Columns[0].RunValues = {std::vector<Extended>(3, 1), std::vector<Extended>(3, 2), std::vector<Extended>(3, 3)};
    t->RunSelector.Value = 3;
    ASSERT_EQ(MakePlotCurves(q).Message, 0);
    EXPECT_EQ(PlotWindow(1)->Curves[0].IntegralRun, 3);

    q.TableKind = PlotTableParametric;
    ASSERT_EQ(MakePlotCurves(q).Message, 0);
    EXPECT_EQ(PlotWindow(1)->Curves[0].IntegralRun, NoIntegralRun);
    FreeTableForms();
    DestroyModelStore();
}

// The limit is 32767, the largest signed 16-bit number. It applies to the rows chosen, not to the
// column's length: the same 40000-row columns pass once LastRow is 32767. The refused call must
// leave the window without a plot.
TEST_F(NewPlotCurvesTest, MoreRowsThanTheStoredRecordHoldsAreRefused) {
    TPlotColumn x = Column(1, "n", 40000, [](int32_t r) { return Extended(r); });
    TPlotColumn y = Column(2, "y", 40000, [](int32_t r) { return Extended(r) / 2; });
    TNewPlotRequest q = Request({&y}, 1, 40000);
    q.X = &x;
    const TNewPlotResult r = MakePlotCurves(q);
    EXPECT_EQ(r.Message, ErrPlotTooManyPoints);
    EXPECT_FALSE(PlotWindow(1)->HasPlot());
    q.LastRow = 32767;
    EXPECT_EQ(MakePlotCurves(q).Message, 0);
    EXPECT_EQ(PlotWindow(1)->Curves[0].PointCount, 32767);
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

// A process overlaid on a chart runs under none of the chart's value labels: the label
// it would run under moves along its own line; the others stay where they were.
TEST_F(NewPlotCurvesTest, AnOverlayRunsUnderNoValueLabelOfAChart) {
    TPlotWindow& w = *PlotWindow(1);
    // Three isobars across a chart scaled 0 .. 100 both ways, each labelled at one x.
    const std::pair<Extended, Extended> isobars[] = {{100, 20}, {200, 50}, {300, 80}};
    // Percent of the width, paired with the heights 20, 50 and 80. The line y = x meets a label
    // only where both numbers agree, at 50, so the outer two have no reason to move.
    const double labelAt[] = {80, 50, 20};
    for (std::size_t k = 0; k < 3; ++k) {
        TPlotCurve c;
        c.TableKind = -13;
        c.IntegralRun = isobars[k].first;
        c.LineStyle = 1;
        c.CurveNumber = static_cast<int16_t>(k + 1);
        c.AxisSide = k == 0 ? 1 : 2;
        c.AxisMin = {0, 0};
        c.AxisMax = {100, 100};
        for (int x = 0; x <= 100; x += 5) {
            c.XData.push_back(x);
            c.YData.push_back(isobars[k].second);
        }
        c.PointCount = static_cast<int32_t>(c.XData.size());
        c.LastRow = c.PointCount;
        w.Curves.push_back(c);
        const TSmallRectArray& a = w.Settings.PlotArea;
        TPlotTextItem& label = w.NewText(" " + std::to_string(static_cast<int>(isobars[k].first)) + " kPa ", 0, 0, 1, 9,
                                         0, 0, 1);
        const double px = a[0] + labelAt[k] / 100 * (a[2] - a[0]);
        // Measured upwards from the bottom edge: a[1] - a[3] is negative, so a value of 20 lies a
        // fifth of the height above the bottom. The box then starts 20 pixels left and 7 above
        // this point, which sets the text across its isobar.
        const double py = a[3] + static_cast<double>(isobars[k].second) / 100 * (a[1] - a[3]);
        label.Extent = {static_cast<int16_t>(px - 20), static_cast<int16_t>(py - 7), UnmeasuredExtent,
                        UnmeasuredExtent};
    }
    // A copy, not a reference, because the overlay moves labels in place.
    const std::vector<TPlotTextItem> before = w.Texts;
    // The process y = x runs through the middle label only.
    TPlotColumn y = Column(5, "Y", 10, [](int32_t r) { return Extended(10 * r); });
    TNewPlotRequest q = Request({&y});
    q.Overlay = true;
    q.Template.Symbol = 0;
    ASSERT_EQ(MakePlotCurves(q).CurvesMade, 1);
    ASSERT_EQ(w.Curves.size(), 4u);
    std::vector<std::size_t> curveOf;
    // curveOf gives for each pixel line the index of its curve, counted from 0, so it compares
    // directly with k.
    const std::vector<TLayoutLine> lines = CurvePixelLines(w, &curveOf);
    for (std::size_t k = 0; k < 3; ++k) {
        const TPlotTextItem& label = w.Texts[k];
        SCOPED_TRACE(label.Text);
        EXPECT_EQ(label.Text, before[k].Text);
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const bool own = curveOf[l] == k;
            // Tests both directions at once: a label must touch its own isobar and must not touch
            // any other line, the new process included.
            EXPECT_EQ(LineTouchesShape(lines[l], PlacedTextShape(label)), own) << "line of curve " << curveOf[l];
        }
        for (std::size_t j = k + 1; j < 3; ++j)
            EXPECT_FALSE(ShapesOverlap(PlacedTextShape(label), PlacedTextShape(w.Texts[j])));
    }
    EXPECT_EQ(w.Texts[0].Extent[0], before[0].Extent[0]);
    EXPECT_EQ(w.Texts[0].Extent[1], before[0].Extent[1]);
    EXPECT_EQ(w.Texts[2].Extent[0], before[2].Extent[0]);
    // The isobar is horizontal, so moving along it shows as a changed left edge.
    EXPECT_NE(w.Texts[1].Extent[0], before[1].Extent[0]);
}

}  // namespace
}  // namespace qel
