// The Contour Plot dialog's rules on a Lookup table: the table found, the scale
// proposals, refused entries, and OK drawing the plot and setting the run range.
#include <gtest/gtest.h>
#include <cmath>
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/text/TextNumbers.h"
#include "plots/contour/ContourSetupDialogModel.h"
#include "plots/model/PlotWindowModel.h"
#include "support/QelTest.h"
#include "tables/NewLookupTable.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"

namespace qel {
namespace {

// The dialog's rules are tested through its model alone: entries are plain texts and flags, and Ok
// reports the outcome and the entry at fault.
class ContourSetupDialogModelTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        CreatePlotWindows(TPreferences{});
        // The dialog's choices outlive the model that made them, so an earlier test's 2-D mode or
        // bands would otherwise carry over into this one.
        ResetContourSettings();
        // Columns x from 0.3 to 9.7, y from 3 to 700, z = x + y / 100, 36 rows.
        TTableForm* t = KeepTableForm(CreateLookupTable(36, 3));
        for (int32_t r = 1; r <= 36; ++r) {
            // The rows form a 6 x 6 lattice: the remainder of (r - 1) / 6 picks x and the quotient
            // picks y. Row 8 has x = 0.3 + 9.4 / 5 = 2.18 and y = 3 + 697 / 5 = 142.4. The corner
            // rows are written out so that the extremes are free of rounding.
            const Extended x = r == 1 ? 0.3L : r == 36 ? 9.7L : 0.3L + 9.4L * ((r - 1) % 6) / 5;
            const Extended y = r == 1 ? 3 : r == 36 ? 700 : 3 + 697.0L * ((r - 1) / 6) / 5;
            t->SetmyCell(2, r, 1, x, 1);
            t->SetmyCell(2, r, 2, y, 1);
            t->SetmyCell(2, r, 3, x + y / 100, 1);
        }
    }
    std::string LastBox() const { return platform_.shownBoxes.empty() ? "" : platform_.shownBoxes.back().text; }
    void TearDown() override {
        // The table form and the contour settings live outside the fixture, so they are cleared
        // here before the base class takes down its own part.
        FreeTableForms();
        ResetContourSettings();
        QelTest::TearDown();
    }
};

TEST_F(ContourSetupDialogModelTest, OnlyTheLookupTableIsOfferedAndProposalsAreRound) {
    TContourSetupDialogModel m;
    // Activate looks for the tables and fills in the proposals, so it has to come before any entry
    // is read or changed.
    m.Activate();
    EXPECT_EQ(m.TableKind, 2);
    EXPECT_EQ(m.TableExists, (std::array<bool, 5>{false, false, true, false, false}));
    // The model's arrays use [1] for X, [2] for Y and [3] for the contour variable. The data from
    // 0.3 to 9.7 are widened to 0 to 10.
    EXPECT_EQ(m.Min[1], "0.0");
    EXPECT_EQ(m.Max[1], "10.0");
    EXPECT_EQ(m.Interval[1], "2.0");
    EXPECT_EQ(m.Digits[1], 1);
    m.SetLog(2, true);
    // A log axis is widened to whole powers of ten, so 3 to 700 becomes 1 to 1000.
    EXPECT_EQ(m.Min[2], "1");
    EXPECT_EQ(m.Max[2], "1000");
    // Ctrl held while a column is chosen keeps the limits typed.
    m.Min[1] = "2";
    m.ChooseColumn(1, 2, true);
    EXPECT_EQ(m.Min[1], "2");
    // Without Ctrl the proposal for the column replaces the typed "2".
    m.ChooseColumn(1, 0, false);
    EXPECT_EQ(m.Min[1], "0.0");
}

