// A table with more rows than a stored table section counts (32,767) is refused by
// the .PAR and .LKT writers with its message, never written with a wrong count; one
// that fits comes back whole.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "platform/FileNames.h"
#include "support/QelTest.h"
#include "tables/LookupTableFiles.h"
#include "tables/OpenTables.h"
#include "tables/ParametricTableFile.h"
#include "tables/TableFileLimits.h"

namespace qel {
namespace {

// Stores tables at and beyond the row limit and checks both outcomes. Each case pairs a row count
// with whether it fits; the fixture builds a one-column table of that size, and the tests send it
// through the Parametric or the Lookup writer. A fitting table is read back from its file, while a
// refused one must leave an error and no file. Table sizes live in globals, so the fixture sets
// them before creation and frees the tables after each test.
struct RowsCase {
    int32_t rows;
    bool fits;
};

class TableFileLimitsTest : public test::QelTest, public ::testing::WithParamInterface<RowsCase> {
protected:
    void SetUp() override {
        QelTest::SetUp();
        savedVersion_ = VersionString;
        VersionString = "5.213";
        folder_ = test::MakeTempFolder();
        ASSERT_NE(CreateMainModule(), nullptr);
        t_ = AddVariable("T");
    }
    void TearDown() override {
        FreeTableForms();
        DestroyModelStore();
        VersionString = savedVersion_;
        QelTest::TearDown();
    }
    // A table of the kind with rows rows, its last row holding 7.5.
    TTableForm* MakeTable(int32_t kind, int32_t rows) {
        // Create is given just the kind, so the size and the Parametric column's variable have to
        // be in these globals first.
        TableRows[kind] = rows;
        TableCols[kind] = 1;
        if (kind == ParametricTableKind) ParametricColumnVars = {static_cast<int16_t>(t_)};
        TTableForm* table = KeepTableForm(TTableForm::Create(kind));
        // The value sits in the last row alone, so finding 7.5 there after reading shows that the
        // end of the table was kept.
        if (table) table->SetmyCell(kind, rows, 1, 7.5L, 1);
        return table;
    }
    void ExpectRefused(const std::string& path, int32_t rows) {
        EXPECT_EQ(ErrorCode, ErrTableTooLargeToStore);
        // The message must name the true size, for example "32768 rows and 1 columns", so a count
        // cut to 16 bits would show here.
        EXPECT_NE(ErrorBoxText(ErrorCode).find(std::to_string(rows) + " rows and 1 columns"), std::string::npos)
            << ErrorBoxText(ErrorCode);
        EXPECT_FALSE(platform::FileExists(path)) << "nothing written";
    }
    std::string Path(const std::string& name) const { return platform::JoinPath(folder_, name); }

    std::string folder_, savedVersion_;
    int32_t t_ = 0;
};

TEST_P(TableFileLimitsTest, AStoredParametricTableKeepsEveryRunOrIsRefused) {
    const auto [rows, fits] = GetParam();
    TTableForm* table = MakeTable(ParametricTableKind, rows);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(TableFitsStoredSection(*table), fits);
    const std::string path = Path("t.par");
    // Cleared so that a code found afterwards comes from StoreTable.
    ErrorCode = 0;
    ASSERT_EQ(StoreTable(*table, path, "Heater.qel"), fits);
    if (!fits) {
        ExpectRefused(path, rows);
        EXPECT_EQ(TableFormOf(ParametricTableKind), table) << "the open table stays";
        return;
    }
    TTableWindowRect rect;
    std::unique_ptr<TTableForm> back = RetrieveParametricTable(path, "Heater.qel", rect);
    ASSERT_NE(back, nullptr) << ErrorBoxText(ErrorCode);
    EXPECT_EQ(TableRows[ParametricTableKind], rows);
    EXPECT_EQ(back->Columns[0].Values[static_cast<std::size_t>(rows)], 7.5L);
}

TEST_P(TableFileLimitsTest, ALookupFileKeepsEveryRowOrIsRefusedAndTextTakesThemAll) {
    const auto [rows, fits] = GetParam();
    TTableForm* table = MakeTable(LookupTableKind, rows);
    ASSERT_NE(table, nullptr);
    const std::string binary = Path("t.lkt");
    ErrorCode = 0;
    ASSERT_EQ(SaveLookupTable(*table, binary), fits);
    if (!fits) ExpectRefused(binary, rows);
    // The text form has no such limit: the table can always be kept that way.
    ASSERT_TRUE(SaveLookupTable(*table, Path("t.txt"))) << ErrorBoxText(ErrorCode);
    // A refused table has no binary file to reopen, so just the text copy is read back.
    for (const std::string& path : fits ? std::vector<std::string>{binary, Path("t.txt")} : std::vector<std::string>{Path("t.txt")}) {
        std::unique_ptr<TTableForm> back = OpenLookupTable(path);
        ASSERT_NE(back, nullptr) << path << ": " << ErrorBoxText(ErrorCode);
        EXPECT_EQ(TableRows[LookupTableKind], rows) << path;
        EXPECT_EQ(back->Columns[0].Values[static_cast<std::size_t>(rows)], 7.5L) << path;
    }
}

// 32767 is the largest signed 16-bit value and 32768 the first beyond it. 100000 cut to 16 bits
// would be 34464 unsigned or -31072 signed, a wrong count either way.
INSTANTIATE_TEST_SUITE_P(Rows, TableFileLimitsTest,
                         ::testing::Values(RowsCase{32767, true}, RowsCase{32768, false}, RowsCase{100000, false}));

}  // namespace
}  // namespace qel
