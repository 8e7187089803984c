// Modify Plot apart from its widgets: the list's descriptions, the plot size in inches
// and centimetres, Delete with its legend entries and axis sides, Exchange X and Y
// done once, the symbol step, data changes through the automatic plot data choice
// (error bars kept to the points), Apply twice then OK scaling texts once, and Cancel
// bringing back the whole window.
#include <gtest/gtest.h>
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/settings/ScreenFonts.h"
#include "core/settings/Settings.h"
#include "plots/model/ModifyPlotDialogModel.h"
#include "plots/model/PlotLineDescription.h"
#include "support/MacroLineRecorder.h"
#include "support/QelTest.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"

namespace qel {
namespace {

// X is the index and Y its square, so the two columns differ from the third point on and an
// exchange of X and Y can be seen. The line names the Lookup table as its source but sets no
// columns; tests that rebuild data fill in Source themselves.
TPlotCurve Line(int16_t side = 1, int32_t points = 4) {
    TPlotCurve c;
    c.PointCount = points;
    for (int32_t i = 0; i < points; ++i) {
        c.XData.push_back(i);
        c.YData.push_back(i * i);
    }
    c.AxisMin = {0, 0};
    c.AxisMax = {10, 10};
    c.AxisSide = side;
    c.TableKind = PlotTableLookup;
    c.AxisName = {"X", "Y"};
    return c;
}

class ModifyPlotTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        CreatePlotWindows(TPreferences{});
        Window().Settings.PlotArea = {50, 20, 450, 320};  // 400 x 300
        // With this unit system the dialog gives sizes in inches, which the size entries and the
        // recorded line below rely on.
        UnitSettings.UnitSystem = 1;
    }
    // This also cleans up for ModifyPlotDataTest, which opens a table but has no TearDown of its
    // own.
    void TearDown() override {
        FreeTableForms();
        DestroyModelStore();
        QelTest::TearDown();
    }
    static TPlotWindow& Window() { return *PlotWindow(3); }
};

TEST(PlotLineDescriptionTest, EachKindOfLineIsDescribedByItsNumberAndWhatItPlots) {
    // These are plain tests without the fixture, so the unit settings are put into a known state
    // by hand; the expected C and kPa depend on them.
    UnitSettings = TUnitSettings{};
    struct Case {
        int16_t number, tableKind, side;
        Extended run;
        const char* y;
        const char* x;
        const char* text;
    };
    // A fitted curve keeps its source in the table kind, less 1000 for a polynomial or 2000 for an
    // exponential fit: 1 - 1000 is a fit of a kind 1 line, and -12 - 2000 one of the saturated
    // vapor line. IntegralRun is a run number for table kind 4 but the property value for the
    // negative kinds, such as 100 for T=100. A kind without a description leaves just the number.
    for (const Case& c : {Case{1, 1, 1, NoIntegralRun, "T", "s", "1.  T vs s"},
                          Case{2, 4, 1, 3, "Q", "X", "2.  Q vs X   (Run=3)"},
                          Case{3, 1 - 1000, 2, NoIntegralRun, "Y", "X", "3.  Poly fit of Y vs X (R)"},
                          Case{1, -11, 1, 0, "", "", "1.  Saturated liquid line"},
                          Case{4, -33, 1, 100, "", "", "4.  T=100 [C]"},
                          Case{7, -63, 1, 19000, "", "", "7.  P=19000 [kPa]"},  // an h-s isobar
                          Case{2, -12 - 2000, 2, 0, "", "", "2.  Exp fit of Saturated vapor line"},
                          Case{5, -14, 1, 0.5, "", "", "5.  x=0.50"},
                          Case{6, 7, 1, 0, "", "", "6.  "}}) {
        TPlotCurve curve;
        curve.CurveNumber = c.number;
        curve.TableKind = c.tableKind;
        curve.AxisSide = c.side;
        curve.IntegralRun = c.run;
        curve.AxisName = {c.x, c.y};
        EXPECT_EQ(DescribePlotLine(&curve), c.text);
    }
    // A null line is allowed and gives an empty text.
    EXPECT_EQ(DescribePlotLine(nullptr), "");
}

