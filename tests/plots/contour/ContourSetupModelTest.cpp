// The Contour Plot dialog's rules on a Lookup table: the table found, the scale
// proposals, refused entries, and OK drawing the plot and setting the run range.
#include <gtest/gtest.h>
#include <cmath>
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "plots/contour/ContourSetupModel.h"
#include "plots/model/PlotWindowModel.h"
#include "support/QelTest.h"
#include "tables/NewLookupTable.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"

namespace qel {
namespace {

class ContourSetupModelTest : public test::QelTest {
protected:
    // Contour settings are shared between tests, so they are reset here and again in TearDown;
    // otherwise the bands switched on by the last test would leak into others.
    void SetUp() override {
        QelTest::SetUp();
        CreatePlotWindows(TPreferences{});
        ResetContourSettings();
        // Columns x from 0.3 to 9.7, y from 3 to 700, z = x + y / 100, 36 rows.
        TTableForm* t = KeepTableForm(CreateLookupTable(36, 3));
        for (int32_t r = 1; r <= 36; ++r) {
            // The rows form a 6 by 6 grid: the remainder steps x by 1.88 and the integer quotient
            // steps y by 139.4, so row 2 is (2.18, 3) and row 7 is (0.3, 142.4). The first and
            // last rows use literals so that the extremes carry no rounding error.
            const Extended x = r == 1 ? 0.3L : r == 36 ? 9.7L : 0.3L + 9.4L * ((r - 1) % 6) / 5;
            const Extended y = r == 1 ? 3 : r == 36 ? 700 : 3 + 697.0L * ((r - 1) / 6) / 5;
            t->SetmyCell(2, r, 1, x, 1);
            t->SetmyCell(2, r, 2, y, 1);
            t->SetmyCell(2, r, 3, x + y / 100, 1);
        }
    }
    void TearDown() override {
        FreeTableForms();
        ResetContourSettings();
        QelTest::TearDown();
    }
};

TEST_F(ContourSetupModelTest, OnlyTheLookupTableIsOfferedAndProposalsAreRound) {
    TContourSetupModel m;
    m.Activate();
    EXPECT_EQ(m.TableKind, 2);
    // The array is indexed by table kind, hence the single true at index 2.
    EXPECT_EQ(m.TableExists, (std::array<bool, 5>{false, false, true, false, false}));
    // The data limits 0.3 and 9.7 are widened to the round 0 and 10.
    EXPECT_EQ(m.Min[1], "0.0");
    EXPECT_EQ(m.Max[1], "10.0");
    EXPECT_EQ(m.Interval[1], "2.0");
    EXPECT_EQ(m.Digits[1], 1);
    // On a log scale the proposal widens to whole decades, so 3 to 700 becomes 1 to 1000.
    m.SetLog(2, true);
    EXPECT_EQ(m.Min[2], "1");
    EXPECT_EQ(m.Max[2], "1000");
}

TEST_F(ContourSetupModelTest, RefusedEntriesKeepTheDialogOpen) {
    struct Case {
        TContourEntry entry;
        std::string text;
    };
    // The z values run from 0.33 to 16.7, so an interval of 1000 exceeds the range; an x maximum
    // of -1 lies below the proposed minimum 0.0.
    for (const Case& c : {Case{ceZInterval, "0"}, Case{ceZInterval, "-5"}, Case{ceZInterval, "1000"},
                          Case{ceXMax, "-1"}, Case{ceLastRow, "0"}}) {
        // A new model for each case keeps one bad entry from causing the next refusal.
        TContourSetupModel m;
        m.Activate();
        if (c.entry == ceZInterval) m.Interval[3] = c.text;
        if (c.entry == ceXMax) m.Max[1] = c.text;
        if (c.entry == ceLastRow) m.LastRow = c.text;
        EXPECT_EQ(m.Ok(), TContourOutcome::Refused) << c.text;
        EXPECT_EQ(m.BadEntry, c.entry) << c.text;
    }
    EXPECT_EQ(PlotWindowsWithPlots(), 0);
}

TEST_F(ContourSetupModelTest, OkDrawsAndSetsTheRunRange) {
    TContourSetupModel m;
    m.Activate();
    EXPECT_EQ(m.LastRow, "36");
    m.SetBands(true);
    ASSERT_EQ(m.Ok(), TContourOutcome::Plotted);
    // OK copies the row range of the plot, 1 to 36, into the global run range.
    EXPECT_EQ(FirstRun, 1);
    EXPECT_EQ(LastRun, 36);
    EXPECT_EQ(PlotWindow(1)->Curves.front().Kind, 5);
    EXPECT_EQ(ContourBands, 1);
}

}  // namespace
}  // namespace qel
