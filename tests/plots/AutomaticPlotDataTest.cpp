// Plot lines that follow their table: points read again with blank rows skipped,
// axes rescaled by the scale rule and shared with the other lines, and the cases
// that must change nothing.
#include <gtest/gtest.h>
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/settings/Settings.h"
#include "plots/model/AutomaticPlotData.h"
#include "plots/model/FittedCurve.h"
#include "plots/model/StalePlotLines.h"
#include "plots/view/PlotWindowPaint.h"
#include "support/QelTest.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"

namespace qel {
namespace {

class AutomaticPlotDataTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ASSERT_NE(CreateMainModule(), nullptr);
        CreatePlotWindows(TPreferences{});
        MakeTable();
    }
    void MakeTable() {
        TableRows[LookupTableKind] = 6;
        TableCols[LookupTableKind] = 3;
        table_ = KeepTableForm(TTableForm::Create(LookupTableKind));
        ASSERT_NE(table_, nullptr);
        // X 0, 30, ..., 150; Y 10, 20, ..., 60; a third column 1 .. 6.
        for (int32_t r = 1; r <= 6; ++r) {
            Cell(1, r) = 30 * (r - 1);
            Cell(2, r) = 10 * r;
            Cell(3, r) = r;
        }
    }
    void TearDown() override {
        Printing = 0;
        FreeTableForms();
        DestroyModelStore();
        QelTest::TearDown();
    }
    Extended& Cell(int32_t column, int32_t row) {
        return table_->Columns[static_cast<std::size_t>(column - 1)].Values[static_cast<std::size_t>(row)];
    }
    // A Lookup line over rows 1 to 6 whose stored points are all 0.
    static TPlotCurve Line(int16_t ySource, bool autoUpdate, int16_t side = 1) {
        TPlotCurve c;
        c.TableKind = PlotTableLookup;
        c.Source = {1, ySource};
        c.FirstRow = 1;
        c.LastRow = 6;
        c.PointCount = 6;
        c.XData.assign(6, 0);
        c.YData.assign(6, 0);
        c.AutoUpdate = autoUpdate ? 1 : 0;
        c.AxisSide = side;
        c.AxisMin = {-1, -1};
        c.AxisMax = {1, 1};
        c.Intervals = {4, 4};
        return c;
    }
    TPlotWindow& Window() { return *PlotWindow(1); }
    TTableForm* table_ = nullptr;
};

TEST_F(AutomaticPlotDataTest, AWindowWithoutAutomaticPartsIsNotTouched) {
    Window().Curves = {Line(2, false)};
    EXPECT_FALSE(CheckHotWire(Window()));
    EXPECT_EQ(Window().Curves[0].YData, std::vector<Extended>(6, 0));
}

TEST_F(AutomaticPlotDataTest, BlankRowsAreSkippedAndPointsBeyondTheRowsKeepTheirValues) {
    Cell(2, 3) = BlankValue;
    TPlotCurve c = Line(2, true);
    c.YData[5] = 99;
    Window().Curves = {c};
    EXPECT_TRUE(CheckHotWire(Window()));
    const TPlotCurve& got = Window().Curves[0];
    EXPECT_EQ(got.XData, (std::vector<Extended>{0, 30, 90, 120, 150, 0}));
    EXPECT_EQ(got.YData, (std::vector<Extended>{10, 20, 40, 50, 60, 99}));
    EXPECT_EQ(got.PointCount, 6);
}

TEST_F(AutomaticPlotDataTest, AutomaticAxesAreRescaledAndSharedWithTheOtherLines) {
    Window().Settings.AutoScale = {0, 1, 1, 0};
    TPlotCurve second = Line(3, true);
    second.AxisMin[1] = 7;
    Window().Curves = {Line(2, true), second, Line(3, true, 2)};
    DocumentSaved = 1;
    ASSERT_TRUE(CheckHotWire(Window()));
    const auto& curves = Window().Curves;
    // X 0 .. 150 gives 0 .. 160 in 8 intervals, and room before the first point at 0
    // (-20 .. 160 in 9), copied to the later lines.
    EXPECT_EQ(curves[0].AxisMin[0], -20);
    EXPECT_EQ(curves[0].AxisMax[0], 160);
    EXPECT_EQ(curves[0].Intervals[0], 9);
    EXPECT_EQ(curves[0].LabelFormat[0], FormatAutomatic);
    EXPECT_EQ(curves[1].AxisMin[0], -20);
    EXPECT_EQ(curves[1].AxisMax[0], 160);
    EXPECT_EQ(curves[2].AxisMax[0], 160);
    // Left Y: both left lines give 1 .. 60; the right line keeps its own scale.
    EXPECT_EQ(curves[0].AxisMin[1], curves[1].AxisMin[1]);
    EXPECT_EQ(curves[0].AxisMax[1], curves[1].AxisMax[1]);
    EXPECT_EQ(curves[0].Intervals[1], curves[1].Intervals[1]);
    EXPECT_LE(curves[0].AxisMin[1], 1);
    EXPECT_GE(curves[0].AxisMax[1], 60);
    EXPECT_EQ(curves[2].AxisMin[1], -1);
    EXPECT_EQ(curves[2].AxisMax[1], 1);
    EXPECT_EQ(DocumentSaved, 0);
}