TEST(PlotSizeTest, SizesAreShownInPlotInchesOrCentimetresAndSmallOnesAreRefused) {
    // The figures fit 84 pixels to a plot inch at 96 dots per inch: 400 / 84 is 4.76, and times
    // 2.54 it is 12.1 cm.
    EXPECT_EQ(PlotSizeText(400, 96, false), "4.76");
    EXPECT_EQ(PlotSizeText(300, 96, false), "3.57");
    EXPECT_EQ(PlotSizeText(400, 96, true), "12.1");
    EXPECT_EQ(PlotSizeText(300, 96, true), "9.1");
    struct Case {
        const char* text;
        bool si;
        std::optional<int32_t> pixels;
    };
    // The limit of 48 pixels applies before rounding: 0.57 in is 47.88 pixels and is refused,
    // though it would round to 48, while 0.58 in is 48.72 and becomes 49. One decimal of a
    // centimetre is coarse, so a 300 pixel height shown as 9.1 reads back as 301. Empty text,
    // words and huge numbers give no size.
    for (const Case& c : {Case{"4.76", false, 400}, Case{"3.57", false, 300}, Case{"12.1", true, 400},
                          Case{"9.1", true, 301}, Case{"0.57", false, std::nullopt}, Case{"0.58", false, 49},
                          Case{"1.45", true, std::nullopt}, Case{"1.46", true, 48}, Case{"four", false, std::nullopt},
                          Case{"", false, std::nullopt}, Case{"1e9", false, std::nullopt}})
        EXPECT_EQ(PlotSizePixels(c.text, 96, c.si), c.pixels) << c.text;
}

TEST_F(ModifyPlotTest, ListingRenumbersTheLinesAndShowsTheLastOne) {
    Window().Curves = {Line(), Line()};
    // A number out of sequence shows that the list counts the lines afresh instead of trusting the
    // stored value.
    Window().Curves[0].CurveNumber = 7;
    TModifyPlotDialogModel dialog(Window());
    EXPECT_EQ(dialog.Lines(), (std::vector<std::string>{"1.  Y vs X", "2.  Y vs X"}));
    // Current counts from 0, so 1 is the second and last line.
    EXPECT_EQ(dialog.Current(), 1);
    EXPECT_EQ(dialog.Window.Width, "4.76");
    EXPECT_EQ(dialog.Window.Height, "3.57");
    EXPECT_EQ(dialog.SizeUnit(), "in");
}

TEST_F(ModifyPlotTest, DeletingALineRemovesItsLegendAndRenumbersTheOthers) {
    Window().Curves = {Line(), Line(), Line(), Line()};
    // A LegendCurve of 0 marks a text that belongs to no line; it must survive the deletion with
    // its 0 unchanged.
    for (int16_t k : {1, 2, 3, 4, 0}) {
        TPlotTextItem t;
        t.LegendCurve = k;
        t.Text = "legend " + std::to_string(k);
        Window().Texts.push_back(t);
    }
    TModifyPlotDialogModel dialog(Window());
    dialog.Select(1);
    dialog.DeleteLine();
    ASSERT_EQ(Window().Curves.size(), 3u);
    std::vector<std::pair<std::string, int16_t>> legends;
    for (const TPlotTextItem& t : Window().Texts) legends.emplace_back(t.Text, t.LegendCurve);
    EXPECT_EQ(legends, (std::vector<std::pair<std::string, int16_t>>{
                           {"legend 1", 1}, {"legend 3", 2}, {"legend 4", 3}, {"legend 0", 0}}));
    EXPECT_EQ(Window().Curves[2].CurveNumber, 3);
}

