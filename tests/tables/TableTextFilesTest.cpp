// Tables as text files: SaveTable's header and value lines (TAB or the list separator
// for .CSV, appended with a second header, string cells as quoted text, write errors
// reported), and ReadTable's free and stored forms on tables of cases.
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "core/base/LocaleSettings.h"
#include "core/base/RunState.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/model/ModelStore.h"
#include "core/text/StringPool.h"
#include "support/FaultIds.h"
#include "support/QelTest.h"
#include "tables/OpenTables.h"
#include "tables/TableTextFiles.h"

namespace qel {
namespace {

// Checks the text form of tables in both directions: numbers and whole tables are written out, and
// good and bad text is read into tables. A test sizes a Lookup table through the shared row and
// column counts, then compares the bytes of the file or the cells as displayed text. Files go to a
// temporary folder made for each test, and the separators that tests change are shared settings,
// which the teardown puts back.
class TableTextFilesTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ASSERT_NE(CreateMainModule(), nullptr);
        folder_ = test::MakeTempFolder();
    }
    void TearDown() override {
        ListSeparator = ',';
        DecimalSeparator = '.';
        FreeTableForms();
        DestroyModelStore();
        QelTest::TearDown();
    }
    // Create is given the kind alone, so both counts must be in the shared arrays before it runs.
    TTableForm& Lookup(int32_t rows, int32_t cols) {
        TableRows[LookupTableKind] = rows;
        TableCols[LookupTableKind] = cols;
        return *KeepTableForm(TTableForm::Create(LookupTableKind));
    }
    // Binary mode keeps the CR LF pairs, so tests compare exact bytes; a file that cannot be
    // opened reads as an empty string.
    std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::vector<std::string>> Cells(TTableForm& t) {
        std::vector<std::vector<std::string>> rows;
        for (int32_t r = 1; r <= TableRows[LookupTableKind]; ++r) {
            rows.emplace_back();
            for (const TTableColumn& c : t.Columns) {
                std::string text;
                t.GetMyCell(r, c.Number, CellWantsEither, &text);
                rows.back().push_back(text);
            }
        }
        return rows;
    }
    std::string folder_;
};

TEST_F(TableTextFilesTest, NumbersInTheFileForm) {
    EXPECT_EQ(TableFileNumber(1.5L), " 1.50000E+0000");
    EXPECT_EQ(TableFileNumber(-0.00125L), "-1.25000E-0003");
    EXPECT_EQ(TableFileNumber(0), " 0.00000E+0000");
    // A blank has a number of its own in the file, so an empty cell still fills its field;
    // infinity is a word without the sign position.
    EXPECT_EQ(TableFileNumber(BlankValue), " 9.99000E+3998");
    EXPECT_EQ(TableFileNumber(InfiniteValue), "INF");
    DecimalSeparator = ',';
    EXPECT_EQ(TableFileNumber(2.25L), " 2,25000E+0000");
}

TEST_F(TableTextFilesTest, SaveWritesHeaderRowsAndQuotedStrings) {
    TTableForm& t = Lookup(2, 2);
    t.Columns[0].Name = "T\r[C]";
    t.Columns[1].Name = "Fluid";
    t.Columns[1].Format.Kind = FormatString;
    t.SetmyCell(LookupTableKind, 1, 1, 1.5L, 1);
    t.SetmyCell(LookupTableKind, 1, 2, PoolString("R134a"), 1);
    const std::string path = folder_ + "/t.txt";
    ASSERT_EQ(SaveTable(t, path, false), 0);
    // The carriage return between name and units is dropped from the header. Row 2 was never set,
    // so both its cells carry the blank number, unquoted even in the string column.
    EXPECT_EQ(Read(path), "T[C]\tFluid\r\n 1.50000E+0000\t'R134a'\r\n 9.99000E+3998\t 9.99000E+3998\r\n");
    // Appended: a second header line before the new rows.
    ASSERT_EQ(SaveTable(t, path, true), 0);
    const std::string twice = Read(path);
    EXPECT_EQ(twice.substr(twice.size() / 2), twice.substr(0, twice.size() / 2));
    // A .CSV file takes the list separator, ";" under a decimal comma.
    ListSeparator = ';';
    ASSERT_EQ(SaveTable(t, folder_ + "/t.CSV", false), 0);
    EXPECT_EQ(Read(folder_ + "/t.CSV").substr(0, 12), "T[C];Fluid\r\n");
    // What was saved reads back, strings included.
    TTableForm& back = Lookup(2, 2);
    const std::string text = Read(path);
    // Reading starts after the first line feed, because the header line is not table data.
    TTableTextCursor cursor{text, text.find('\n') + 1};
    EXPECT_FALSE(ReadTable(back, cursor, false, path));
    EXPECT_EQ(Cells(back), (std::vector<std::vector<std::string>>{{"1.5", "R134a"}, {"", ""}}));
}

