// Lookup files found on disk, read in their text and binary forms, kept and read
// again when they change, and their columns found by name or number.
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/errors/ErrorState.h"
#include "core/lookup/LookupFileList.h"
#include "core/lookup/LookupFileReader.h"
#include "core/model/TableSection.h"
#include "core/text/StringPool.h"
#include "core/text/TextCase.h"
#include "platform/FileNames.h"
#include "support/QelTest.h"

namespace qel {
namespace {

// Gives each test two temporary folders: programFolder_ is the one offered to the search by name,
// while files in folder_ are reached by their full path. Files read are kept in the global list
// LookupFiles, which several tests check directly, so it has to be empty again when a test ends.
class LookupFilesTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        folder_ = test::MakeTempFolder();
        programFolder_ = test::MakeTempFolder();
        LookupSearchFolders = [this] { return std::vector<std::string>{programFolder_}; };
    }
    // Next is read before the record is freed, and the head moves on each time, so the list ends
    // up null for the next test.
    void TearDown() override {
        while (LookupFiles) {
            TLookupFile* next = LookupFiles->Next;
            FreeLookupFile(LookupFiles);
            LookupFiles = next;
        }
        QelTest::TearDown();
    }
    static void WriteText(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // A failed write is reported, but the assertion returns from this helper only; the calling
    // test goes on.
    static void WriteLkt(const std::string& path, const TTableSection& s) {
        ASSERT_EQ(WriteFileAtomically(path, EncodeLookupTableFile(s)), 0);
    }
    // Three rows of scale * (column * 10 + row), with the column counted from 0 and the row from
    // 1. Scale 1 gives 1, 2, 3 and 11, 12, 13; scale 2 doubles them, so the first value of Time
    // tells which version of a file was read.
    static TTableSection TwoColumns(Extended scale) {
        TTableSection s;
        s.Rows = 3;
        for (int c = 0; c < 2; ++c) {
            TSectionColumn col;
            // A carriage return parts the name from its unit in brackets; after reading, they come
            // back as Name "Time" and Units "s".
            col.Name = c == 0 ? "Time\r[s]" : "Flow";
            for (int r = 1; r <= 3; ++r) col.Values.push_back(scale * (c * 10 + r));
            col.Entered.assign(3, 1);
            s.Columns.push_back(col);
        }
        return s;
    }
    std::string folder_, programFolder_;
};

TEST_F(LookupFilesTest, TextFileWithHeaderLinesGivesFormatsNamesAndUnits) {
    const std::string path = platform::JoinPath(folder_, "steam.txt");
    // The -1 has the rows counted from the lines after the headers, here five, and the -2
    // announces two columns with one header line each. The third row uses a tab to show that
    // blanks and tabs both part cells.
    WriteText(path, "-1 -2\r\nF2 Temperature [C]\r\nE3 Pressure\r\n"
                    "10 1.2\r\n20 2.3\r\n30\t4.2\r\n40 7.4\r\n50 12.3\r\n");
    TLookupFile* file = nullptr;
    ASSERT_EQ(FindLookupFile(path, file), 1) << MessageText;
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Rows, 5);
    EXPECT_EQ(file->Cols, 2);
    TLookupColumn* t = LookupColumnAt(file, 1);
    TLookupColumn* p = LookupColumnAt(file, 2);
    ASSERT_TRUE(t && p);
    EXPECT_EQ(t->Name, "Temperature");
    EXPECT_EQ(t->Units, "C");
    EXPECT_EQ(t->Format.Kind, FormatFixed);
    EXPECT_EQ(t->Format.Digits, 2);
    EXPECT_EQ(p->Name, "Pressure");
    EXPECT_EQ(p->Units, "");
    EXPECT_EQ(p->Format.Kind, FormatExponential);
    EXPECT_EQ(p->Format.Digits, 3);
    // Columns are numbered from 1 but Values from 0, so this is the third row.
    EXPECT_EQ(p->Values[2], 4.2L);
    EXPECT_EQ(FindLookupColumn("pressure", file, 1), 2);
    // The number after # is returned as it stands: 3 is accepted although this file has only two
    // columns. Text that is no number gives BlankValue and an evaluation error.
    EXPECT_EQ(LookupColumnNumber(PoolString("#3"), file, 1), 3);
    EXPECT_EQ(LookupColumnNumber(PoolString("#x"), file, 1), BlankValue);
    EXPECT_EQ(ErrorCode, ErrEvaluationFailed);
}

