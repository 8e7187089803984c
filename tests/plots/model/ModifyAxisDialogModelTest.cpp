// The Modify Axis dialog's rules apart from its widgets: interval counts, refused
// entries (the pair of limits checked whichever box changed), grids mode, the sharing
// of scales between lines, notes kept at their data points, Cancel across several
// axes and the recorded line.
#include <gtest/gtest.h>
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "plots/model/ModifyAxisDialogModel.h"
#include "plots/model/DrawObject.h"
#include "plots/model/PlotAreaMapping.h"
#include "support/MacroLineRecorder.h"
#include "support/QelTest.h"

namespace qel {
namespace {

// A line on a linear 0 .. 100 X axis and 0 .. 10 Y axis, fixed format, 1 digit.
TPlotCurve Line(int16_t side = 1) {
    // In the pairs below index 0 is the X axis and index 1 the Y axis. Five intervals make the
    // steps 20 on X and 2 on Y, and tests that change only one limit must keep the interval inside
    // the new range.
    TPlotCurve c;
    c.PointCount = 2;
    c.XData = {0, 100};
    c.YData = {0, 10};
    c.AxisMin = {0, 0};
    c.AxisMax = {100, 10};
    c.Intervals = {5, 5};
    c.LabelFormat = {1, 1};
    c.LabelDigits = {0, 0};
    c.AxisSide = side;
    return c;
}

class ModifyAxisTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        CreatePlotWindows(TPreferences{});
        // The area is left, top, right, bottom: 400 by 300 pixels, so one X unit of the default
        // line is 4 pixels and one Y unit is 30. The note positions expected below follow from
        // this.
        Window().Settings.PlotArea = {100, 50, 500, 350};
        Window().Curves = {Line()};
    }
    static TPlotWindow& Window() { return *PlotWindow(2); }
};

TEST_F(ModifyAxisTest, TheIntervalBecomesACountOfIntervalsAndMustLieInsideTheRange) {
    struct Case {
        const char* interval;
        TAxisBox refused;
        int16_t intervals;
    };
    // The count is the range divided by the interval, cut to a whole number: 100 / 30 gives 3. An
    // interval as long as the whole range is refused, and a refusal leaves the stored count at 5.
    for (const Case& c : {Case{"20", TAxisBox::None, 5}, Case{"30", TAxisBox::None, 3}, Case{"100", TAxisBox::Interval, 5},
                          Case{"0", TAxisBox::Interval, 5}, Case{"-5", TAxisBox::Interval, 5},
                          Case{"abc", TAxisBox::Interval, 5}}) {
        // The line is rebuilt for each case because an accepted interval changes it; the opening
        // text would otherwise no longer be 20.
        Window().Curves = {Line()};
        TModifyAxisDialogModel dialog(Window(), 1);
        EXPECT_EQ(dialog.Fields.Interval, "20");  // 100 / 5 in the fixed format
        dialog.Fields.Interval = c.interval;
        EXPECT_EQ(dialog.Apply(), c.refused) << c.interval;
        EXPECT_EQ(Window().Curves[0].Intervals[0], c.intervals) << c.interval;
    }
}

TEST_F(ModifyAxisTest, LimitsThatSpanNothingAreRefusedWhicheverBoxChanged) {
    struct Case {
        const char* minimum;
        const char* maximum;
        TAxisBox refused;
    };
    // Raising only the minimum above the maximum is refused as well as lowering the
    // maximum: either would put every value of the axis on one pixel.
    for (const Case& c : {Case{"150", "100", TAxisBox::Minimum}, Case{"0", "0", TAxisBox::Maximum},
                          Case{"0", "-3", TAxisBox::Maximum}, Case{"x", "100", TAxisBox::Minimum},
                          Case{"0", "1e", TAxisBox::Maximum}, Case{"10", "90", TAxisBox::None}}) {
        Window().Curves = {Line()};
        TModifyAxisDialogModel dialog(Window(), 1);
        dialog.Fields.Minimum = c.minimum;
        dialog.Fields.Maximum = c.maximum;
        // Set explicitly so that the interval suits the accepted case: from 10 to 90 in steps of
        // 20 gives the 4 intervals checked below.
        dialog.Fields.Interval = "20";
        EXPECT_EQ(dialog.Apply(), c.refused) << c.minimum << " " << c.maximum;
    }
    // The line is rebuilt in each round, so these checks see only the last case, the one that is
    // accepted.
    EXPECT_EQ(Window().Curves[0].AxisMin[0], 10);
    EXPECT_EQ(Window().Curves[0].AxisMax[0], 90);
    EXPECT_EQ(Window().Curves[0].Intervals[0], 4);
}