TEST_F(AutomaticPlotDataTest, ALogAxisWhoseTableTurnedNegativeKeepsItsScale) {
    for (int32_t r = 1; r <= 6; ++r) Cell(2, r) = -r;
    Window().Settings.AutoScale = {0, 0, 1, 0};
    TPlotCurve c = Line(2, true);
    c.LogAxis = {0, 1};
    c.AxisMin[1] = 1;
    c.AxisMax[1] = 1000;
    Window().Curves = {c};
    CheckHotWire(Window());
    EXPECT_EQ(Window().Curves[0].AxisMin[1], 1);
    EXPECT_EQ(Window().Curves[0].AxisMax[1], 1000);
    EXPECT_EQ(Window().Curves[0].YData[0], -1);
}

TEST_F(AutomaticPlotDataTest, ALogAxisGetsDecadesAndFormatZero) {
    for (int32_t r = 1; r <= 6; ++r) Cell(2, r) = 2 + r - 1;  // 2 .. 7
    Window().Settings.AutoScale = {0, 0, 1, 0};
    TPlotCurve c = Line(2, true);
    c.LogAxis = {0, 1};
    c.LabelDigits = {3, 3};
    Window().Curves = {c};
    ASSERT_TRUE(CheckHotWire(Window()));
    const TPlotCurve& got = Window().Curves[0];
    EXPECT_NEAR(static_cast<double>(got.AxisMin[1]), 1, 1E-12);
    EXPECT_NEAR(static_cast<double>(got.AxisMax[1]), 10, 1E-12);
    EXPECT_EQ(got.Intervals[1], 5);
    EXPECT_EQ(got.LabelFormat[1], 0);
    EXPECT_EQ(got.LabelDigits[1], 0);
}

TEST_F(AutomaticPlotDataTest, AColumnThatHasGoneEndsTheUpdateWithoutRescaling) {
    Window().Settings.AutoScale = {0, 1, 0, 0};
    Window().Curves = {Line(2, true), Line(9, true)};
    EXPECT_FALSE(CheckHotWire(Window()));
    // The first line took its points; no axis was rescaled.
    EXPECT_EQ(Window().Curves[0].YData[5], 60);
    EXPECT_EQ(Window().Curves[0].AxisMax[0], 1);
}

TEST_F(AutomaticPlotDataTest, NothingChangesWhilePrinting) {
    Window().Curves = {Line(2, true)};
    Printing = 1;
    EXPECT_FALSE(CheckHotWire(Window()));
    EXPECT_EQ(Window().Curves[0].YData[0], 0);
}

TEST_F(AutomaticPlotDataTest, ALineWhoseLastRowIsBeyondTheTableIsLeftAlone) {
    TPlotCurve c = Line(2, true);
    c.LastRow = 9;
    Window().Curves = {c};
    EXPECT_FALSE(CheckHotWire(Window()));
    EXPECT_EQ(Window().Curves[0].YData[0], 0);
}