TEST_F(ModifyPlotTest, DeletingSettlesTheAxisSides) {
    struct Case {
        std::vector<int16_t> sides;
        int32_t deleted;
        std::vector<int16_t> after;
    };
    // When the last left-side line goes, the remaining right-side lines move to the left. In the
    // other two cases both sides are still in use, so the sides stay as they were.
    for (const Case& c : {Case{{1, 2, 2}, 0, {1, 1}}, Case{{1, 2, 1}, 0, {1, 2}}, Case{{1, 1, 2}, 1, {1, 2}}}) {
        Window().Curves.clear();
        for (int16_t s : c.sides) Window().Curves.push_back(Line(s));
        TModifyPlotDialogModel dialog(Window());
        dialog.Select(c.deleted);
        dialog.DeleteLine();
        std::vector<int16_t> sides;
        for (const TPlotCurve& curve : Window().Curves) sides.push_back(curve.AxisSide);
        EXPECT_EQ(sides, c.after);
    }
}

TEST_F(ModifyPlotTest, DeletingEveryLineThenOkEmptiesTheWindowAndCancelBringsItAllBack) {
    Window().Curves = {Line(), Line()};
    // The second line already has the number that the list would give it, so renumbering leaves it
    // unchanged for the comparison with the copy below.
    Window().Curves[1].CurveNumber = 2;
    Window().Texts.resize(2);
    Window().Objects.resize(1);
    Window().Show();
    const std::vector<TPlotCurve> curves = Window().Curves;
    {
        TModifyPlotDialogModel dialog(Window());
        // The dialog opens on the last line and selects another one after a deletion, so two calls
        // without Select empty the list.
        dialog.DeleteLine();
        dialog.DeleteLine();
        dialog.Window.Width = "2";
        // Apply has to succeed even with no line left. Cancel then goes back to the state at
        // opening, not to the one after Apply, so the lines, the texts and the old right edge of
        // 450 return.
        ASSERT_EQ(dialog.Apply(), TModifyPlotRefusal::None);
        dialog.Cancel();
    }
    EXPECT_EQ(Window().Curves, curves);
    EXPECT_EQ(Window().Texts.size(), 2u);
    EXPECT_EQ(Window().Settings.PlotArea[2], 450);
    TModifyPlotDialogModel dialog(Window());
    dialog.DeleteLine();
    dialog.DeleteLine();
    ASSERT_EQ(dialog.Ok(), TModifyPlotRefusal::None);
    // OK on an empty list leaves the window without a plot and hides it, where Cancel above kept
    // its contents.
    EXPECT_FALSE(Window().HasPlot());
    EXPECT_FALSE(Window().Shown());
}

TEST_F(ModifyPlotTest, ApplyThenOkScalesTheTextsOnceAndRecordsTheSize) {
    test::MacroLineRecorder recorder;
    recorder.Start();
    Window().Curves = {Line()};
    TPlotTextItem note;
    note.Extent = {250, 170, 290, 185};  // the middle of the area
    note.Size = 10;
    Window().Texts = {note};
    TModifyPlotDialogModel dialog(Window());
    // 9.52 * 84 is 799.68, rounded to 800 pixels. The top left corner stays at (50, 20), so the
    // area ends at 850 and 620.
    dialog.Window.Width = "9.52";   // 800 pixels
    dialog.Window.Height = "7.14";  // 600 pixels
    ASSERT_EQ(dialog.Apply(), TModifyPlotRefusal::None);
    ASSERT_EQ(dialog.Ok(), TModifyPlotRefusal::None);
    EXPECT_EQ(Window().Settings.PlotArea, (TSmallRectArray{50, 20, 850, 620}));
    // Distances from the corner double: 50 + 2 * 200 = 450 and 20 + 2 * 150 = 320. If OK scaled
    // again after Apply, the text size would reach 40 instead of 20.
    EXPECT_EQ(Window().Texts[0].Extent[0], 450);
    EXPECT_EQ(Window().Texts[0].Extent[1], 320);
    EXPECT_EQ(Window().Texts[0].Size, 20);
    // Apply followed by OK records one line, not two.
    ASSERT_EQ(recorder.lines.size(), 1u);
    EXPECT_EQ(recorder.lines[0], "ModifyPlot 3 Width=9.52 in Height=7.14 in");
}