TEST_F(ModifyAxisTest, ALogScaleNeedsAPositiveMinimum) {
    TModifyAxisDialogModel dialog(Window(), 2);
    // Choosing log changes the format letter at once, but the minimum of 0 taken from the line is
    // tested only on Apply. The same dialog can be corrected and applied again.
    dialog.ChooseLog(true);
    EXPECT_EQ(dialog.Fields.FormatLetter, 'A');
    EXPECT_EQ(dialog.Apply(), TAxisBox::Minimum);
    dialog.Fields.Minimum = "0.1";
    EXPECT_EQ(dialog.Apply(), TAxisBox::None);
    EXPECT_EQ(Window().Curves[0].LogAxis[1], 1);
    // A log axis has no zero, so its zero line must be off after the change.
    EXPECT_EQ(Window().Curves[0].ZeroLine[1], 0);
}

TEST_F(ModifyAxisTest, GridsModeStoresANegativeMinorCountAndReopensInIt) {
    {
        TModifyAxisDialogModel dialog(Window(), 1);
        // The switch between ticks and grids is available only once grid lines are on, so
        // ChooseGridLines has to come before GridsMode.
        EXPECT_FALSE(dialog.ToggleEnabled());
        dialog.ChooseGridLines(true);
        dialog.Fields.GridsMode = true;
        dialog.Fields.MinorTicks = "4";
        ASSERT_EQ(dialog.Apply(), TAxisBox::None);
    }
    // The sign carries the mode and the magnitude the count: -4 means four grids per division.
    // Code that reads this field must take off the sign, as the reopened dialog does when it shows
    // 4.
    EXPECT_EQ(Window().Curves[0].MinorTicks[0], -4);
    TModifyAxisDialogModel reopened(Window(), 1);
    EXPECT_EQ(reopened.ToggleCaption(), "# Grids/Division");
    EXPECT_EQ(reopened.Fields.MinorTicks, "4");
    // Switching grid lines off goes back to ticks.
    reopened.ChooseGridLines(false);
    EXPECT_EQ(reopened.ToggleCaption(), "# Ticks/Division");
    // A typed minus sign is refused even though the stored count may be negative; the mode is
    // chosen by the toggle, not by the entry. Fractions and text are refused as well.
    for (const char* bad : {"-1", "2.5", "x"}) {
        reopened.Fields.MinorTicks = bad;
        EXPECT_EQ(reopened.Apply(), TAxisBox::MinorTicks) << bad;
    }
}

TEST_F(ModifyAxisTest, AYScaleGoesToTheLinesOfItsSideAndTheXScaleToEveryLine) {
    Window().Curves = {Line(1), Line(2), Line(1)};
    // The right-side line gets a limit of its own, so that a left-axis change reaching it by
    // mistake would show.
    Window().Curves[1].AxisMax[1] = 500;
    {
        TModifyAxisDialogModel dialog(Window(), 2);
        EXPECT_TRUE(dialog.RightAxisOffered());
        dialog.Fields.Maximum = "50";
        dialog.Fields.Interval = "10";
        ASSERT_EQ(dialog.Apply(), TAxisBox::None);
    }
    // Both left-side lines take the new maximum and the count 50 / 10 = 5, while the right-side
    // line keeps 500.
    EXPECT_EQ(Window().Curves[0].AxisMax[1], 50);
    EXPECT_EQ(Window().Curves[2].AxisMax[1], 50);
    EXPECT_EQ(Window().Curves[2].Intervals[1], 5);
    EXPECT_EQ(Window().Curves[1].AxisMax[1], 500);
    // Axis 1 is the X axis, shared by lines of both sides.
    TModifyAxisDialogModel dialog(Window(), 1);
    dialog.Fields.Maximum = "200";
    dialog.Fields.Interval = "50";
    ASSERT_EQ(dialog.Apply(), TAxisBox::None);
    for (const TPlotCurve& c : Window().Curves) EXPECT_EQ(c.AxisMax[0], 200);
}

