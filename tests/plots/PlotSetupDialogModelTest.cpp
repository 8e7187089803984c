// Plot setup without its widget, on a Parametric table of ten runs: the scales it
// proposes from the data, the rows and limits OK accepts or refuses, "Auto" symbols
// and colours, the spline and error-bar boxes, overlays on the left or right axis,
// bar plots, the Y label of several columns and the macro lines recorded.
#include <gtest/gtest.h>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/setup/PlotSetupDialogModel.h"
#include "support/MacroLineRecorder.h"
#include "support/QelTest.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"

namespace qel {
namespace {

// Columns T, P, Q, h, c: T rises 0 .. 80 then 150; P 250 .. 1050 then 1130 (units
// kPa); Q from 0.013 to 0.0172; h from -5 to 5; c the same value in every run.
constexpr Extended TValues[] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 150};
constexpr Extended PValues[] = {250, 350, 450, 550, 650, 750, 850, 950, 1050, 1130};
constexpr Extended QValues[] = {0.013L, 0.0135L, 0.014L, 0.0145L, 0.015L, 0.0155L, 0.016L, 0.0165L, 0.017L, 0.0172L};
constexpr Extended HValues[] = {-5, -4, -3, -2, -1, 0, 1, 2, 3, 5};
// Zero-based positions of the columns. The same number indexes ParametricColumnVars, the table
// columns, the dialog's X list and the flags made by Ys, so the order must match the names added
// in SetUp.
enum Item { T = 0, P = 1, Q = 2, H = 3, C = 4 };

// Gives each test a fresh module, plot windows and a filled table of ten runs and five columns.
// Tests may change cells, units or uncertainties freely, since SetUp builds them anew.
class PlotSetupTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ASSERT_NE(CreateMainModule(), nullptr);
        CreatePlotWindows(TPreferences{});
        ParametricColumnVars.clear();
        for (const char* name : {"T", "P", "Q", "h", "c"})
            ParametricColumnVars.push_back(static_cast<int16_t>(AddVariable(name)));
        // Only P has units.
        VariableAt(MainModule, ParametricColumnVars[P])->Units = "kPa";
        TableRows[ParametricTableKind] = 10;
        TableCols[ParametricTableKind] = 5;
        table_ = KeepTableForm(TTableForm::Create(ParametricTableKind));
        ASSERT_NE(table_, nullptr);
        // Rows count from 1 as in the table, while the value arrays above count from 0; Cell(T, 1)
        // gets TValues[0].
        for (std::size_t r = 1; r <= 10; ++r) {
            Cell(T, r) = TValues[r - 1];
            Cell(P, r) = PValues[r - 1];
            Cell(Q, r) = QValues[r - 1];
            Cell(H, r) = HValues[r - 1];
            Cell(C, r) = 7;
        }
        FirstRun = 1;
        LastRun = 10;
    }
    // Takes things down in the reverse order of SetUp: first the table forms, then the model
    // store, and the base fixture last.
    void TearDown() override {
        FreeTableForms();
        DestroyModelStore();
        QelTest::TearDown();
    }
    // Returns a reference, so tests both read and overwrite cells through it. The row is used as
    // the index unchanged and nothing is checked; callers pass 1 to 10.
    Extended& Cell(int column, std::size_t row) { return table_->Columns[static_cast<std::size_t>(column)].Values[row]; }
    // Turns column positions into the flag list SelectY takes, one flag per column. The order in
    // the braces is lost: Ys({H, P}) equals Ys({P, H}).
    static std::vector<bool> Ys(std::initializer_list<int> items) {
        std::vector<bool> on(5, false);
        for (int i : items) on[static_cast<std::size_t>(i)] = true;
        return on;
    }
    // A new X-Y plot of T against the given columns, made with the proposed scales.
    void NewPlot(std::initializer_list<int> ys) {
        TPlotSetupDialogModel s(1, false, false);
        s.Open();
        s.SelectY(Ys(ys));
        // An ASSERT in a helper leaves only the helper. The calling test would go on without a
        // plot, although it is already marked as failed.
        ASSERT_TRUE(s.Ok().Closed);
        s.Finish();
    }
    // Set from KeepTableForm and released through FreeTableForms in TearDown, so tests must not
    // delete it.
    TTableForm* table_ = nullptr;
};

// What the dialog proposes for a column, as Y and as X: the scale rule over all runs;
// as X, a limit on the first or last value moves one interval out (not past 0 for
// data that do not cross it), so that the end symbols are drawn whole.
struct ScaleCase {
    Item item;
    Extended min, max;
    int32_t intervals;
    Extended xMin, xMax;
    int32_t xIntervals;
};