TEST_F(ModifyPlotTest, ARefusedHeightKeepsTheNewWidth) {
    Window().Curves = {Line()};
    TModifyPlotDialogModel dialog(Window());
    // 2.38 in is 200 pixels, which puts the right edge at 250. The height of 0.1 in is about 8
    // pixels and is refused, but the width has been applied by then, so a refused Apply can leave
    // part of the changes in place.
    dialog.Window.Width = "2.38";
    dialog.Window.Height = "0.1";
    EXPECT_EQ(dialog.Apply(), TModifyPlotRefusal::Height);
    EXPECT_EQ(Window().Settings.PlotArea[2], 250);
    EXPECT_EQ(Window().Settings.PlotArea[3], 320);
    dialog.Window.Width = "x";
    EXPECT_EQ(dialog.Ok(), TModifyPlotRefusal::Width);
}

TEST_F(ModifyPlotTest, ExchangeXAndYIsDoneOnceAndTurnsTheTextsInsideThePlot) {
    // Fixed character sizes make the shift of a turned text predictable: four characters of 7
    // pixels are 28.
    ScreenCharWidth = 7;
    ScreenLineHeight = 16;
    Window().Curves = {Line()};
    Window().Curves[0].AxisMax = {10, 20};
    TPlotTextItem xLabel, yLabel, centre, border;
    xLabel.Text = "X";
    yLabel.Text = "Y";
    centre.Text = "note";
    centre.Size = 16;
    // (250, 170) is the exact middle of the area, so exchanging the axes maps it to itself and
    // only the shift for the turned text remains.
    centre.Extent = {250, 170, 999, 999};
    border.Text = "edge";
    // This note starts at 50, right on the left edge of the plot. That does not count as inside,
    // so it is neither moved nor turned.
    border.Extent = {50, 100, 999, 999};
    // The order matters for the checks below, where the first two texts are the axis labels that
    // trade their wording.
    Window().Texts = {xLabel, yLabel, centre, border};
    TModifyPlotDialogModel dialog(Window());
    dialog.Window.ExchangeXY = true;
    ASSERT_EQ(dialog.Apply(), TModifyPlotRefusal::None);
    // Apply clears the request once it is carried out; if it stayed set, OK would exchange the
    // axes a second time and undo the change.
    EXPECT_FALSE(dialog.Window.ExchangeXY);
    ASSERT_EQ(dialog.Ok(), TModifyPlotRefusal::None);
    const TPlotCurve& c = Window().Curves[0];
    EXPECT_EQ(c.AxisMax[0], 20);
    // X now holds the former Y values, the squares, and the X maximum is the former Y maximum of
    // 20.
    EXPECT_EQ(c.XData, (std::vector<Extended>{0, 1, 4, 9}));
    EXPECT_EQ(Window().Texts[0].Text, "Y");
    EXPECT_EQ(Window().Texts[1].Text, "X");
    // The centre stays the centre, turned and moved up by 7 * 4 * 16 / 16 and left by 16.
    EXPECT_EQ(Window().Texts[2].Orientation, 1);
    EXPECT_EQ(Window().Texts[2].Extent[0], 250 - 16);
    EXPECT_EQ(Window().Texts[2].Extent[1], 170 - 28);
    EXPECT_EQ(Window().Texts[3].Orientation, 0);
    EXPECT_EQ(Window().Texts[3].Extent[0], 50);
}

