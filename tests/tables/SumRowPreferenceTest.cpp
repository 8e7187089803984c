// The Parametric table open while Preferences turns its sum row on or off.
#include <gtest/gtest.h>
#include <memory>
#include "core/settings/Settings.h"
#include "support/ParametricTableFixture.h"
#include "support/SolvedTextTest.h"
#include "tables/TableRows.h"

namespace qel::test {
namespace {

// Solves a small model so that a and b exist as variables, opens a three-run table on them and
// switches the preference on, then off. FollowSumRowPreference runs after each switch, and the
// same table object is then checked for its grid size, sums and runs.
class SumRowPreferenceTest : public SolvedTextTest {};

TEST_F(SumRowPreferenceTest, TheOpenTableGainsItsSumRowWithTheSumsAndLosesItAgain) {
    Solve(Text({"a = 1", "b = 2*a"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    Preferences.TableSumRow = 0;
    std::unique_ptr<TTableForm> table = MakeParametricTable({"a", "b"}, 3);
    ASSERT_NE(table, nullptr);
    for (int32_t run = 1; run <= 3; ++run) table->SetmyCell(ParametricTableKind, run, 1, run * 1.5L, 1);
    ASSERT_EQ(table->HasSumRow, 0);
    const int32_t rows = table->GridRows();

    Preferences.TableSumRow = 1;
    FollowSumRowPreference();
    EXPECT_EQ(table->HasSumRow, 1);
    EXPECT_EQ(table->GridRows(), rows + 1);
    EXPECT_EQ(table->Columns[0].Values[4], 9.0L);  // 1.5 + 3 + 4.5
    // No run of b holds a value, so its sum cell is blank, not 0.
    EXPECT_EQ(table->Columns[1].Values[4], BlankValue);
    // The sum sits at index 4, past the three runs, and must not count as a run.
    EXPECT_EQ(TableRows[ParametricTableKind], 3);

    Preferences.TableSumRow = 0;
    FollowSumRowPreference();
    EXPECT_EQ(table->HasSumRow, 0);
    EXPECT_EQ(table->GridRows(), rows);
    EXPECT_EQ(table->Columns[0].Values[4], BlankValue);
    EXPECT_EQ(table->Columns[0].Values[3], 4.5L);
}

}  // namespace
}  // namespace qel::test