TEST_F(ModifyAxisTest, TheRightAxisIsOfferedOnlyWithARightSideLine) {
    TModifyAxisDialogModel dialog(Window(), 1);
    EXPECT_FALSE(dialog.RightAxisOffered());
    // Axis 3 is the right Y axis. With only a left-side line the switch is refused and the dialog
    // stays on the axis it was showing.
    EXPECT_EQ(dialog.SwitchAxis(3), TAxisBox::Axis);
    EXPECT_EQ(dialog.Axis(), 1);
}

TEST_F(ModifyAxisTest, ANoteAtADataPointStaysThereAndANoteOutsideThePlotDoesNotMove) {
    // (5, 7) on 0 .. 100 by 0 .. 10 over the area 100..500 by 350..50.
    TPlotTextItem inside, outside;
    // The left edge gives X (120 - 100) / 4 = 5 and the top gives Y (350 - 140) / 30 = 7. The
    // second note starts at 20, left of the plot area, so it has no data point to follow.
    inside.Extent = {120, 140, 160, 155};
    outside.Extent = {20, 10, 60, 25};
    Window().Texts = {inside, outside};
    TDrawObject box;
    box.Kind = DrawRectangle;
    box.Bounds = {120, 140, 150, 160};
    SetObjectHandles(box);
    Window().Objects = {box};
    TModifyAxisDialogModel dialog(Window(), 1);
    dialog.Fields.Maximum = "50";
    dialog.Fields.Interval = "10";
    ASSERT_EQ(dialog.Ok(), TAxisBox::None);
    // X 5 is now a tenth of the width from the left: pixel 140.
    EXPECT_EQ(Window().Texts[0].Extent[0], 140);
    EXPECT_EQ(Window().Texts[0].Extent[1], 140);
    // Only the anchor follows the data; the width of 40 pixels is kept, so the right edge moves
    // from 160 to 180.
    EXPECT_EQ(Window().Texts[0].Extent[2], 180);
    EXPECT_EQ(Window().Texts[1].Extent, outside.Extent);
    // A drawn object is treated like a note: its left edge moves to 140 and its width of 30 is
    // kept.
    EXPECT_EQ(Window().Objects[0].Bounds.Left, 140);
    EXPECT_EQ(Window().Objects[0].Bounds.Right, 170);
}

TEST_F(ModifyAxisTest, ALogXAxisKeepsNotesAtTheirDataAndLegendEntriesInTheirColumn) {
    // X 1 .. 100 linear; a note at X = 10 (pixel 100 + 400 x 9/99), two legend entries.
    Window().Curves.front().XData = {1, 100};
    // The old minimum must be above 0 here, so that the positions on the old axis have a logarithm
    // on the new one.
    Window().Curves.front().AxisMin[0] = 1;
    TPlotTextItem note, first, second;
    note.Extent = {136, 200, UnmeasuredExtent, UnmeasuredExtent};
    first.Extent = {130, 62, UnmeasuredExtent, UnmeasuredExtent};
    // A nonzero LegendCurve marks a legend entry. Although these entries stand inside the plot
    // area, they keep their place; moving them by data value would break up the legend.
    first.LegendCurve = 1;
    second.Extent = {130, 80, UnmeasuredExtent, UnmeasuredExtent};
    second.LegendCurve = 2;
    Window().Texts = {note, first, second};
    TModifyAxisDialogModel dialog(Window(), 1);
    dialog.ChooseLog(true);
    dialog.Fields.Minimum = "1";
    dialog.Fields.Maximum = "100";
    ASSERT_EQ(dialog.Ok(), TAxisBox::None);
    // X 10 is half way along two decades.
    EXPECT_NEAR(Window().Texts[0].Extent[0], 300, 1);
    EXPECT_EQ(Window().Texts[1].Extent, first.Extent);
    EXPECT_EQ(Window().Texts[2].Extent, second.Extent);
}