// Each round empties the pool, so every text gets index 1 again. A number remembered by index
// alone would answer "#5" with the 3 of the round before.
TEST_F(LookupFilesTest, ANumberedColumnIsReadAgainWhenItsPooledTextChanged) {
    // Calls after the first take the number kept from it; a pool emptied and filled
    // again gives the same index another text, which must not be read as the old one.
    const struct {
        const char* text;
        Extended column;
    } rounds[] = {{"#3", 3}, {"#3", 3}, {"#5", 5}, {"# 2.5", 2.5L}, {"#4", 4}, {"#x", BlankValue}, {"#x", BlankValue}};
    for (const auto& round : rounds) {
        ClearStringPool();
        ClearErrorState();
        const int32_t index = PoolString(round.text);
        ASSERT_EQ(index, 1);
        // The first call reads the text and the second may use what was kept; both must give the
        // same column and the same error state.
        for (int call = 1; call <= 2; ++call) {
            // A text starting with # needs no file, so null is passed here.
            EXPECT_EQ(LookupColumnNumber(index, nullptr, 0), round.column) << round.text << ", call " << call;
            EXPECT_EQ(ErrorCode, round.column == BlankValue ? ErrEvaluationFailed : 0) << round.text;
            if (round.column == BlankValue) {
                EXPECT_EQ(MessageParams[1], round.text);
            }
            // Cleared between the calls so that the second call for "#x" has to raise the error
            // itself rather than inherit it.
            ClearErrorState();
        }
    }
}

TEST_F(LookupFilesTest, TextFileWithoutHeadersNamesItsColumns) {
    const std::string path = platform::JoinPath(folder_, "plain.dat");
    // A positive column count means that no header lines follow, so the columns get default names
    // and the automatic format.
    WriteText(path, "2 3\n1 2 3\n4 5 6\n");
    TLookupFile* file = nullptr;
    ASSERT_EQ(FindLookupFile(path, file), 1) << MessageText;
    EXPECT_EQ(LookupColumnAt(file, 3)->Name, "Column3");
    EXPECT_EQ(LookupColumnAt(file, 3)->Values[1], 6);
    EXPECT_EQ(LookupColumnAt(file, 1)->Format.Kind, FormatAutomatic);
}

TEST_F(LookupFilesTest, ANameWithoutExtensionFindsTheBinaryFileInAnyCase) {
    WriteLkt(platform::JoinPath(programFolder_, "mytable.lkt"), TwoColumns(1));
    TLookupFile* file = nullptr;
    // The name has neither folder nor extension: the loader has to add the extension, look in the
    // search folder and ignore case.
    ASSERT_EQ(FindLookupFile("MyTable", file), 1) << MessageText;
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Rows, 3);
    EXPECT_EQ(LookupColumnAt(file, 1)->Name, "Time");
    EXPECT_EQ(LookupColumnAt(file, 1)->Units, "s");
    // Third row of the second column: 1 * (10 + 3).
    EXPECT_EQ(LookupColumnAt(file, 2)->Values[2], 13);
    // Known by its file name alone from now on, whatever the case.
    TLookupFile* again = nullptr;
    EXPECT_EQ(FindLookupFile("MYTABLE.LKT", again), 1);
    EXPECT_EQ(again, file);
    // The full path with backslashes and other capitals must lead to the same record. The check on
    // Next below shows that none of these spellings added a second one.
    std::string windowsName = platform::JoinPath(programFolder_, "MyTable.lkt");
    for (char& c : windowsName) {
        if (c == '/') c = '\\';
    }
    EXPECT_EQ(FindLookupFile(windowsName, again), 1);
    EXPECT_EQ(LookupFiles->Next, nullptr);
    // These two names stand for tables of the program and give fixed numbers; no file is looked
    // for on disk.
    EXPECT_EQ(FindLookupFile("Parametric", again), ParametricTableNumber);
    EXPECT_EQ(FindLookupFile("integral", again), IntegralTableNumber);
}

