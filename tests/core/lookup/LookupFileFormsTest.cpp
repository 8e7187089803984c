// The text and comma-separated lookup files read into a Lookup table section: counts,
// header lines, the cells between blanks, tabs and separators, string cells, and the
// messages of files that are not what they say.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/lookup/LookupFileReader.h"
#include "core/model/TableWindows.h"
#include "core/text/StringPool.h"
#include "support/QelTest.h"

namespace qel {
namespace {

class LookupFileFormsTest : public test::QelTest {
protected:
    void TearDown() override {
        ListSeparator = ',';
        QelTest::TearDown();
    }
    static std::string Number(Extended v) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.10Lg", v);
        return buffer;
    }
    // The cells of a section as text: numbers as they read, strings in quotes, "-"
    // for a blank, row by row.
    static std::string Cells(const TTableSection& s) {
        std::string out;
        for (int32_t r = 0; r < s.Rows; ++r) {
            if (r) out += "/";
            for (std::size_t c = 0; c < s.Columns.size(); ++c) {
                if (c) out += " ";
                const Extended v = s.Columns[c].Values[static_cast<std::size_t>(r)];
                if (v == BlankValue) out += "-";
                else if (s.Columns[c].IsString) out += "'" + GetPooledString(static_cast<int32_t>(v)) + "'";
                else out += Number(v);
            }
        }
        return out;
    }
};

TEST_F(LookupFileFormsTest, TextFilesGiveTheirRowsColumnsAndCells) {
    struct Case {
        const char* name;
        std::string text;
        int32_t rows, cols;
        std::string cells;
    } cases[] = {
        // Counts from the lines that follow the header lines.
        {"-1 -2", "-1 -2\r\nF3 Speed [m/s]\r\nN4 x\r\n1 2\r\n3 4\r\n5 6\r\n7 8\r\n9 10\r\n", 5, 2, "1 2/3 4/5 6/7 8/9 10"},
        {"positive count", "2 3\r\n1 2 3\r\n4 5 6\r\n", 2, 3, "1 2 3/4 5 6"},
        {"list separator", "1 3\r\n1,2,3\r\n", 1, 3, "1 2 3"},
        {"tabs", "1 3\r\n1\t2\t3\r\n", 1, 3, "1 2 3"},
        {"two tabs enclose a blank", "1 3\r\n1\t\t3\r\n", 1, 3, "1 - 3"},
        {"quoted text", "1 2\r\n'a b'\t7\t\r\n", 1, 2, "'a b' 7"},
        {"double quotes too", "1 1\r\n\"Dry air\"\r\n", 1, 1, "'Dry air'"},
        {"empty quotes are blank", "1 1\r\n''\r\n", 1, 1, "-"},
        {"cells past the columns are passed over", "2 2\r\n1 2 9 9\r\n3 4\r\n", 2, 2, "1 2/3 4"},
        {"a short line continues on the next", "2 2\r\n1\r\n2 9\r\n3 4\r\n", 2, 2, "1 2/3 4"},
        {"blank lines at the end count for nothing", "-1 1\r\n1\r\n2\r\n\r\n\r\n", 2, 1, "1/2"},
        {"lines end with LF alone", "2 2\n1 2\n3 4", 2, 2, "1 2/3 4"},
        {"infinity", "1 2\r\nINF -2.5E1\r\n", 1, 2, Number(InfiniteValue) + " -25"},
    };
    for (const Case& c : cases) {
        ClearErrorState();
        TTableSection s;
        ASSERT_TRUE(ParseLookupText(c.text, "T.TXT", s)) << c.name << ": " << ErrorBoxText(ErrorCode);
        EXPECT_EQ(s.WindowKind, LookupWindowKind) << c.name;
        EXPECT_EQ(s.Rows, c.rows) << c.name;
        EXPECT_EQ(static_cast<int32_t>(s.Columns.size()), c.cols) << c.name;
        EXPECT_EQ(Cells(s), c.cells) << c.name;
    }
}

TEST_F(LookupFileFormsTest, HeaderLinesGiveFormatTitleAndUnits) {
    struct Case {
        const char* header;
        uint8_t kind;
        int16_t digits;
        const char* title;
    } cases[] = {
        {"F3 Speed [m/s]", FormatFixed, 3, "Speed\r[m/s]"},
        {"E2 Flow rate [kg/s]", FormatExponential, 2, "Flow rate\r[kg/s]"},
        // N is no letter the reader knows: automatic.
        {"N4 x", FormatAutomatic, 4, "x"},
        // One figure only: the title starts at the fourth character.
        {"E12 x", FormatExponential, 1, " x"},
        {"f5 lower case", FormatFixed, 5, "lower case"},
        {"S0 Fluid", FormatString, 0, "Fluid"},
        {"Ax Name", FormatAutomatic, 3, "Name"},
        {"   F1 T [C]   \t", FormatFixed, 1, "T\r[C]"},
    };
    for (const Case& c : cases) {
        ClearErrorState();
        TTableSection s;
        ASSERT_TRUE(ParseLookupText(std::string("1 -1\r\n") + c.header + "\r\n1\r\n", "T.TXT", s)) << c.header;
        ASSERT_EQ(s.Columns.size(), 1u);
        EXPECT_EQ(s.Columns[0].Format.Kind, c.kind) << c.header;
        EXPECT_EQ(s.Columns[0].Format.Digits, c.digits) << c.header;
        EXPECT_EQ(s.Columns[0].Name, c.title) << c.header;
    }
    // Without header lines the columns are new Lookup columns.
    TTableSection s;
    ASSERT_TRUE(ParseLookupText("1 2\r\n1 2\r\n", "T.TXT", s));
    EXPECT_EQ(s.Columns[1].Name, "Column2");
    EXPECT_EQ(s.Columns[1].Format.Kind, DefaultColumnFormat.Kind);
    EXPECT_EQ(s.Columns[1].Format.Digits, DefaultColumnFormat.Digits);
}

TEST_F(LookupFileFormsTest, CommaSeparatedFilesCountTheirColumnsFromTheFirstLine) {
    struct Case {
        const char* name;
        std::string text;
        char listSeparator;
        int32_t rows, cols;
        std::string cells;
    } cases[] = {
        {"two numbers", "1,2\r\n3,4\r\n", ',', 2, 2, "1 2/3 4"},
        {"a separator at the end", "1,2,\r\n3,4,\r\n", ',', 2, 2, "1 2/3 4"},
        // Written where the decimal separator is a comma: ";" and decimal commas,
        // read back in either setting.
        {"semicolons here", "1,5;2,25;\r\n3;4;\r\n", ';', 2, 2, "1.5 2.25/3 4"},
        {"semicolons elsewhere", "1,5;2,25;\r\n3;4;\r\n", ',', 2, 2, "1.5 2.25/3 4"},
        {"strings", "'Water',1,\r\n'Dry air',2,\r\n", ',', 2, 2, "'Water' 1/'Dry air' 2"},
        {"blank lines between rows", "1,2\r\n\r\n3,4\r\n\r\n", ',', 2, 2, "1 2/3 4"},
    };
    for (const Case& c : cases) {
        ClearErrorState();
        ListSeparator = c.listSeparator;
        TTableSection s;
        ASSERT_TRUE(ParseLookupCsv(c.text, "T.CSV", s)) << c.name << ": " << ErrorBoxText(ErrorCode);
        EXPECT_EQ(s.Rows, c.rows) << c.name;
        EXPECT_EQ(static_cast<int32_t>(s.Columns.size()), c.cols) << c.name;
        EXPECT_EQ(Cells(s), c.cells) << c.name;
    }
}

TEST_F(LookupFileFormsTest, BadTextFilesGiveTheirMessagesAndLeaveTheSectionAlone) {
    struct Case {
        const char* name;
        std::string text;
        bool csv;
        int32_t error;
        const char* param1;
    } cases[] = {
        {"missing quote", "1 1\r\n'abc\r\n", false, ErrMissingQuoteMark, ""},
        {"a word among numbers", "2 1\r\n1\r\nabc\r\n", false, ErrLookupCellNotNumber, "2"},
        {"a NUL byte", std::string("1 1\r\n1\0", 7) + "2\r\n", false, ErrLookupCellNotNumber, "1"},
        {"missing header line", "2 -2\r\nF2 A\r\n\r\n1 2\r\n3 4\r\n", false, ErrLookupFileRead, "T.TXT"},
        {"header lines only", "5 -2\r\nF2 A\r\nF2 B\r\n", false, ErrLookupFileEndsEarly, "T.TXT"},
        {"too few cells", "3 2\r\n1 2\r\n3 4\r\n", false, ErrLookupFileEndsEarly, "T.TXT"},
        {"counts beyond the file", "2000000000 30000\r\n1\r\n", false, ErrLookupFileEndsEarly, "T.TXT"},
        {"no counts", "rows cols\r\n", false, ErrLookupCountsLine, "T.TXT"},
        {"empty file", "", false, ErrLookupFileEmpty, "T.TXT"},
        {"csv short row at the end", "1,2\r\n3\r\n", true, ErrLookupFileEndsEarly, "T.TXT"},
        {"csv word", "1,2\r\nx,4\r\n", true, ErrLookupCellNotNumber, "2"},
        {"csv blank", "\r\n \r\n", true, ErrLookupFileEmpty, "T.TXT"},
    };
    for (const Case& c : cases) {
        ClearErrorState();
        TTableSection s;
        s.Rows = 77;
        const bool read = c.csv ? ParseLookupCsv(c.text, "T.TXT", s) : ParseLookupText(c.text, "T.TXT", s);
        EXPECT_FALSE(read) << c.name;
        EXPECT_EQ(ErrorCode, c.error) << c.name;
        EXPECT_EQ(MessageParams[1], c.param1) << c.name;
        EXPECT_EQ(s.Rows, 77) << c.name;
    }
    // The messages say what is wrong where, in words, without an error number.
    const struct {
        std::string text;
        bool csv;
        const char* message;
    } said[] = {
        {"", true, "The lookup file T.CSV holds no values."},
        {"3 2\r\n1 2\r\n3 4\r\n", false, "The lookup file T.CSV ends in row 3: it announces 3 rows of 2 values."},
        {"1,2\r\n3\r\n", true, "The lookup file T.CSV ends in row 2: it announces 2 rows of 2 values."},
        {"rows cols\r\n", false,
         "The first line of the lookup file T.CSV must hold the number of rows and the number of columns; it holds "
         "\"rows cols\"."},
        {"1,2\r\n3,4x\r\n", true,
         "Row 2, column 2 of the lookup file T.CSV holds \"4x\", which is not a number.  (A text cell is written between "
         "single quotes.)"},
    };
    for (const auto& c : said) {
        ClearErrorState();
        TTableSection s;
        EXPECT_FALSE(c.csv ? ParseLookupCsv(c.text, "T.CSV", s) : ParseLookupText(c.text, "T.CSV", s));
        EXPECT_EQ(LoadMessageText(ErrorCode), c.message);
    }
}

// Files written on any system: CR LF, LF alone and CR alone end a line alike, in the
// counts, the header lines, the counted rows and the cells.
TEST_F(LookupFileFormsTest, EveryLineEndReadsAlike) {
    struct Case {
        const char* name;
        std::string text;  // lines ended by "|"
        bool csv;
        int32_t rows, cols;
        std::string cells;
    } cases[] = {
        {"counted rows, header lines", "-1 -2|F2 Temperature [C]|E3 Pressure|10 1.2|20 2.3||", false, 2, 2, "10 1.2/20 2.3"},
        {"given counts, strings", "2 2|'Water' 1|'Dry air' 2|", false, 2, 2, "'Water' 1/'Dry air' 2"},
        {"short lines continue", "2 2|1|2 9|3 4", false, 2, 2, "1 2/3 4"},
        {"comma-separated", "1,2,|3,4,||", true, 2, 2, "1 2/3 4"},
        {"comma-separated, one column", "1|2|3", true, 3, 1, "1/2/3"},
    };
    for (const Case& c : cases) {
        for (const char* end : {"\r\n", "\n", "\r"}) {
            std::string text;
            for (const char ch : c.text) text += ch == '|' ? std::string(end) : std::string(1, ch);
            const std::string what = std::string(c.name) + (end[0] == '\n' ? " LF" : end[1] ? " CR LF" : " CR");
            ClearErrorState();
            TTableSection s;
            ASSERT_TRUE(c.csv ? ParseLookupCsv(text, "T.CSV", s) : ParseLookupText(text, "T.TXT", s))
                << what << ": " << ErrorBoxText(ErrorCode);
            EXPECT_EQ(s.Rows, c.rows) << what;
            EXPECT_EQ(static_cast<int32_t>(s.Columns.size()), c.cols) << what;
            EXPECT_EQ(Cells(s), c.cells) << what;
            if (c.text[0] == '-') {
                EXPECT_EQ(s.Columns[0].Name, "Temperature\r[C]") << what;
            }
        }
    }
}

// Row counts beyond what 16 bits hold are read as they are.
TEST_F(LookupFileFormsTest, ThirtyTwoThousandAndMoreRowsAreReadWhole) {
    std::string text = "-1 -1\r\nF1 x\r\n";
    for (int r = 1; r <= 40000; ++r) text += std::to_string(r) + "\t\r\n";
    TTableSection s;
    ASSERT_TRUE(ParseLookupText(text, "T.TXT", s)) << ErrorBoxText(ErrorCode);
    ASSERT_EQ(s.Rows, 40000);
    EXPECT_EQ(s.Columns[0].Values[32767], 32768);
    EXPECT_EQ(s.Columns[0].Values[39999], 40000);
}

// A file of many rows with a text column of as many different texts (the pool of
// strings grows by each), every value where it belongs. Its time grows with its
// size alone: bench/lookup_read_bench measures that.
TEST_F(LookupFileFormsTest, ManyRowsOfDifferentTextsReadWhole) {
    constexpr int Rows = 30000;
    std::string text;
    for (int r = 1; r <= Rows; ++r) text += "'pipe " + std::to_string(r) + "'," + std::to_string(r) + ".5," + std::to_string(-r) + ",\r\n";
    TTableSection s;
    ASSERT_TRUE(ParseLookupCsv(text, "T.CSV", s)) << ErrorBoxText(ErrorCode);
    ASSERT_EQ(s.Rows, Rows);
    ASSERT_EQ(s.Columns.size(), 3u);
    for (const int r : {1, 2, 17000, Rows}) {
        const auto row = static_cast<std::size_t>(r - 1);
        EXPECT_EQ(GetPooledString(static_cast<int32_t>(s.Columns[0].Values[row])), "pipe " + std::to_string(r));
        EXPECT_EQ(s.Columns[1].Values[row], r + 0.5L);
        EXPECT_EQ(s.Columns[2].Values[row], -r);
    }
    // The same text is the same entry; in another case it is the same string with its
    // own spelling.
    const Extended cell = s.Columns[0].Values[16999];
    EXPECT_EQ(PoolString("pipe 17000"), static_cast<int32_t>(cell));
    EXPECT_TRUE(SameStringValue(PoolString("PIPE 17000"), cell));
}

}  // namespace
}  // namespace qel