TEST_F(PlotSetupTest, EachColumnGetsItsRoundScaleAsXAndAsY) {
    // As X a scale whose end falls on the first or last value leaves room past it.
    for (const ScaleCase& k : {ScaleCase{T, 0, 160, 8, -20, 160, 9}, ScaleCase{P, 200, 1200, 5, 200, 1200, 5},
                               ScaleCase{Q, 0.013L, 0.0175L, 9, 0.0125L, 0.0175L, 10},
                               ScaleCase{H, -5, 5, 5, -7, 7, 7}}) {
        SCOPED_TRACE(k.item);
        TPlotSetupDialogModel s(1, false, false);
        s.Open();
        s.ClickX(k.item);
        // The same column is X and Y at once, so Proposal(0) and Proposal(1) show both rules for
        // the same data.
        s.SelectY(Ys({k.item}));
        EXPECT_NEAR(static_cast<double>(s.Proposal(1).Min), static_cast<double>(k.min), 1E-12);
        EXPECT_NEAR(static_cast<double>(s.Proposal(1).Max), static_cast<double>(k.max), 1E-12);
        EXPECT_EQ(s.Proposal(1).Intervals, k.intervals);
        EXPECT_NEAR(static_cast<double>(s.Proposal(0).Min), static_cast<double>(k.xMin), 1E-12);
        EXPECT_NEAR(static_cast<double>(s.Proposal(0).Max), static_cast<double>(k.xMax), 1E-12);
        EXPECT_EQ(s.Proposal(0).Intervals, k.xIntervals);
    }
}

// The column format asks for nine digits, yet the edits show -5E+00 for a limit that is a whole
// number. Only zeros at the end may go, which the 1.75E-02 of Q checks.
TEST_F(PlotSetupTest, LimitsInAnExponentFormatAreShownWithoutTheirTrailingZeros) {
    VariableAt(MainModule, ParametricColumnVars[H])->Format = TNumberFormat{FormatExponential, 9};
    VariableAt(MainModule, ParametricColumnVars[Q])->Format = TNumberFormat{FormatExponential, 9};
    TPlotSetupDialogModel s(1, false, false);
    s.Open();
    s.SelectY(Ys({H}));
    EXPECT_EQ(s.Axis[1].Min, "-5E+00");
    EXPECT_EQ(s.Axis[1].Max, "5E+00");
    EXPECT_EQ(s.Axis[1].Interval, "2E+00");
    s.SelectY(Ys({Q}));
    EXPECT_EQ(s.Axis[1].Max, "1.75E-02") << "every digit that counts stays";
}

TEST_F(PlotSetupTest, ABarPlotsYAxisStandsOnZeroAndOffersErrorBars) {
    TPlotSetupDialogModel s(1, true, false);
    s.Open();
    s.ClickX(T);
    s.SelectY(Ys({P}));  // 250 to 1130
    // P starts at 250, so the same column on a line plot begins at 200, as the second dialog
    // shows; only the bar plot goes down to 0.
    EXPECT_EQ(s.Proposal(1).Min, 0);
    EXPECT_EQ(s.Proposal(1).Max, 1200);
    TPlotSetupDialogModel lines(1, false, false);
    lines.Open();
    lines.ClickX(T);
    lines.SelectY(Ys({P}));
    EXPECT_EQ(lines.Proposal(1).Min, 200) << "lines keep the data's own range";
    // The calculated variable of an uncertainty run gets its error bars on bars too.
    table_->RunUncertainties.assign(10, 2);
    table_->UncertaintyColumn = table_->Columns[P].Number;
    // The uncertainty run was added after the column had been chosen, so choosing it again makes
    // the dialog look at the table anew.
    s.SelectY(Ys({P}));
    EXPECT_TRUE(s.ErrorBarsEnabled);
    EXPECT_TRUE(s.ErrorBarsChecked);
    ASSERT_TRUE(s.Ok().Closed);
    EXPECT_EQ(PlotWindow(1)->Curves[0].ErrorBars, (std::array<uint8_t, 2>{1, 1}));
}