TEST_F(TableTextFilesTest, SaveReportsAFileThatCannotBeWritten) {
    TTableForm& t = Lookup(1, 1);
    EXPECT_NE(SaveTable(t, folder_ + "/no/such/folder/t.txt", false), 0);
    EXPECT_NE(SaveTable(t, folder_, false), 0);  // a folder
}

TEST_F(TableTextFilesTest, FreeFormCases) {
    struct Case {
        std::string text;
        std::vector<std::vector<std::string>> cells;  // 2 rows x 3 columns as shown
        int32_t error;
    };
    // Two adjacent tabs leave a cell empty. In the short-line case 3 completes row 1 from the
    // second line, and row 2 begins on the third. A bad number stops the read: with "4 x 6" the 4
    // is kept, but the good 6 after x is not stored. An unclosed quote stores nothing here. Text
    // that ends early, as after -inf, is no fault and leaves row 2 blank.
    const std::vector<Case> cases = {
        {"1 2 3\r\n4 5 6\r\n", {{"1", "2", "3"}, {"4", "5", "6"}}, 0},
        {"1,2,3\r\n4,5,6", {{"1", "2", "3"}, {"4", "5", "6"}}, 0},
        {"1\t2\t3\r\n4\t\t6\r\n", {{"1", "2", "3"}, {"4", "", "6"}}, 0},
        {"1 2 3 99 99\r\n4 5 6\r\n", {{"1", "2", "3"}, {"4", "5", "6"}}, 0},  // rest of the line skipped
        {"1 2\r\n3\r\n4 5 6\r\n", {{"1", "2", "3"}, {"4", "5", "6"}}, 0},    // short line takes the next
        {"1 2 'a b'\r\n4 5 'c'", {{"1", "2", "a b"}, {"4", "5", "c"}}, 0},
        {"1 2 3\r\n4 x 6", {{"1", "2", "3"}, {"4", "", ""}}, ErrFileRead},
        {"'a b 2 3\r\n4 5 6", {{"", "", ""}, {"", "", ""}}, ErrMissingQuoteMark},
        {"1 INF -inf", {{"1", "infinity", "-infinity"}, {"", "", ""}}, 0},
    };
    for (const Case& c : cases) {
        TTableForm& t = Lookup(2, 3);
        TTableTextCursor cursor{c.text, 0};
        const std::optional<TFault> fault = ReadTable(t, cursor, false, "T.TXT");
        EXPECT_EQ(test::FaultId(fault), c.error) << c.text;
        EXPECT_EQ(Cells(t), c.cells) << c.text;
        if (c.error == ErrFileRead) {
            EXPECT_EQ(fault->Params, (std::vector<std::string>{"in row 2", "T.TXT"}));
        }
        // Faults come back as the return value; the shared error code stays at 0.
        EXPECT_EQ(ErrorCode, 0) << c.text;
        FreeTableForms();
    }
}

TEST_F(TableTextFilesTest, StoredFormReadsFlagsAndOldBlanks) {
    Preferences.TableSumRow = 0;
    TTableForm& t = Lookup(2, 1);
    // Each line is a flag and then a value, so the leading 1 or 0 must not land in the cell;
    // 9.99E+98 is an old blank mark that becomes BlankValue.
    const std::string text = "1  1.50000000000E+0000\r\n0  9.99000000000E+0098\r\n";
    TTableTextCursor cursor{text, 0};
    EXPECT_FALSE(ReadTable(t, cursor, true, "X"));
    EXPECT_EQ(t.Columns[0].Values[1], 1.5L);
    EXPECT_EQ(t.Columns[0].Values[2], BlankValue);
    // One row for a table of two is a fault here, though the free form accepts a missing row.
    const std::string cut = "1  1.5\r\n";
    TTableTextCursor short_{cut, 0};
    EXPECT_EQ(test::FaultId(ReadTable(t, short_, true, "X")), ErrLookupFileRead);
}

}  // namespace
}  // namespace qel