// The file's modification time decides whether it is read again. The test sets that time by hand,
// since two quick writes could otherwise carry the same stamp.
TEST_F(LookupFilesTest, ANewerFileIsReadAgainAndABrokenOneKeepsTheOldContent) {
    const std::string path = platform::JoinPath(folder_, "flow.lkt");
    WriteLkt(path, TwoColumns(1));
    TLookupFile* file = nullptr;
    ASSERT_EQ(FindLookupFile(path, file), 1);
    const auto stamp = std::filesystem::last_write_time(path);
    WriteLkt(path, TwoColumns(2));
    // The content now has scale 2 but the old time, so the values of scale 1 must still be there.
    std::filesystem::last_write_time(path, stamp);
    ASSERT_EQ(FindLookupFile(path, file), 1);
    EXPECT_EQ(LookupColumnAt(file, 1)->Values[0], 1) << "an unchanged time reads nothing";
    std::filesystem::last_write_time(path, stamp + std::chrono::seconds(10));
    ASSERT_EQ(FindLookupFile(path, file), 1);
    EXPECT_EQ(LookupColumnAt(file, 1)->Values[0], 2);
    // A truncated file on disk: its message, and the values read before stay.
    WriteText(path, "junk");
    std::filesystem::last_write_time(path, stamp + std::chrono::seconds(20));
    EXPECT_EQ(FindLookupFile(path, file), 0);
    EXPECT_EQ(ErrorCode, ErrLookupFileRead);
    // The failed reload reports 0 to its caller, yet the record stays in the list with the values
    // of scale 2.
    ASSERT_NE(LookupFiles, nullptr);
    EXPECT_EQ(LookupColumnAt(LookupFiles, 1)->Values[0], 2);
}

// A solve resolves its files at every evaluation of a table function: within one
// round the date is looked at once, and the next round sees a newer file.
TEST_F(LookupFilesTest, WithinADateCheckRoundAFileIsLookedAtOnce) {
    const std::string path = platform::JoinPath(folder_, "flow.lkt");
    WriteLkt(path, TwoColumns(1));
    TLookupFile* file = nullptr;
    ASSERT_EQ(FindLookupFile(path, file), 1);
    // The stamp is taken once, when the lambda is made, so the seconds of each call count from the
    // first version of the file and not from the latest write.
    const auto saved = [&, stamp = std::filesystem::last_write_time(path)](Extended scale, int seconds) {
        WriteLkt(path, TwoColumns(scale));
        std::filesystem::last_write_time(path, stamp + std::chrono::seconds(seconds));
    };
    {
        // The round lasts as long as this object, so the braces around it mark where it ends.
        const TLookupDateCheckRound round;
        // Uses up the round's one look at the date while the file is still unchanged; the newer
        // version is saved only afterwards.
        ReloadIfChanged(file);
        saved(2, 10);
        {
            // A nested round must not count as a new one: neither the direct reload nor the search
            // by path may look at the date again.
            const TLookupDateCheckRound nested;  // a MODULE solved inside the solve
            ReloadIfChanged(file);
            ASSERT_EQ(FindLookupFile(path, file), 1);
        }
        EXPECT_EQ(LookupColumnAt(file, 1)->Values[0], 1) << "looked at once in the round";
    }
    {
        const TLookupDateCheckRound next;
        ReloadIfChanged(file);
        EXPECT_EQ(LookupColumnAt(file, 1)->Values[0], 2) << "the next round sees the newer file";
    }
    saved(3, 20);
    // No round object is alive here, so this call checks the date at once and finds scale 3.
    ReloadIfChanged(file);
    EXPECT_EQ(LookupColumnAt(file, 1)->Values[0], 3) << "outside a round every call looks";
}

// A file that is there but cannot be read says so with the system's reason, never
// as an error number alone (/proc/self/mem is a file whose reading fails).
TEST_F(LookupFilesTest, AFileThatCannotBeReadSaysWhyInWords) {
    const std::string path = platform::JoinPath(folder_, "mem.csv");
    // The link gives the unreadable file a .csv name in the test folder, and the message names
    // that path, not the link's target.
    std::filesystem::create_symlink("/proc/self/mem", path);
    ClearErrorState();
    TTableSection section;
    EXPECT_FALSE(ReadLookupFileSection(path, section));
    EXPECT_EQ(ErrorCode, ErrLookupFileUnreadable);
    EXPECT_EQ(LoadMessageText(ErrorCode), "The lookup file " + path + " cannot be read: Input/output error (I/O error 105).");
}