TEST_F(ModifyPlotTest, TheSymbolStepStaysAtOneOrMore) {
    struct Case {
        int32_t points;
        const char* typed;
        int32_t step;
    };
    // The step is held between 1 and one less than the number of points: 50 typed for 10 points
    // becomes 9. With a single point that upper limit would be 0, and the lower limit of 1 wins.
    for (const Case& c : {Case{1, "5", 1}, Case{1, "0", 1}, Case{10, "0", 1}, Case{10, "4", 4}, Case{10, "50", 9}}) {
        Window().Curves = {Line(1, c.points)};
        TModifyPlotDialogModel dialog(Window());
        dialog.TypeStep(c.typed);
        EXPECT_EQ(dialog.Line.SymbolStep, c.step) << c.points << " " << c.typed;
        ASSERT_EQ(dialog.Apply(), TModifyPlotRefusal::None);
        EXPECT_GE(Window().Curves[0].SymbolStep, 1);
    }
    Window().Curves = {Line(1, 3)};
    TModifyPlotDialogModel dialog(Window());
    // Three points allow a step of at most 2, so further clicks have no effect, and stepping down
    // stops at 1.
    dialog.StepUp();
    dialog.StepUp();
    dialog.StepUp();
    EXPECT_EQ(dialog.Line.SymbolStep, 2);
    dialog.StepDown();
    dialog.StepDown();
    EXPECT_EQ(dialog.Line.SymbolStep, 1);
}

TEST_F(ModifyPlotTest, SplineFitNeedsThreeStrictlyMonotonicPoints) {
    struct Case {
        std::vector<Extended> x;
        bool allowed;
    };
    // Rising and falling X are both accepted. Two points are too few, a repeated X is not strict,
    // and 1, 3, 2 turns back.
    for (const Case& c : {Case{{1, 2, 3}, true}, Case{{3, 2, 1}, true}, Case{{1, 2}, false}, Case{{1, 1, 2}, false},
                          Case{{1, 3, 2}, false}}) {
        // The line is made with the same number of points as the case before its X values are
        // replaced, so that PointCount agrees with them.
        TPlotCurve line = Line(1, static_cast<int32_t>(c.x.size()));
        line.XData = c.x;
        Window().Curves = {line};
        TModifyPlotDialogModel dialog(Window());
        EXPECT_EQ(dialog.Line.SplineAllowed, c.allowed);
    }
}

// Adds a Lookup table of 5 rows and 3 columns whose values tell their place: column 3, row 4 holds
// 304. The one exception is the blank in column 3, row 2.
class ModifyPlotDataTest : public ModifyPlotTest {
protected:
    void SetUp() override {
        ModifyPlotTest::SetUp();
        ASSERT_NE(CreateMainModule(), nullptr);
        // The size has to be set before Create, which makes the table from these shared counts.
        TableRows[LookupTableKind] = 5;
        TableCols[LookupTableKind] = 3;
        table_ = KeepTableForm(TTableForm::Create(LookupTableKind));
        ASSERT_NE(table_, nullptr);
        for (int32_t r = 1; r <= 5; ++r)
            for (int32_t col = 1; col <= 3; ++col) Cell(col, r) = col * 100 + r;
        Cell(3, 2) = BlankValue;
    }
    // Columns and rows are both counted from 1 here. The column is shifted to a zero-based index
    // but the row is used as it is, so Cell(3, 2) is Columns[2].Values[2].
    Extended& Cell(int32_t column, int32_t row) {
        return table_->Columns[static_cast<std::size_t>(column - 1)].Values[static_cast<std::size_t>(row)];
    }
    TTableForm* table_ = nullptr;
};

TEST_F(ModifyPlotDataTest, TheDataChoiceOpensOnTheLinesColumnsAndChecksOnlyTheChosenTablesRows) {
    TPlotDataChoiceDialogModel choice(PlotTableLookup, 1, 5, 0, 3, 1);
    // The choice is opened with columns 3 and 1, counted from 1, while its indices count from 0
    // and so become 2 and 0.
    EXPECT_EQ(choice.XIndex, 2);
    EXPECT_EQ(choice.YIndex, 0);
    // Column 3 is blank in row 2.
    const TPlotDataChoiceDialogModel::TCheck check = choice.Check();
    EXPECT_EQ(check.Row, 2);
    EXPECT_NE(check.Param.find("2 for "), std::string::npos);
    // A range longer than the table is never read past its last row, whatever the
    // column holds beyond it.
    table_->Columns[0].Values.resize(12, BlankValue);
    choice.XIndex = 0;
    choice.LastRow = 400;
    EXPECT_EQ(choice.Check().Row, 0);
}