// Rows 2 and 3 hold only 10 and 20, so a scale made from the chosen rows would be far shorter than
// -20 to 160. The blank in row 4 must not count as a number either, or it would pull a limit to
// itself.
TEST_F(PlotSetupTest, TheScaleUsesRowsOutsideTheChosenOnesAndSkipsBlanks) {
    Cell(T, 4) = BlankValue;
    TPlotSetupDialogModel s(1, false, false);
    s.Open();
    s.FromRow = "2";
    s.ToRow = "3";
    s.ClickX(T);
    EXPECT_EQ(s.Proposal(0).Min, -20);
    EXPECT_EQ(s.Proposal(0).Max, 160);
    EXPECT_EQ(s.Proposal(0).Intervals, 9);
}

TEST_F(PlotSetupTest, AColumnWithoutValuesSaysNoDataAndOneValueGivesEqualLimits) {
    for (std::size_t r = 1; r <= 10; ++r) Cell(Q, r) = BlankValue;
    TPlotSetupDialogModel s(1, false, false);
    s.Open();
    s.ClickX(Q);
    EXPECT_EQ(s.Axis[0].Min, "No data");
    EXPECT_EQ(s.Axis[0].Max, "");
    EXPECT_EQ(s.Axis[0].Interval, "");
    // With 7 in each run there is no span to divide. The proposal is 7 for both limits with five
    // intervals, and the dialog does not widen it by itself.
    s.ClickX(C);
    EXPECT_EQ(s.Proposal(0).Min, 7);
    EXPECT_EQ(s.Proposal(0).Max, 7);
    EXPECT_EQ(s.Proposal(0).Intervals, 5);
    EXPECT_EQ(s.Proposal(0).Digits, 4);
    // OK then refuses the maximum until it is changed.
    s.SelectY(Ys({P}));
    // The maximum is refused because it is not above the minimum, and no line has been made by
    // then.
    EXPECT_EQ(s.Ok().Refused, PlotSetupEdit::MaxX);
    EXPECT_FALSE(PlotWindow(1)->HasPlot());
}

TEST_F(PlotSetupTest, ANewPlotOpensOnTheParametricTableWithAutomaticFormatsAndTheFirstColumnAsX) {
    TPlotSetupDialogModel s(3, false, false);
    s.Open();
    EXPECT_EQ(s.Caption, "Setup for Plot Window 3");
    EXPECT_EQ(s.TableKind, PlotTableParametric);
    EXPECT_TRUE(s.TableEnabled[1]);
    EXPECT_FALSE(s.TableEnabled[2]);
    EXPECT_EQ(s.XItems, (std::vector<std::string>{"T", "P", "Q", "h", "c"}));
    EXPECT_EQ(s.XItem, 0);
    EXPECT_EQ(s.FromRow, "1");
    EXPECT_EQ(s.ToRow, "10");
    // OK stays disabled because no Y column has been chosen yet, although an X column is already
    // proposed.
    EXPECT_FALSE(s.OkEnabled);
    EXPECT_EQ(s.LineItem, 1);
    EXPECT_EQ(s.SymbolItem, 1);
    EXPECT_EQ(s.ColorItem, 0);
    EXPECT_EQ(s.Axis[0].FormatLetter, 'A');
    EXPECT_FALSE(s.UseLeftScaleShown);
    EXPECT_FALSE(s.SideShown);
}

TEST_F(PlotSetupTest, ThreeYColumnsWithAutoGetSymbolsOneToThreeColoursZeroToTwoAndRecordTheirLines) {
    test::MacroLineRecorder recorder;
    recorder.Start();
    TPlotSetupDialogModel s(1, false, false);
    s.Open();
    // Chosen before several columns are, so the test can see that "Auto" takes precedence over an
    // earlier choice.
    s.ChooseSymbol(4);
    s.SelectY(Ys({P, Q, H}));
    // The list grows by one entry, "Auto", when several columns are chosen, and that entry becomes
    // the selected one.
    EXPECT_EQ(s.SymbolItems, PlotSetupSymbolItems + 1);
    EXPECT_EQ(s.SymbolItem, PlotSetupAutoSymbol);
    EXPECT_EQ(s.ColorItem, PlotSetupAutoColor);
    ASSERT_TRUE(s.Ok().Closed);
    const auto& curves = PlotWindow(1)->Curves;
    ASSERT_EQ(curves.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Symbols count from 1 and colours from 0, so the third line has symbol 3 and colour 2.
        EXPECT_EQ(curves[i].Symbol, static_cast<int16_t>(i + 1));
        EXPECT_EQ(curves[i].Color, static_cast<int16_t>(i));
    }
    ASSERT_EQ(recorder.lines.size(), 3u);
    // The first column is recorded as a new plot and the others as overlays on window 1, so
    // playing the lines back in order builds the same plot. "Auto" itself is not recorded, only
    // the symbol and colour each line received.
    EXPECT_EQ(recorder.lines[0], "NewPlot  Table=PAR  X=T  Y=P  Rows=1..10  Line=1  Symbol=1  Color=0");
    EXPECT_EQ(recorder.lines[1], "OverlayPlot 1 Table=PAR  X=T  Y=Q  Rows=1..10  Line=1  Symbol=2  Color=Blue");
    // One column chosen again: "Auto" goes and the symbol chosen before comes back.
    TPlotSetupDialogModel again(2, false, false);
    again.Open();
    again.ChooseSymbol(4);
    again.SelectY(Ys({P, Q}));
    again.SelectY(Ys({Q}));
    EXPECT_EQ(again.SymbolItems, PlotSetupSymbolItems);
    EXPECT_EQ(again.SymbolItem, 4);
    EXPECT_EQ(again.ColorItems, PlotSetupColorItems);
    EXPECT_EQ(again.ColorItem, 0);
}