TEST_F(ContourSetupDialogModelTest, RefusedEntriesKeepTheDialogOpen) {
    struct Case {
        TContourEntry entry;
        std::string text;
    };
    // Intervals of 0 and -5 never reach the maximum, and 1000 is wider than the whole range of z,
    // which ends at 9.7 + 7 = 16.7. The other two put a maximum below its minimum and a last row
    // before the first.
    for (const Case& c : {Case{ceZInterval, "0"}, Case{ceZInterval, "-5"}, Case{ceZInterval, "1000"},
                          Case{ceXMax, "-1"}, Case{ceLastRow, "0"}}) {
        // A new model for each case keeps one bad entry from causing the refusal of the next.
        TContourSetupDialogModel m;
        m.Activate();
        if (c.entry == ceZInterval) m.Interval[3] = c.text;
        if (c.entry == ceXMax) m.Max[1] = c.text;
        if (c.entry == ceLastRow) m.LastRow = c.text;
        EXPECT_EQ(m.Ok(), TContourOutcome::Refused) << c.text;
        // BadEntry tells which entry was refused, so each rule has to name its own entry and not
        // just refuse.
        EXPECT_EQ(m.BadEntry, c.entry) << c.text;
    }
    EXPECT_EQ(PlotWindowsWithPlots(), 0);
}

TEST_F(ContourSetupDialogModelTest, OkDrawsAndSetsTheRunRange) {
    TContourSetupDialogModel m;
    m.Activate();
    // The proposed last row is the table's row count, and Ok turns it into LastRun below.
    EXPECT_EQ(m.LastRow, "36");
    m.SetBands(true);
    ASSERT_EQ(m.Ok(), TContourOutcome::Plotted);
    EXPECT_EQ(FirstRun, 1);
    EXPECT_EQ(LastRun, 36);
    EXPECT_EQ(PlotWindow(1)->Curves.front().Kind, 5);
    // Ok also stores the choice of bands outside the model, where a later dialog can find it.
    EXPECT_EQ(ContourBands, 1);
}


TEST_F(ContourSetupDialogModelTest, TableDataSpreadsColumnsOverXAndRowsOverY) {
    TContourSetupDialogModel m;
    m.Activate();
    m.SetTableMode(true);
    // The axes count columns and rows; the contour variable spans every column.
    EXPECT_EQ(m.Min[1], "1");
    EXPECT_EQ(m.Max[1], "3");
    EXPECT_EQ(m.Interval[1], "1");
    EXPECT_EQ(m.Min[2], "1");
    EXPECT_EQ(m.Max[2], "36");
    EXPECT_EQ(m.Interval[2], "3");
    Extended zMax = 0;
    bool ok = false;
    zMax = ParseValueText(m.Max[3], ok);
    // The limits cover all three columns. The first ends at 9.7 and the third at 16.7, so only the
    // second can bring the maximum up to 700.
    EXPECT_GE(zMax, 700) << "the second column's 700 counts too";
    m.Min[3] = "0";
    m.Max[3] = "700";
    // 0 to 700 by 50 makes 14 bands, which the level check accepts.
    m.Interval[3] = "50";
    m.SetBands(true);
    ASSERT_EQ(m.Ok(), TContourOutcome::Plotted);
    const TPlotWindow& w = *PlotWindow(1);
    EXPECT_EQ(w.Curves.front().AxisName[0], "Column");
    EXPECT_EQ(w.Curves.front().AxisName[1], "Row");
    ASSERT_GE(w.Texts.size(), 2u);
    EXPECT_EQ(w.Texts[0].Text, "Column");
    EXPECT_EQ(w.Texts[1].Text, "Row");
    // Ok stores the table mode outside the model, and the second model below reads it in Activate.
    EXPECT_EQ(ContourTableMode, 1);
    // The next dialog opens on 2-D table data again.
    TContourSetupDialogModel again;
    again.Activate();
    EXPECT_TRUE(again.TableMode2D);
    // Back to three columns: the axes are proposed from their columns again.
    again.SetTableMode(false);
    EXPECT_EQ(again.Max[1], "10.0");
}