TEST_F(ModifyPlotDataTest, AppliedDataRebuildsPointsWithoutBlankRowsAndDropsUnmatchedErrorBars) {
    TPlotCurve line = Line();
    // The line starts on columns 1 and 2 with four error values, one for each of its points.
    line.Source = {1, 2};
    line.FirstRow = 1;
    line.LastRow = 4;
    line.HasErrorData = {false, true};
    line.ErrorData[1] = {0.1L, 0.1L, 0.1L, 0.1L};
    line.ErrorBars = {0, 1};
    line.AutoUpdate = 1;
    Window().Curves = {line};
    TModifyPlotDialogModel dialog(Window());
    ASSERT_TRUE(dialog.Line.AutoUpdateEnabled);
    std::optional<TPlotDataChoiceDialogModel> choice = dialog.DataChoice();
    // DataChoice returns an optional, so it is checked before use.
    ASSERT_TRUE(choice);
    choice->YIndex = 2;
    choice->FirstRow = 1;
    choice->LastRow = 5;
    dialog.TakeDataChoice(*choice);
    ASSERT_EQ(dialog.Apply(), TModifyPlotRefusal::None);
    const TPlotCurve& c = Window().Curves[0];
    // Row 2 is dropped from both lists because its Y is blank, although its X of 102 is valid; the
    // two lists must stay paired. The new count is again 4, so an equal count alone would not show
    // that the old error values are out of date.
    EXPECT_EQ(c.XData, (std::vector<Extended>{101, 103, 104, 105}));
    EXPECT_EQ(c.YData, (std::vector<Extended>{301, 303, 304, 305}));
    EXPECT_EQ(c.PointCount, 4);
    // A Lookup table has no uncertainties: the bars go rather than point past the values.
    EXPECT_TRUE(c.ErrorData[1].empty());
    EXPECT_EQ(c.ErrorBars[1], 0);
}

TEST_F(ModifyPlotDataTest, ADataChangeNotAppliedIsUndoneByAListClick) {
    TPlotCurve line = Line();
    line.Source = {1, 2};
    line.FirstRow = 1;
    line.LastRow = 4;
    Window().Curves = {line, Line()};
    // Taken before the dialog opens, so the final comparison covers the whole line and not just
    // its row range.
    const TPlotCurve before = Window().Curves[0];
    TModifyPlotDialogModel dialog(Window());
    dialog.Select(0);
    std::optional<TPlotDataChoiceDialogModel> choice = dialog.DataChoice();
    choice->FirstRow = 2;
    choice->LastRow = 3;
    dialog.TakeDataChoice(*choice);
    // TakeDataChoice writes to the line in the window at once, before Apply. Selecting another
    // line therefore has to put the old values back.
    EXPECT_EQ(Window().Curves[0].LastRow, 3);
    dialog.Select(1);
    EXPECT_EQ(Window().Curves[0], before);
}

TEST_F(ModifyPlotDataTest, AColumnThatIsGoneRefusesTheApplyAndKeepsThePoints) {
    TPlotCurve line = Line();
    // Column 9 is not in the table, which has 3 columns; a valid Y column is then chosen in its
    // place.
    line.Source = {1, 9};
    Window().Curves = {line};
    TModifyPlotDialogModel dialog(Window());
    std::optional<TPlotDataChoiceDialogModel> choice = dialog.DataChoice();
    choice->YIndex = 2;
    dialog.TakeDataChoice(*choice);
    // The table is replaced after the choice was taken, and the new one has a single column, so
    // the chosen third column is gone by the time of Apply. The old pointer is invalid from here
    // on and is set anew.
    FreeTableForms();
    table_ = KeepTableForm(TTableForm::Create(LookupTableKind));
    table_->Columns.resize(1);
    EXPECT_EQ(dialog.Apply(), TModifyPlotRefusal::Data);
    // The refusal must come before the points are replaced, so the line still draws its old data.
    EXPECT_EQ(Window().Curves[0].XData, line.XData);
}

}  // namespace
}  // namespace qel