// firstRow and lastRow matter only where refused is None. The refused cases put 0 there, and the
// test returns before it uses them.
struct RowsCase {
    const char* name;
    const char* from;
    const char* to;
    PlotSetupEdit refused;
    int32_t firstRow, lastRow;
};

class PlotSetupRowsTest : public PlotSetupTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(PlotSetupRowsTest, OkTakesTheRowsOrSendsTheUserBackToTheEdit) {
    const RowsCase& k = GetParam();
    TPlotSetupDialogModel s(1, false, false);
    s.Open();
    s.SelectY(Ys({P}));
    s.FromRow = k.from;
    s.ToRow = k.to;
    const TPlotSetupOk r = s.Ok();
    EXPECT_EQ(r.Refused, k.refused);
    EXPECT_EQ(r.Closed, k.refused == PlotSetupEdit::None);
    const TPlotWindow& w = *PlotWindow(1);
    if (k.refused != PlotSetupEdit::None) {
        EXPECT_FALSE(w.HasPlot());
        // A refusal must also be heard: the fake platform has noted at least one beep.
        EXPECT_FALSE(platform_.beeps.empty());
        return;
    }
    ASSERT_EQ(w.Curves.size(), 1u);
    EXPECT_EQ(w.Curves[0].FirstRow, k.firstRow);
    EXPECT_EQ(w.Curves[0].LastRow, k.lastRow);
    // Both end rows belong to the line, so rows 3 to 7 make 5 points.
    EXPECT_EQ(w.Curves[0].PointCount, k.lastRow - k.firstRow + 1);
    // The first point is the value of the first chosen row: for row 3, TValues[2], which is 20.
    EXPECT_EQ(w.Curves[0].XData.front(), TValues[k.firstRow - 1]);
}