TEST_F(LookupFilesTest, BadFilesGiveTheirMessagesAndLeaveTheListAsItWas) {
    // The content is a std::string because the .lkt cases hold NUL bytes, at which a plain C
    // string would end.
    struct Case {
        const char* name;
        std::string content;
        int32_t error;
    } cases[] = {
        {"words.txt", "2 2\n1 2\nthree 4\n", ErrLookupCellNotNumber},
        {"short.txt", "3 2\n1 2\n3 4\n", ErrLookupFileEndsEarly},
        {"huge.txt", "2000000000 2000000000\n1 2\n", ErrLookupFileRead},
        {"nocount.txt", "rows cols\n", ErrLookupCountsLine},
        {"headers.txt", "2 -2\nF2 A\n\n1 2\n3 4\n", ErrLookupFileRead},
        {"short.lkt", std::string(16, '\0') + std::string("\x02\0\x03\0", 4) + "Ti", ErrLookupFileRead},
        {"huge.lkt", std::string(16, '\0') + "\xFF\x7F\xFF\x7F", ErrLookupFileRead},
    };
    for (const Case& c : cases) {
        ClearErrorState();
        const std::string path = platform::JoinPath(folder_, c.name);
        WriteText(path, c.content);
        TLookupFile* file = nullptr;
        EXPECT_EQ(FindLookupFile(path, file), 0) << c.name;
        EXPECT_EQ(ErrorCode, c.error) << c.name;
        // A file that fails to read must not be linked into the list, or a later search would find
        // a half-filled record.
        EXPECT_EQ(LookupFiles, nullptr) << c.name;
    }
    ClearErrorState();
    TLookupFile* file = nullptr;
    EXPECT_EQ(FindLookupFile("NoSuchTable", file), 0);
    EXPECT_EQ(ErrorCode, ErrLookupFileNotFound);
    // The message names the file with the extension that was added for the search.
    EXPECT_EQ(MessageParams[1], "NoSuchTable.LKT");
}

// Row and column counts outside what a table holds are refused before anything is
// computed from them: the most negative count has no absolute value, and a product of
// two large counts overflows.
TEST_F(LookupFilesTest, HeaderCountsOutsideTheTablesLimitsGiveTheirMessage) {
    struct Case {
        const char* header;
        int32_t error;
    };
    // The limits are met just past their edge: 2147483648 is one more than 32 bits with a sign
    // hold, and 32768 columns are one too many in either sign. 4611686018427387904 times 4 is
    // 2^64, which wraps to 0 in 64 bits and would pass a check made on the product. The count of
    // twenty nines does not fit 64 bits at all, so it fails as a number and gets the counts line
    // message.
    const Case cases[] = {
        {"1 -9223372036854775808", ErrLookupFileRead},
        {"-9223372036854775808 -9223372036854775808", ErrLookupFileRead},
        {"4611686018427387904 4", ErrLookupFileRead},
        {"9223372036854775807 9223372036854775807", ErrLookupFileRead},
        {"2147483648 1", ErrLookupFileRead},
        {"1 32768", ErrLookupFileRead},
        {"1 -32768", ErrLookupFileRead},
        {"1 0", ErrLookupFileRead},
        {"99999999999999999999 1", ErrLookupCountsLine},
        {"1 2", ErrLookupFileEndsEarly},  // within the limits, but the values are missing
    };
    for (const Case& c : cases) {
        ClearErrorState();
        TLookupFile record;
        EXPECT_FALSE(ParseLookupText(std::string(c.header) + "\r\n1\r\n", "T.TXT", record)) << c.header;
        EXPECT_EQ(ErrorCode, c.error) << c.header;
        // The record must come back without columns, so a refused header has built nothing that
        // would need freeing.
        EXPECT_EQ(record.Columns, nullptr) << c.header;
    }
}

// A file far larger than any table is not read (sparse: no disk space taken).
TEST_F(LookupFilesTest, AFileLargerThanTheReadLimitIsNotRead) {
    const std::string path = platform::JoinPath(folder_, "huge.txt");
    // The content itself is a valid table of one value, so nothing but the size can make the read
    // fail.
    WriteText(path, "1 1\r\n5\r\n");
    // The cast matters: 5 << 30 is too large for a plain int.
    std::filesystem::resize_file(path, std::uintmax_t{5} << 30);
    TLookupFile* file = nullptr;
    EXPECT_EQ(FindLookupFile(path, file), 0);
    EXPECT_EQ(ErrorCode, ErrFileTooLarge);
    EXPECT_EQ(LoadMessageText(ErrorCode), path + " is larger than 64 MB and was not read.");
    EXPECT_EQ(LookupFiles, nullptr);
}