TEST_F(ModifyAxisTest, CancelAfterSeveralAxesRestoresEveryAxisAndLabelStyle) {
    Window().Curves = {Line(1), Line(2)};
    // The copies are taken before the dialog exists, so they hold the state that Cancel has to
    // bring back.
    const std::vector<TPlotCurve> before = Window().Curves;
    const TPlotSettings settings = Window().Settings;
    TModifyAxisDialogModel dialog(Window(), 1);
    dialog.Fields.Maximum = "80";
    dialog.Fields.Interval = "20";
    dialog.Fields.Size = "14";
    // Switching applies the entries of the axis being left, so the window has already changed
    // three times before Cancel. Undoing only the last axis would fail the test.
    ASSERT_EQ(dialog.SwitchAxis(2), TAxisBox::None);
    dialog.Fields.Minimum = "-10";
    dialog.Fields.Interval = "5";
    dialog.Fields.Bold = true;
    ASSERT_EQ(dialog.SwitchAxis(3), TAxisBox::None);
    dialog.ChooseShowScale(false);
    dialog.Fields.AutoScale = true;
    ASSERT_EQ(dialog.Apply(), TAxisBox::None);
    // Makes sure that something did change, since the comparison after Cancel would otherwise
    // prove nothing.
    ASSERT_NE(Window().Curves, before);
    dialog.Cancel();
    EXPECT_EQ(Window().Curves, before);
    EXPECT_EQ(Window().Settings, settings);
}

TEST_F(ModifyAxisTest, ARefusedEntryKeepsThePreviousAxisShown) {
    TModifyAxisDialogModel dialog(Window(), 1);
    // An interval of 500 exceeds the range of 100, so the X entries cannot be applied and the
    // switch does not take place.
    dialog.Fields.Interval = "500";
    EXPECT_EQ(dialog.SwitchAxis(2), TAxisBox::Interval);
    EXPECT_EQ(dialog.Axis(), 1);
}

// The label size is taken from 4 to 128 points, as the Preferences take the axis
// size: beyond, the labels cover the plot or vanish.
TEST_F(ModifyAxisTest, TheLabelSizeIsTakenFromFourToOneHundredTwentyEightPoints) {
    const struct {
        const char* size;
        bool taken;
    } cases[] = {{"4", true}, {"12", true}, {"128", true}, {"3", false}, {"129", false},
                 {"999", false}, {"32767", false}, {"0", false}, {"-5", false}, {"1.5", false}};
    for (const auto& c : cases) {
        // Accepted sizes stay in the window from one case to the next, so the expected value is
        // read anew each time: after 128 is taken, the refused cases must leave 128.
        const TPlotSettings settings = Window().Settings;
        TModifyAxisDialogModel dialog(Window(), 1);
        dialog.Fields.Size = c.size;
        EXPECT_EQ(dialog.Ok() == TAxisBox::None, c.taken) << c.size;
        if (!c.taken) {
            dialog.Cancel();
            EXPECT_EQ(Window().Settings.AxisTextSize, settings.AxisTextSize) << c.size;
        } else {
            // The label sizes use index 1 for the X axis, unlike the axis limits of a line, where
            // X is index 0.
            EXPECT_EQ(Window().Settings.AxisTextSize[1], std::stoi(c.size)) << c.size;  // the X labels
        }
    }
}

TEST_F(ModifyAxisTest, RecordingWritesTheLineOfTheBoxes) {
    test::MacroLineRecorder recorder;
    recorder.Start();
    // The Y maximum is raised to 100 first, so that the 50 entered below is a real change of the
    // scale.
    Window().Curves[0].AxisMax[1] = 100;
    TModifyAxisDialogModel dialog(Window(), 2);
    dialog.Fields.Minimum = "0";
    dialog.Fields.Maximum = "50";
    dialog.Fields.Interval = "10";
    dialog.Fields.Size = "10";
    dialog.Fields.Bold = true;
    dialog.Fields.Color = 1;
    dialog.ChooseGridLines(true);
    dialog.Fields.FormatLetter = 'F';
    dialog.Fields.Digits = 2;
    ASSERT_EQ(dialog.Ok(), TAxisBox::None);
    ASSERT_EQ(recorder.lines.size(), 1u);
    // The line is built from the boxes: color 1 is written as Blue, letter F with 2 digits as F2,
    // and the untouched scale type as Linear.
    EXPECT_EQ(recorder.lines[0], "ModifyAxis Y Plot=2 Min=0 Max=50 Int=10 Size=10 Style=Bold Color=Blue Linear Gridlines Format=F2");
    // OK must leave the document marked as not saved, since the plot has changed.
    EXPECT_EQ(DocumentSaved, 0);
}

}  // namespace
}  // namespace qel