// A last row beyond the table is cut to row 10, but a first row beyond it is refused, since no
// rows would remain. The edit named in the result is the one the user has to correct.
INSTANTIATE_TEST_SUITE_P(Cases, PlotSetupRowsTest, ::testing::Values(
    RowsCase{"ThreeToSeven", "3", "7", PlotSetupEdit::None, 3, 7},
    RowsCase{"LastBeyondTheTableIsCut", "2", "99", PlotSetupEdit::None, 2, 10},
    RowsCase{"FirstZero", "0", "5", PlotSetupEdit::FromRow, 0, 0},
    RowsCase{"FirstBeyondTheTable", "11", "12", PlotSetupEdit::FromRow, 0, 0},
    RowsCase{"FirstNoNumber", "x", "5", PlotSetupEdit::FromRow, 0, 0},
    RowsCase{"LastBeforeFirst", "6", "5", PlotSetupEdit::ToRow, 0, 0},
    RowsCase{"LastEmpty", "1", "", PlotSetupEdit::ToRow, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct LimitCase {
    const char* name;
    const char* minX;
    const char* maxX;
    bool logX;
    PlotSetupEdit refused;
};

class PlotSetupLimitsTest : public PlotSetupTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(PlotSetupLimitsTest, LimitsThatCannotMakeAnAxisAreRefused) {
    const LimitCase& k = GetParam();
    TPlotSetupDialogModel s(1, false, false);
    s.Open();
    s.ClickX(P);
    s.SelectY(Ys({Q}));
    // The limits are typed after the columns and the log box are set, because choosing a column
    // writes its own proposal into the edits and would replace them.
    s.SetLog(0, k.logX);
    s.Axis[0].Min = k.minX;
    s.Axis[0].Max = k.maxX;
    EXPECT_EQ(s.Ok().Refused, k.refused);
    EXPECT_EQ(PlotWindow(1)->HasPlot(), k.refused == PlotSetupEdit::None);
}

// A minimum of 0 is accepted or refused by the kind of axis: a log axis cannot start there, but it
// can start at 1 with the same maximum.
INSTANTIATE_TEST_SUITE_P(Cases, PlotSetupLimitsTest, ::testing::Values(
    LimitCase{"Typed", "100", "2000", false, PlotSetupEdit::None},
    LimitCase{"MaximumEqualToMinimum", "100", "100", false, PlotSetupEdit::MaxX},
    LimitCase{"MaximumBelowMinimum", "100", "50", false, PlotSetupEdit::MaxX},
    LimitCase{"MinimumNoNumber", "a", "50", false, PlotSetupEdit::MinX},
    LimitCase{"LogFromZero", "0", "2000", true, PlotSetupEdit::MinX},
    LimitCase{"LogFromOne", "1", "2000", true, PlotSetupEdit::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlotSetupTest, ABlankOrAZeroOnALogAxisInTheRowsIsReportedAndNoLineIsMade) {
    struct Case {
        int column;
        std::size_t row;
        Extended value;
        bool logY;
        const char* message;
    };
    // Row 0 in the second case means that no cell is changed. The column h already starts with -5
    // in row 1, which is enough for the log message.
    for (const Case& k : {Case{Q, 5, BlankValue, false, "Missing data in row 5"},
                          Case{H, 0, 0, true, "Log of zero or negative number in row 1"}}) {
        SCOPED_TRACE(k.message);
        // Boxes and lines of the previous case are cleared, so the single box and the empty window
        // checked below belong to this one.
        platform_.shownBoxes.clear();
        PlotWindow(1)->DisposeAll();
        const Extended kept = k.row ? Cell(k.column, k.row) : 0;
        if (k.row) Cell(k.column, k.row) = k.value;
        TPlotSetupDialogModel s(1, false, false);
        s.Open();
        // P comes before the bad column, so a dialog that made lines while still checking would
        // leave one behind.
        s.SelectY(Ys({P, k.column}));
        if (k.logY) {
            s.SetLog(1, true);
            // The scale of h reaches below zero, so a minimum fit for a log axis is typed.
            // Otherwise OK would stop at the limits and never look at the rows.
            s.Axis[1].Min = "1";
        }
        const TPlotSetupOk r = s.Ok();
        EXPECT_FALSE(r.Closed);
        ASSERT_EQ(platform_.shownBoxes.size(), 1u);
        EXPECT_EQ(platform_.shownBoxes[0].text, k.message);
        // P was fine, but no line at all is made: OK again will not double it.
        EXPECT_FALSE(PlotWindow(1)->HasPlot());
        // Puts the value back, as the next case uses the same table.
        if (k.row) Cell(k.column, k.row) = kept;
    }
}

// X is T on -20 to 160, a span of 180: an interval of 20 gives 9 and one of 60 gives 3. Zero, a
// negative number and plain text give the default of 5. So does 500, which is longer than the
// span, and 0.0001, which would make 1.8 million intervals.
TEST_F(PlotSetupTest, TheIntervalTextGivesTheCountUnlessItDoesNotFit) {
    for (const auto& [text, count] : std::vector<std::pair<const char*, int>>{
             {"20", 9}, {"60", 3}, {"0", 5}, {"-20", 5}, {"abc", 5}, {"500", 5}, {"0.0001", 5}}) {
        SCOPED_TRACE(text);
        PlotWindow(1)->DisposeAll();
        TPlotSetupDialogModel s(1, false, false);
        s.Open();
        s.SelectY(Ys({P}));
        s.Axis[0].Interval = text;
        ASSERT_TRUE(s.Ok().Closed);
        EXPECT_EQ(PlotWindow(1)->Curves[0].Intervals[0], count);
    }
}

// T rises in each run, so the box starts enabled. Each ClickX checks the new X column again, so
// the box must also come back, as it does for Q after two refused columns. A bar plot does not
// offer it at all.
TEST_F(PlotSetupTest, SplineFitOnlyForAnXThatRisesOrFallsStrictlyOverAllRuns) {
    Cell(C, 1) = 6;  // 6, 7, 7 ...: two equal neighbours
    Cell(H, 1) = 10;  // 10, -4, -3: against the direction
    TPlotSetupDialogModel s(1, false, false);
    s.Open();
    EXPECT_TRUE(s.SplineEnabled);
    for (const auto& [item, allowed] : std::vector<std::pair<int, bool>>{{P, true}, {C, false}, {H, false}, {Q, true}}) {
        s.ClickX(item);
        EXPECT_EQ(s.SplineEnabled, allowed) << item;
    }
    TPlotSetupDialogModel bars(2, true, false);
    bars.Open();
    EXPECT_FALSE(bars.SplineEnabled);
}

TEST_F(PlotSetupTest, ErrorBarsAreOfferedForTheCalculatedVariableOfAnUncertaintyRunOnly) {
    table_->RunUncertainties.assign(10, 2);
    table_->UncertaintyColumn = table_->Columns[P].Number;
    TPlotSetupDialogModel s(1, false, false);
    s.Open();
    // P stands between two columns without uncertainties, so the box has to switch on and also off
    // again with its check mark.
    for (const auto& [y, offered] : std::vector<std::pair<int, bool>>{{Q, false}, {P, true}, {H, false}}) {
        s.SelectY(Ys({y}));
        EXPECT_EQ(s.ErrorBarsEnabled, offered) << y;
        EXPECT_EQ(s.ErrorBarsChecked, offered) << y;
    }
    s.SelectY(Ys({P}));
    ASSERT_TRUE(s.Ok().Closed);
    const TPlotCurve& c = PlotWindow(1)->Curves[0];
    EXPECT_EQ(c.ErrorBars, (std::array<uint8_t, 2>{1, 1}));
    // The uncertainties go with the Y values, at index 1, one for each of the ten rows plotted.
    EXPECT_EQ(c.ErrorData[1], std::vector<Extended>(10, 2));
}

TEST_F(PlotSetupTest, AnOverlayChoosesItsXColumnAndKeepsThePlotsXAxis) {
    NewPlot({P});
    // A copy and not a reference, because the overlay adds to the same vector and may move its
    // elements.
    const TPlotCurve first = PlotWindow(1)->Curves[0];
    TPlotSetupDialogModel s(1, false, true);
    s.Open();
    EXPECT_EQ(s.XItem, T) << "the last line's X column first";
    s.ClickX(Q);
    EXPECT_EQ(s.XItem, Q);
    s.SelectY(Ys({H}));
    ASSERT_TRUE(s.Ok().Closed);
    const TPlotCurve& added = PlotWindow(1)->Curves.back();
    // The data come from Q but the limits from the first line. Q lies near 0.015 on an axis from
    // -20 to 160, which shows that the column's own proposal was not used.
    EXPECT_EQ(added.XData.front(), QValues[0]) << "drawn against the column chosen";
    EXPECT_EQ(added.AxisMin[0], first.AxisMin[0]) << "on the plot's X axis";
    EXPECT_EQ(added.AxisMax[0], first.AxisMax[0]);
}

TEST_F(PlotSetupTest, AnOverlayOnAPropertyChartTakesOnlyTheChartsXVariable) {
    // A chart of T (X) against P, as the property plot makes it: property lines and
    // the X title below the plot.
    TPlotWindow& w = *PlotWindow(1);
    TPlotCurve line;
    // Marks the line as a property line, unlike the lines this dialog makes from a table.
    line.Kind = 1;
    line.PointCount = 2;
    line.XData = {0, 200};
    line.YData = {100, 1500};
    line.AxisMin = {0, 0};
    line.AxisMax = {200, 1500};
    w.Curves = {line};
    // The title stands 25 pixels below the bottom edge of the plot area, which makes it the X
    // title. It reads "T [C]" with units, while the column is called just T, so the two match by
    // name and not by whole text.
    w.NewText("T [C]", 0, 0, 0, 12, 1, 0, 0).Extent = {200, static_cast<int16_t>(w.Settings.PlotArea[3] + 25), 999, 999};
    w.NewText("P [kPa]", 1, 0, 0, 12, 1, 0, 0).Extent = {20, 100, 999, 999};
    TPlotSetupDialogModel s(1, false, true);
    s.Open();
    EXPECT_EQ(s.XItem, T) << "the column of the chart's X variable is proposed";
    s.ClickX(H);
    s.SelectY(Ys({P}));
    // Counted before OK, so that the check below sees only the box this refusal adds.
    const std::size_t boxes = platform_.shownBoxes.size();
    const TPlotSetupOk refused = s.Ok();
    EXPECT_FALSE(refused.Closed);
    EXPECT_EQ(refused.Message, ErrOverlayNotChartX);
    ASSERT_EQ(platform_.shownBoxes.size(), boxes + 1);
    EXPECT_NE(platform_.shownBoxes.back().text.find("The X axis of this chart is T"), std::string::npos);
    EXPECT_EQ(w.Curves.size(), 1u) << "nothing drawn against h";
    s.ClickX(T);
    // The same dialog stays usable after a refusal: with the X column corrected, OK adds the
    // overlay as the second line.
    ASSERT_TRUE(s.Ok().Closed);
    EXPECT_EQ(w.Curves.size(), 2u);
}

TEST_F(PlotSetupTest, AnOverlayWithTheFirstLinesScaleGoesLeftAndAnotherRangeStartsTheRightAxis) {
    test::MacroLineRecorder recorder;
    recorder.Start();
    NewPlot({P});
    const std::size_t texts = PlotWindow(1)->Texts.size();
    TPlotSetupDialogModel left(1, false, true);
    left.Open();
    EXPECT_EQ(left.Caption, "Overlay on Plot Window 1");
    EXPECT_EQ(left.XItem, T);
    // The X axis belongs to the plot already there, so an overlay cannot edit it.
    EXPECT_FALSE(left.Axis[0].Enabled);
    EXPECT_TRUE(left.UseLeftScaleShown);
    // The proposals follow the lines already present: with one line using symbol 1 and colour 0,
    // the next gets 2 and 1.
    EXPECT_EQ(left.SymbolItem, 2);
    EXPECT_EQ(left.ColorItem, 1);
    left.SelectY(Ys({H}));
    // Puts h on the scale of P, so the new line stays on side 1 and needs no Y label of its own;
    // the text count is unchanged.
    left.UseLeftScale(true);
    ASSERT_TRUE(left.Ok().Closed);
    // The window object stays the same while lines are added, so this reference serves the rest of
    // the test.
    const TPlotWindow& w = *PlotWindow(1);
    ASSERT_EQ(w.Curves.size(), 2u);
    EXPECT_EQ(w.Curves[1].AxisSide, 1);
    EXPECT_EQ(w.Texts.size(), texts);

    TPlotSetupDialogModel right(1, false, true);
    right.Open();
    // The left scale is not asked for here, and the range of Q, up to 0.0175, has nothing in
    // common with that of P. The line therefore opens the right axis with its own proposal.
    right.SelectY(Ys({Q}));
    ASSERT_TRUE(right.Ok().Closed);
    ASSERT_EQ(w.Curves.size(), 3u);
    EXPECT_EQ(w.Curves[2].AxisSide, 2);
    EXPECT_NEAR(static_cast<double>(w.Curves[2].AxisMax[1]), 0.0175, 1E-12);
    // A Y label right of the plot.
    ASSERT_EQ(w.Texts.size(), texts + 1);
    EXPECT_EQ(w.Texts.back().Orientation, 1);
    // The left edge of the label lies beyond the right edge of the plot area.
    EXPECT_GT(w.Texts.back().Extent[0], w.Settings.PlotArea[2]);
    EXPECT_EQ(recorder.lines.back(), "OverlayPlot 1 Table=PAR  X=T  Y=Q  Rows=1..10  Line=1  Symbol=3  Color=Red  RIGHT");

    // The next overlay offers both sides; the right one shows that side's scale.
    TPlotSetupDialogModel third(1, false, true);
    third.Open();
    EXPECT_TRUE(third.SideShown);
    EXPECT_FALSE(third.UseLeftScaleShown);
    // The side of the last line is proposed, and its scale is shown but locked, because a line is
    // already drawn to it.
    EXPECT_TRUE(third.RightSide);
    EXPECT_FALSE(third.Axis[1].Enabled);
    const std::string rightMax = third.Axis[1].Max;
    third.ChooseSide(false);
    // Compared as a number, so the test does not depend on how the edit writes 1200.
    EXPECT_EQ(std::stold(third.Axis[1].Max), 1200);
    EXPECT_NE(third.Axis[1].Max, rightMax);
    third.SelectY(Ys({H}));
    // The column was chosen while the left side was selected. The side selected when OK is pressed
    // decides, so the line takes over the limits of the right axis.
    third.ChooseSide(true);
    ASSERT_TRUE(third.Ok().Closed);
    EXPECT_EQ(w.Curves[3].AxisSide, 2);
    EXPECT_EQ(w.Curves[3].AxisMax[1], w.Curves[2].AxisMax[1]);
    EXPECT_EQ(w.Curves[3].AxisMin[1], w.Curves[2].AxisMin[1]);
}

TEST_F(PlotSetupTest, ABarPlotHasNoLineAndBarStylesFromSixteenAndNeverOffersAuto) {
    TPlotSetupDialogModel s(1, true, false);
    s.Open();
    s.SelectY(Ys({P, Q}));
    EXPECT_EQ(s.SymbolItems, PlotSetupSymbolItems);
    EXPECT_EQ(s.ColorItems, PlotSetupColorItems);
    // The bar style is stored in the symbol field from 16 upwards, so item 2 becomes symbol 18.
    s.BarItem = 2;
    // Checked directly, past the disabled box, to show that OK drops the spline for a bar plot
    // whatever the field says.
    s.SplineChecked = true;
    ASSERT_TRUE(s.Ok().Closed);
    for (const TPlotCurve& c : PlotWindow(1)->Curves) {
        EXPECT_EQ(c.LineStyle, 0);
        EXPECT_EQ(c.Symbol, 18);
        EXPECT_EQ(c.Spline, 0);
        EXPECT_EQ(c.ErrorBars, (std::array<uint8_t, 2>{0, 0}));
    }
}

TEST_F(PlotSetupTest, SeveralYColumnsOfANewPlotAskOneYLabelCentredOnThePlot) {
    TPlotSetupDialogModel s(1, false, false);
    s.Open();
    s.SelectY(Ys({P, H}));
    // Asked before the lines are made, so that a cancelled label makes none.
    ASSERT_TRUE(s.AsksYLabel());
    EXPECT_FALSE(PlotWindow(1)->HasPlot());
    ASSERT_TRUE(s.Ok().Closed);
    // The proposal joins the column names in table order with a comma and two blanks.
    EXPECT_EQ(s.ProposedYLabel(), "P,  h");
    s.SetYLabel("Pressure and height");
    const TPlotWindow& w = *PlotWindow(1);
    // Y's label is the second text of a new plot.
    EXPECT_EQ(w.Texts[1].Text, "Pressure and height");
    const int32_t middle = (w.Settings.PlotArea[1] + w.Settings.PlotArea[3]) / 2;
    // Pixels count downwards and Extent[1] is the top of the label, so a label centred on the plot
    // must begin above the middle.
    EXPECT_LT(w.Texts[1].Extent[1], middle);
    TPlotSetupDialogModel one(2, false, false);
    one.Open();
    one.SelectY(Ys({P}));
    ASSERT_TRUE(one.Ok().Closed);
    // With a single Y column there is nothing to combine, so no label is asked for.
    EXPECT_FALSE(one.AsksYLabel());
}

TEST_F(PlotSetupTest, CtrlHeldKeepsTheTypedLimits) {
    TPlotSetupDialogModel s(1, false, false);
    s.Open();
    s.Axis[0].Min = "5";
    s.Axis[0].Max = "95";
    // Must be set before the columns are clicked, because each click looks at the key to decide
    // whether to write its proposal into the edits.
    platform_.ctrlDown = true;
    s.ClickX(P);
    s.SelectY(Ys({Q}));
    s.Axis[1].Min = "0";
    s.Axis[1].Max = "1";
    // Adding h would normally change the Y scale, since its values run from -5 to 5. The typed 0
    // and 1 stay while Ctrl is down.
    s.SelectY(Ys({Q, H}));
    EXPECT_EQ(s.Axis[0].Min, "5");
    EXPECT_EQ(s.Axis[1].Max, "1");
    platform_.ctrlDown = false;
    // With the key released, the next click writes the proposal again and replaces the typed 95
    // with 160.
    s.ClickX(T);
    EXPECT_EQ(s.Proposal(0).Max, 160);
    EXPECT_EQ(std::stold(s.Axis[0].Max), 160);
}

TEST_F(PlotSetupTest, ANewPlotShowsItsWindowWithTheToolBarRightOfThePlot) {
    NewPlot({P});
    const TPlotWindow& w = *PlotWindow(1);
    EXPECT_TRUE(w.Shown());
    EXPECT_EQ(w.Settings.ToolBarVisible, 1);
    EXPECT_EQ(w.Settings.ToolBarLeft, w.Settings.PlotArea[2] + 50);
    EXPECT_EQ(w.Settings.ToolBarTop, w.Settings.PlotArea[1]);
    // Making a plot changes the document, so the saved flag must be cleared.
    EXPECT_EQ(DocumentSaved, 0);
}

}  // namespace
}  // namespace qel
