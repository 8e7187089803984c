// The lookup directives of an equation text, solved as the Solve command solves it:
// $OPENLOOKUP makes a lookup file the Lookup table, which LOOKUP then reads, and
// $SAVELOOKUP writes the Lookup table to its file after the solve.
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include "core/errors/ErrorState.h"
#include "core/base/RunState.h"
#include "core/model/LookupFiles.h"
#include "core/model/TableWindows.h"
#include "platform/FileNames.h"
#include "support/SolvedTextTest.h"
#include "tables/OpenTables.h"
#include "tables/TableForm.h"

namespace qel {
namespace {

class LookupDirectivesTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        folder_ = test::MakeTempFolder();
        // Three rows: x and x cubed.
        std::ofstream(File("cubes.txt"), std::ios::binary) << "3 2\r\n1 1\r\n2 8\r\n3 27\r\n";
        AutomationRun = 1;  // errors stay in ErrorCode, no boxes
    }
    std::string File(const std::string& name) const { return platform::JoinPath(folder_, name); }

    std::string folder_;
};

TEST_F(LookupDirectivesTest, OpenLookupMakesTheFileTheLookupTableThatLookupReads) {
    Solve(Text({"$OPENLOOKUP '" + File("cubes.txt") + "'", "y = LOOKUP(3, 2)", "x = LOOKUP(2, 1)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(ValueOf("y"), 27);
    EXPECT_EQ(ValueOf("x"), 2);
    TTableForm* table = TableFormOf(LookupTableKind);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(LookupFileName, File("cubes.txt"));

    // The table shows that file already: solved again, it is not read again, so an
    // edit made in the table stays.
    table->SetmyCell(LookupTableKind, 3, 2, 30, 1);
    Solve(Text({"$OPENLOOKUP '" + File("cubes.txt") + "'", "y = LOOKUP(3, 2)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(ValueOf("y"), 30);
}

TEST_F(LookupDirectivesTest, AFileThatCannotBeReadLeavesNoLookupTable) {
    TableRows[LookupTableKind] = 2;
    TableCols[LookupTableKind] = 2;
    KeepTableForm(TTableForm::Create(LookupTableKind));
    Solve(Text({"$OPENLOOKUP '" + File("gone.txt") + "'", "y = 1"}));
    EXPECT_GT(ErrorCode, 0);
    EXPECT_EQ(TableFormOf(LookupTableKind), nullptr);
}

TEST_F(LookupDirectivesTest, SaveLookupWritesTheTableAfterTheSolve) {
    const std::string saved = File("saved.lkt");
    Solve(Text({"$OPENLOOKUP '" + File("cubes.txt") + "'", "$SAVELOOKUP '" + saved + "'", "y = LOOKUP(3, 2)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    ASSERT_TRUE(platform::FileExists(saved));

    // The file written opens as the same table.
    FreeTableForm(LookupTableKind);
    Solve(Text({"$OPENLOOKUP '" + saved + "'", "z = LOOKUP(3, 2) + LOOKUP(2, 1)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(ValueOf("z"), 29);
}

TEST_F(LookupDirectivesTest, SaveLookupWithoutALookupTableWritesNothing) {
    const std::string saved = File("saved.lkt");
    Solve(Text({"$SAVELOOKUP '" + saved + "'", "y = 1"}));
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_FALSE(platform::FileExists(saved));
}

}  // namespace
}  // namespace qel