// Columns by name and number, as the table functions ask for them at every call, over
// files that name their columns alike, in another case, with Windows-1252 letters
// (only ASCII letters match in either case), and after the file changed on disk.
TEST_F(LookupFilesTest, ColumnsAreFoundByNameAndNumberAsTheFileNowHasThem) {
    const std::string path = platform::JoinPath(folder_, "named.txt");
    // Writes one row with the values 10, 20, 30 and so on under the given header names, so a value
    // tells its column's position. The static stamp is set by the first call only; the seconds of
    // later calls count from there and make the file surely newer.
    const auto write = [&](const std::vector<std::string>& names, int seconds) {
        std::string text = "1 -" + std::to_string(names.size()) + "\r\n";
        for (const std::string& n : names) text += "A3 " + n + "\r\n";
        for (std::size_t c = 1; c <= names.size(); ++c) text += std::to_string(c * 10) + (c < names.size() ? " " : "\r\n");
        WriteText(path, text);
        static const auto stamp = std::filesystem::last_write_time(path);
        std::filesystem::last_write_time(path, stamp + std::chrono::seconds(seconds));
    };
    // The byte E9 is a small e with acute accent in Windows-1252 and C9 its capital; no ASCII case
    // rule joins the two.
    const std::string eAcute = "\xE9t\xE9", eAcuteCapital = "\xC9T\xC9";
    write({"Flow", "flow", "Temp", eAcute, "x_1"}, 0);
    TLookupFile* file = nullptr;
    ASSERT_EQ(FindLookupFile(path, file), 1) << MessageText;
    // The expected column is the first whose ASCII capitals equal the name's, found
    // here by a plain walk through the names.
    const auto firstOf = [&](const std::string& name) {
        int32_t number = 0;
        for (TLookupColumn* c = file->Columns; c && !number; c = c->Next)
            if (UpperCaseAscii(c->Name) == UpperCaseAscii(name)) number = c->Number;
        return number;
    };
    // Checks each name by both routes, directly and through its pooled text, against the plain
    // walk. A name not found must give 0 with an error, and a found one must leave no error.
    const auto check = [&](const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            ClearErrorState();
            EXPECT_EQ(FindLookupColumn(name, file, 1), firstOf(name));
            EXPECT_EQ(ErrorCode, firstOf(name) ? 0 : ErrColumnNameNotFound);
            EXPECT_EQ(LookupColumnNumber(PoolString(name), file, 1), firstOf(name));
        }
        // Runs one past each end: 0 and Cols + 1 must give null, and the numbers between must give
        // the column that carries that number.
        for (int32_t n = 0; n <= file->Cols + 1; ++n) {
            TLookupColumn* c = LookupColumnAt(file, n);
            ASSERT_EQ(c != nullptr, n >= 1 && n <= file->Cols) << n;
            if (c) {
                EXPECT_EQ(c->Number, n);
            }
        }
    };
    // Besides other spellings, this asks for the beginning of a name, a name with a letter too
    // many, and the empty name, none of which may match.
    check({"FLOW", "flow", "temp", "tEmP", eAcute, eAcuteCapital, "X_1", "x_2", "Tem", "Temps", ""});
    // Flow and flow are both in the file and equal but for case; the first of them wins.
    EXPECT_EQ(firstOf("FLOW"), 1);
    EXPECT_EQ(firstOf(eAcuteCapital), 0);
    EXPECT_EQ(file->Columns->Next->Next->Values[0], 30);

    write({"Temp", "Speed", "Flow"}, 10);
    // The record is refilled in place, so file stays usable. Flow has moved from column 1 to 3,
    // and a lookup still going by the old names would answer 1.
    ReloadIfChanged(file);
    ASSERT_EQ(file->Cols, 3);
    // The last two names existed only in the old file and must now be reported as missing.
    check({"flow", "TEMP", "speed", "x_1", eAcute});
    EXPECT_EQ(firstOf("flow"), 3);
    EXPECT_EQ(LookupColumnAt(file, 2)->Name, "Speed");
    EXPECT_EQ(LookupColumnAt(file, 3)->Values[0], 30);
}

TEST_F(LookupFilesTest, ColumnNamesMatchIgnoringCaseAndAMissingOneIsAnError) {
    const std::string path = platform::JoinPath(folder_, "t.lkt");
    WriteLkt(path, TwoColumns(1));
    TLookupFile* file = nullptr;
    ASSERT_EQ(FindLookupFile(path, file), 1);
    EXPECT_EQ(FindLookupColumn("FLOW", file, 1), 2);
    EXPECT_EQ(FindLookupColumn("Speed", file, 1), 0);
    EXPECT_EQ(ErrorCode, ErrColumnNameNotFound);
    ClearErrorState();
    // Without a file the error is the missing table window, not the missing column name.
    EXPECT_EQ(FindLookupColumn("Flow", nullptr, 0), 0);
    EXPECT_EQ(ErrorCode, ErrNoLookupTableWindow);
}

}  // namespace
}  // namespace qel