TEST_F(ContourSetupDialogModelTest, TableDataNeedsTwentyCellsAndAWholeColumnRange) {
    struct Case {
        std::string firstColumn, lastColumn, lastRow;
        TContourOutcome outcome;
        TContourEntry entry;
    };
    // 3 columns: 6 rows are 18 cells, too few; 7 rows are 21. A last column beyond
    // the table means the last one.
    for (const Case& c : {Case{"1", "3", "6", TContourOutcome::Refused, ceNone},
                          Case{"1", "99", "7", TContourOutcome::Plotted, ceNone},
                          Case{"2", "2", "36", TContourOutcome::Refused, ceLastColumn},
                          Case{"1.5", "3", "36", TContourOutcome::Refused, ceFirstColumn},
                          Case{"1", "x", "36", TContourOutcome::Refused, ceLastColumn}}) {
        // The second case leaves a plot in window 1. Without emptying the windows, the refused
        // cases after it would find that plot and fail.
        DisposeAllPlotWindows();
        platform_.shownBoxes.clear();
        TContourSetupDialogModel m;
        m.Activate();
        m.SetTableMode(true);
        m.FirstColumn = c.firstColumn;
        m.LastColumn = c.lastColumn;
        m.LastRow = c.lastRow;
        // The contour limits are fixed so that only the column and row entries decide the outcome.
        m.Min[3] = "0";
        m.Max[3] = "10";
        m.Interval[3] = "1";
        EXPECT_EQ(m.Ok(), c.outcome) << c.firstColumn << ".." << c.lastColumn << " rows to " << c.lastRow;
        // Too little data is the fault of no single entry, so that refusal leaves ceNone. A last
        // column equal to the first, a fraction and a text that is no number each name their
        // column entry.
        EXPECT_EQ(m.BadEntry, c.entry) << c.firstColumn << ".." << c.lastColumn;
        if (c.lastRow == "6") {
            EXPECT_EQ(LastBox(), "There is not enough data to prepare the contour plot.");
        }
        if (c.outcome == TContourOutcome::Refused) {
            EXPECT_FALSE(PlotWindow(1)->HasPlot());
        }
    }
}

TEST_F(ContourSetupDialogModelTest, LabelFormatsLogAxesAndGridLinesReachThePlot) {
    TContourSetupDialogModel m;
    m.Activate();
    m.SetStyle(1, 'E');
    m.Digits[1] = 2;
    m.Grid[1] = true;
    m.Grid[2] = false;
    m.SetLog(2, true);
    m.SetStyle(2, 'F');
    // The axis is already logarithmic and was given 'F' after that. Setting log again must still
    // force the style back to automatic.
    m.SetLog(2, true);
    EXPECT_EQ(m.Style[2], 'A') << "a log axis is labelled automatically";
    ASSERT_EQ(m.Ok(), TContourOutcome::Plotted);
    const TPlotCurve& c = PlotWindow(1)->Curves.front();
    // The model counts axes from 1 and the curve from 0, so Style[1] and Digits[1] arrive at index
    // 0.
    EXPECT_EQ(c.LabelFormat[0], FormatExponential);
    EXPECT_EQ(c.LabelDigits[0], 2);
    EXPECT_EQ(c.LabelFormat[1], FormatAutomatic);
    EXPECT_EQ(c.LogAxis[0], 0);
    EXPECT_EQ(c.LogAxis[1], 1);
    // The curve gets the limits proposed for the log axis, the powers of ten around 3 to 700.
    EXPECT_EQ(c.AxisMin[1], 1);
    EXPECT_EQ(c.AxisMax[1], 1000);
    EXPECT_EQ(c.GridLines[0], 1);
    EXPECT_EQ(c.GridLines[1], 0);
}

TEST_F(ContourSetupDialogModelTest, ALogAxisRefusesLimitsNotAboveZeroAndDataThatAreNot) {
    TContourSetupDialogModel m;
    m.Activate();
    m.SetLog(1, true);
    // 0 is refused although it lies below the maximum, because it has no logarithm.
    m.Min[1] = "0";
    EXPECT_EQ(m.Ok(), TContourOutcome::Refused);
    EXPECT_EQ(m.BadEntry, ceXMin);
    // Data with a value at or below 0 in row 5: the proposal names the row and stays
    // linear (it would never end lowering its minimum towards negative data).
    TableFormOf(2)->SetmyCell(2, 5, 1, -2, 1);
    // A second model is needed because the proposals have to come from the changed table and not
    // from the entries of the refused one.
    TContourSetupDialogModel n;
    n.Activate();
    n.SetLog(1, true);
    EXPECT_EQ(LastBox(), "Log of zero or negative number in row 5");
    // SetLog takes its own switch back when the data cannot be shown on a log axis, and the limits
    // are still filled in for a linear one.
    EXPECT_FALSE(n.Log[1]);
    EXPECT_NE(n.Min[1], "");
}

}  // namespace
}  // namespace qel