// A line is stale exactly when its points are not the values of the rows and columns
// it names (the truth computed here from the cells), and a line that follows its table
// is not stale once the window was brought up to date.
TEST_F(AutomaticPlotDataTest, ALineIsStaleWhenItsPointsAreNotItsTablesValues) {
    struct Case {
        const char* what;
        bool stale;
        bool staleAfterUpdate;  // when the line follows its table
    };
    const Case cases[] = {
        {"the table's values", false, false},    {"a cell changed", true, false},
        {"a row blanked", true, true},           {"rows beyond the table", true, true},
        {"a column gone", true, true},           {"one point drawn other", true, false},
        {"the table gone", true, true},
    };
    const auto change = [this](std::size_t k, TPlotCurve& c) {
        switch (k) {
        case 1: Cell(2, 4) = 41; break;
        case 2: Cell(1, 2) = BlankValue; break;
        case 3: c.LastRow = 7; break;
        case 4: c.Source[1] = 9; break;
        case 5: c.XData[2] = 61; break;
        case 6: FreeTableForms(); table_ = nullptr; break;
        default: break;
        }
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& k = cases[i];
        for (const bool follows : {false, true}) {
            SCOPED_TRACE(std::string(k.what) + (follows ? ", following" : ""));
            if (!table_) MakeTable();
            TPlotCurve c = Line(2, follows);
            for (int32_t r = 1; r <= 6; ++r) {
                c.XData[static_cast<std::size_t>(r - 1)] = Cell(1, r);
                c.YData[static_cast<std::size_t>(r - 1)] = Cell(2, r);
            }
            change(i, c);
            Window().Curves = {c};
            EXPECT_EQ(IsStalePlotLine(Window(), 0), k.stale);
            CheckHotWire(Window());
            EXPECT_EQ(IsStalePlotLine(Window(), 0), follows ? k.staleAfterUpdate : k.stale);
            if (table_) {
                for (int32_t r = 1; r <= 6; ++r) Cell(2, r) = 10 * r;
                Cell(1, 2) = 30;
            }
        }
    }
}

// A fitted line is stale with the line it was fitted to; that line keeps the points of
// its fit even when it follows its table (taken anew, they would leave the fit
// describing other points), so both are named. Lines from no table are never stale.
TEST_F(AutomaticPlotDataTest, AFitIsStaleWithItsLineWhichKeepsThePointsOfTheFit) {
    Window().Curves = {Line(2, true)};
    CheckHotWire(Window());
    ASSERT_FALSE(IsStalePlotLine(Window(), 0));
    ASSERT_EQ(AddFittedCurve(Window(), 0, 1, {0, 150}, {10, 60}), 2);
    TPlotCurve property;
    property.Kind = 1;
    property.TableKind = -13;
    property.PointCount = 2;
    property.XData = {1, 2};
    property.YData = {3, 4};
    property.CurveNumber = 3;
    Window().Curves.push_back(property);
    EXPECT_TRUE(StalePlotLineNumbers(Window()).empty());
    EXPECT_TRUE(StalePlotLinesNote(Window()).empty());
    EXPECT_TRUE(HasFittedLine(Window(), 0));
    EXPECT_FALSE(HasFittedLine(Window(), 1));

    Cell(2, 1) = 11;
    const std::vector<Extended> before = Window().Curves[0].YData;
    CheckHotWire(Window());
    EXPECT_EQ(Window().Curves[0].YData, before);
    EXPECT_EQ(StalePlotLineNumbers(Window()), (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(StalePlotLinesNote(Window()), "Not updated: Lines 1 and 2 show other values than the tables hold now.");

    // Without its fit the line follows its table again, and nothing is stale.
    Window().Curves.erase(Window().Curves.begin() + 1);
    CheckHotWire(Window());
    EXPECT_EQ(Window().Curves[0].YData[0], 11);
    EXPECT_TRUE(StalePlotLineNumbers(Window()).empty());
}

// What is drawn (on the window, the page and a copy) carries the note, after the
// window's own texts, exactly while a line is stale.
TEST_F(AutomaticPlotDataTest, TheDrawnPlotCarriesTheNoteWhileALineIsStale) {
    TPlotCurve c = Line(3, false);
    for (int32_t r = 1; r <= 6; ++r) {
        c.XData[static_cast<std::size_t>(r - 1)] = Cell(1, r);
        c.YData[static_cast<std::size_t>(r - 1)] = Cell(3, r);
    }
    Window().Curves = {c};
    Window().NewText("Flow", 0, 0, 0, 10, 0, 0, 0);
    EXPECT_EQ(RenderPlotOf(Window()).Texts.size(), 1u);
    Cell(3, 6) = 7;
    const plots::TRenderPlot plot = RenderPlotOf(Window());
    ASSERT_EQ(plot.Texts.size(), 2u);
    EXPECT_EQ(plot.Texts[0].Text, "Flow");
    EXPECT_EQ(plot.Texts[1].Text, "Not updated: Line 1 shows other values than the tables hold now.");
    EXPECT_EQ(plot.Texts[1].Extent.Left, Window().Settings.PlotArea[0]);
    EXPECT_EQ(plot.Texts[1].Extent.Top, std::max(0, Window().Settings.PlotArea[1] - StaleNoteAboveArea));
}

}  // namespace
}  // namespace qel
