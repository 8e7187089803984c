// The Lookup table saved to a lookup file and opened again, in both forms, and read
// by the lookup functions.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include "core/base/BinaryCodec.h"
#include "core/base/LocaleSettings.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/lookup/LookupFileReader.h"
#include "core/model/ModelStore.h"
#include "core/model/TableSection.h"
#include "core/settings/Settings.h"
#include "core/text/TextCase.h"
#include "core/lookup/LookupFileList.h"
#include "core/model/LookupFiles.h"
#include "core/text/StringPool.h"
#include "platform/FileNames.h"
#include "support/QelTest.h"
#include "support/RecordingTableViews.h"
#include "tables/LookupTableFiles.h"
#include "tables/OpenTables.h"

namespace qel {
namespace {

// Saves a small Lookup table with SaveLookupTable and opens it again with OpenLookupTable, where
// the extension of the path chooses the binary, text or comma separated form. Each test starts
// from two number columns and one string column, and the cells read back are compared with copies
// kept in expected_. The open table lives partly in globals: TableForms, TableRows and TableCols
// describe it, and LookupFileName names its file. A successful open replaces that state, while a
// failed one has to leave it as it was.
class LookupTableFilesTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        savedVersion_ = VersionString;
        // The version goes into the tag of the binary form, so a fixed one of five characters
        // keeps the bytes the tests compare the same; TearDown puts the former one back.
        VersionString = "5.213";
        folder_ = test::MakeTempFolder();
        TableRows[LookupTableKind] = 3;
        TableCols[LookupTableKind] = 3;
        table_ = TTableForm::Create(LookupTableKind);
        ASSERT_NE(table_, nullptr);
        // A header is one string, the name and then the units in brackets after a carriage return.
        // HeaderInfo takes it apart again into "T" and "C".
        table_->Columns[0].Name = "T\r[C]";
        table_->Columns[0].Format = {FormatFixed, 2};
        table_->Columns[1].Name = "P";
        table_->Columns[1].Format = {FormatExponential, 3};
        table_->Columns[2].Name = "Fluid";
        table_->Columns[2].Format = {FormatString, 0};
        const char* fluids[] = {"Water", "Dry air", "R134a"};
        for (int32_t r = 1; r <= 3; ++r) {
            table_->SetmyCell(LookupTableKind, r, 1, 10.5L * r, 1);
            // Row 2 of the second column stays blank so that the forms have to carry a blank cell
            // too. A third has no finite binary or decimal form, which shows whether a form keeps
            // the whole value or rounds it.
            if (r != 2) table_->SetmyCell(LookupTableKind, r, 2, 1.0L / 3 * r, 1);
            // A string cell holds the number PoolString gives for its text, so it goes through the
            // same call as a numeric cell.
            table_->SetmyCell(LookupTableKind, r, 3, PoolString(fluids[r - 1]), 1);
        }
    }
    void TearDown() override {
        table_.reset();
        while (LookupFiles) {
            // The next entry is taken before its owner is freed, since the link cannot be read
            // afterwards. The list fills when a test calls FindLookupFile.
            TLookupFile* next = LookupFiles->Next;
            FreeLookupFile(LookupFiles);
            LookupFiles = next;
        }
        VersionString = savedVersion_;
        QelTest::TearDown();
    }
    // Compares an opened table with expected_, so Remember or RememberAsWritten has to run before
    // the original is released. The string column is checked by its text and not by its pool
    // number.
    void ExpectSameCells(TTableForm& back) {
        ASSERT_EQ(TableRows[LookupTableKind], 3);
        for (int32_t r = 1; r <= 3; ++r) {
            for (int32_t c = 1; c <= 2; ++c) {
                // Columns counts from 0 but Values counts rows from 1, so cell (3, 2) is
                // Columns[1].Values[3].
                EXPECT_EQ(back.Columns[static_cast<std::size_t>(c - 1)].Values[static_cast<std::size_t>(r)],
                          expected_[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(r)])
                    << r << "," << c;
            }
        }
        std::string text;
        back.GetMyCell(2, 3, CellWantsString, &text);
        EXPECT_EQ(text, "Dry air");
        std::string name, units;
        back.HeaderInfo(1, name, units);
        EXPECT_EQ(name, "T");
        EXPECT_EQ(units, "C");
        EXPECT_EQ(back.Columns[1].Format.Kind, FormatExponential);
    }
    // Copies the value arrays, which lets the comparison outlive table_.
    void Remember() {
        expected_[0] = table_->Columns[0].Values;
        expected_[1] = table_->Columns[1].Values;
    }
    // What a text or CSV file gives back: the values to nine significant figures.
    void RememberAsWritten() {
        // Two cells are then replaced by what nine figures leave of them: a third becomes
        // 0.333333333 and three thirds become 1. The blank in row 2 is kept as it is.
        Remember();
        expected_[1][1] = 0.333333333L;
        expected_[1][3] = 1.0L;
    }
    std::string folder_, savedVersion_;
    std::unique_ptr<TTableForm> table_;
    std::vector<Extended> expected_[2];
};

TEST_F(LookupTableFilesTest, BinaryFileSavesAndOpensByteForByte) {
    Remember();
    const std::string path = platform::JoinPath(folder_, "Data.lkt");
    ASSERT_TRUE(SaveLookupTable(*table_, path)) << MessageText;
    std::vector<uint8_t> first;
    ASSERT_TRUE(ReadWholeFile(path, first));
    // The first form is released before the file is opened, so the cells compared can only come
    // from the file.
    table_.reset();
    // The name is asked for in capitals although the file was saved as Data.lkt, so the open must
    // not depend on the case of the name. LookupFileName then keeps the spelling that was asked
    // for.
    std::unique_ptr<TTableForm> back = OpenLookupTable(platform::JoinPath(folder_, "DATA.LKT"));
    ASSERT_NE(back, nullptr) << MessageText;
    ExpectSameCells(*back);
    EXPECT_EQ(LookupFileName, platform::JoinPath(folder_, "DATA.LKT"));
    // Saving the opened table over the same file must give identical bytes, which also covers
    // formats, headers and whatever else the cell checks pass over.
    ASSERT_TRUE(SaveLookupTable(*back, path));
    std::vector<uint8_t> second;
    ASSERT_TRUE(ReadWholeFile(path, second));
    EXPECT_EQ(second, first);
}

TEST_F(LookupTableFilesTest, TextFileSavesValuesBlanksAndStrings) {
    RememberAsWritten();
    const std::string text = LookupTableText(*table_);
    // The inner find skips the first line end, so the text compared is the first two lines. The
    // minus sign on the column count goes with a header line for each column; a file with a plain
    // count, such as "2 1" further down, goes straight on to its values.
    EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2), "3 -3\r\nF2 T [C]\r\n");
    const std::string path = platform::JoinPath(folder_, "data.txt");
    ASSERT_TRUE(SaveLookupTable(*table_, path)) << MessageText;
    table_.reset();
    std::unique_ptr<TTableForm> back = OpenLookupTable(path);
    ASSERT_NE(back, nullptr) << MessageText;
    ExpectSameCells(*back);
    // The lookup functions read the same file.
    TLookupFile* file = nullptr;
    ASSERT_EQ(FindLookupFile(path, file), 1) << MessageText;
    // The 1 was written in row 3, so index 2 shows that the columns of a lookup file count their
    // rows from 0, unlike those of the form.
    EXPECT_EQ(LookupColumnAt(file, 2)->Values[2], 1.0L);
    EXPECT_EQ(LookupColumnAt(file, 3)->IsString, 1);
}

TEST_F(LookupTableFilesTest, CommaSeparatedFileSavesValuesAndStrings) {
    RememberAsWritten();
    const std::string path = platform::JoinPath(folder_, "data.csv");
    ASSERT_TRUE(SaveLookupTable(*table_, path)) << MessageText;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    const std::string text(bytes.begin(), bytes.end());
    // No header; every value followed by the separator.
    EXPECT_EQ(text.substr(0, text.find("\r\n") + 2), "1.05000000E+01,3.33333333E-01,'Water',\r\n");
    table_.reset();
    std::unique_ptr<TTableForm> back = OpenLookupTable(path);
    ASSERT_NE(back, nullptr) << MessageText;
    for (int32_t r = 1; r <= 3; ++r) {
        for (int32_t c = 0; c < 2; ++c)
            EXPECT_EQ(back->Columns[static_cast<std::size_t>(c)].Values[static_cast<std::size_t>(r)],
                      expected_[c][static_cast<std::size_t>(r)]);
    }
    std::string fluid;
    back->GetMyCell(2, 3, CellWantsString, &fluid);
    EXPECT_EQ(fluid, "Dry air");
}

// A value goes into a text or CSV file with nine significant figures, as the
// lookup functions show it, and never with the noise of its last binary digits.
TEST_F(LookupTableFilesTest, ValuesAreWrittenAsEightDigitExponentials) {
    // The stored value, its text in the file and the value expected from that text. The sum of 0.1
    // and 0.7 may differ from 0.8 in its last bits, but both round to 8.00000000E-01 and so it
    // reads back as 0.8. A blank is written as an ordinary large number and is recognized as blank
    // again when read.
    struct Case {
        Extended value;
        const char* written;
        Extended readBack;
    };
    const Case cases[] = {
        {0.82L, "8.20000000E-01", 0.82L},
        {0.1L + 0.7L, "8.00000000E-01", 0.8L},
        {-1234.56789012L, "-1.23456789E+03", -1234.56789L},
        {6.02214076E23L, "6.02214076E+23", 6.02214076E23L},
        {1.0E-300L, "1.00000000E-300", 1.0E-300L},
        {0.0L, "0.00000000E+00", 0.0L},
        {BlankValue, "9.99000000E+3998", BlankValue},
    };
    // The old form goes before the counts change, because those counts describe the form that is
    // open.
    table_.reset();
    TableRows[LookupTableKind] = static_cast<int32_t>(std::size(cases));
    TableCols[LookupTableKind] = 1;
    table_ = TTableForm::Create(LookupTableKind);
    ASSERT_NE(table_, nullptr);
    table_->Columns[0].Format = {FormatFixed, 2};
    for (std::size_t r = 0; r < std::size(cases); ++r)
        table_->SetmyCell(LookupTableKind, static_cast<int32_t>(r + 1), 1, cases[r].value, 1);
    for (const char* file : {"v.csv", "v.txt"}) {
        const std::string path = platform::JoinPath(folder_, file);
        ASSERT_TRUE(SaveLookupTable(*table_, path)) << MessageText;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadWholeFile(path, bytes));
        // The line end put in front lets the first row be searched for like the others, from the
        // end of the line before to its own separator and line end. This way no value can match as
        // a part of a longer one.
        const std::string text = "\n" + std::string(bytes.begin(), bytes.end());
        const char separator = std::string(file) == "v.csv" ? ',' : '\t';
        for (const Case& c : cases) {
            EXPECT_NE(text.find("\n" + std::string(c.written) + separator + "\r\n"), std::string::npos)
                << file << ": " << c.written << " in\n" << text;
        }
        std::unique_ptr<TTableForm> back = OpenLookupTable(path);
        ASSERT_NE(back, nullptr) << file << ": " << ErrorBoxText(ErrorCode);
        for (std::size_t r = 0; r < std::size(cases); ++r)
            EXPECT_EQ(back->Columns[0].Values[r + 1], cases[r].readBack) << file << " " << cases[r].written;
        // The table just opened takes the place of the saved one, so v.txt is written from the
        // values v.csv gave back. The same texts are expected, since a value already rounded to
        // nine figures does not change when rounded again.
        table_.reset(back.release());
    }
}

TEST_F(LookupTableFilesTest, AFileThatCannotBeReadOpensNothing) {
    // The file was never written, so the open has to fail before it touches the table made in
    // SetUp.
    EXPECT_EQ(OpenLookupTable(platform::JoinPath(folder_, "none.lkt")), nullptr);
    EXPECT_EQ(ErrorCode, ErrLookupFileNotFound);
    EXPECT_NE(TableForms[LookupTableKind], nullptr) << "the open table stays";
}

// Every form writes every row; the text form's header lines carry the format letter
// and one digit, the units in brackets; string cells go between single quotes.
TEST_F(LookupTableFilesTest, EachFormWritesEveryRowAndReadsBackTheSameTable) {
    table_.reset();
    TableRows[LookupTableKind] = 24;
    TableCols[LookupTableKind] = 2;
    table_ = TTableForm::Create(LookupTableKind);
    ASSERT_NE(table_, nullptr);
    table_->Columns[0].Name = "Speed\r[m/s]";
    table_->Columns[0].Format = {FormatFixed, 3};
    table_->Columns[1].Name = "Fluid";
    // Twelve digits do not fit the single digit a text header has room for, so the header reads
    // S9, while the binary form keeps the 12.
    table_->Columns[1].Format = {FormatString, 12};
    for (int32_t r = 1; r <= 24; ++r) {
        table_->SetmyCell(LookupTableKind, r, 1, r * 0.125L, 1);
        table_->SetmyCell(LookupTableKind, r, 2, PoolString("F" + std::to_string(r)), 1);
    }
    // One blank among the numbers, compared below like any other row in each of the files.
    table_->SetmyCell(LookupTableKind, 5, 1, BlankValue, 1);
    struct Case {
        const char* file;
        // Line ends expected in the file. The text form has one line of counts, two headers and 24
        // rows, together 27; the comma separated form has the rows alone. A 0 marks a binary file,
        // whose bytes are not counted as lines.
        std::size_t lines;
        std::string start;
    } cases[] = {
        {"t.txt", 1 + 2 + 24, "24 -2\r\nF3 Speed [m/s]\r\nS9 Fluid\r\n1.25000000E-01\t'F1'\t\r\n"},
        {"t.dat", 1 + 2 + 24, "24 -2\r\n"},
        {"t.csv", 24, "1.25000000E-01,'F1',\r\n"},
        {"t.lkt", 0, std::string(1, static_cast<char>(VersionString.size() + 1)) + "W" + VersionString},
        {"t.lktx", 0, std::string(1, static_cast<char>(VersionString.size() + 1)) + "W" + VersionString},
    };
    for (const Case& c : cases) {
        const std::string path = platform::JoinPath(folder_, c.file);
        ASSERT_TRUE(SaveLookupTable(*table_, path)) << c.file << ": " << MessageText;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadWholeFile(path, bytes));
        const std::string text(bytes.begin(), bytes.end());
        // Searching backwards from position 0 can match at the very start or nowhere, so this
        // tests how the file begins. For a binary file that is a length byte of 6 and then
        // "W5.213".
        EXPECT_EQ(text.rfind(c.start, 0), 0u) << c.file << ": " << text.substr(0, 60);
        if (c.lines) {
            EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), c.lines) << c.file;
        }
        std::unique_ptr<TTableForm> back = OpenLookupTable(path);
        ASSERT_NE(back, nullptr) << c.file << ": " << ErrorBoxText(ErrorCode);
        ASSERT_EQ(TableRows[LookupTableKind], 24) << c.file;
        ASSERT_EQ(back->Columns.size(), 2u) << c.file;
        for (int32_t r = 1; r <= 24; ++r) {
            EXPECT_EQ(back->Columns[0].Values[static_cast<std::size_t>(r)], table_->Columns[0].Values[static_cast<std::size_t>(r)])
                << c.file << " row " << r;
            std::string fluid;
            back->GetMyCell(r, 2, CellWantsString, &fluid);
            EXPECT_EQ(fluid, "F" + std::to_string(r)) << c.file;
        }
        // The comma separated form has no header lines, so names and formats cannot come back from
        // it.
        if (std::string(c.file) != "t.csv") {
            EXPECT_EQ(back->Columns[0].Name, "Speed\r[m/s]") << c.file;
            EXPECT_EQ(back->Columns[0].Format.Kind, FormatFixed) << c.file;
            EXPECT_EQ(back->Columns[1].Format.Kind, FormatString) << c.file;
        }
        // The binary form keeps the digits whole; the text form one figure of them.
        if (LookupFormOf(path) == LookupFileForm::Binary) {
            EXPECT_EQ(back->Columns[1].Format.Digits, 12) << c.file;
        }
        EXPECT_EQ(back->LookupFile, UpperCaseAscii(path));
        // The table saved stays the one written next.
        back.reset();
        // Opening the file made back the open table. After it is released the globals are set by
        // hand to describe table_ again, before the next case saves it.
        TableForms[LookupTableKind] = table_.get();
        TableRows[LookupTableKind] = 24;
        TableCols[LookupTableKind] = 2;
    }
}

// The binary form: tag, section, the window's rectangle written and never applied.
TEST_F(LookupTableFilesTest, TheBinaryFormEndsWithTheWindowRectangle) {
    test::RecordingTableViews views;
    // The client size given here is what the last eight bytes of the file are checked against.
    views.clientWidth = 300;
    views.clientHeight = 200;
    views.Install();
    // A second form made from the section of table_ is kept as the open one, while table_ itself
    // still owns the original.
    TTableForm* shown = KeepTableForm(TTableForm::CreateFromSection(table_->MakeSection()));
    ASSERT_NE(shown, nullptr);
    const std::vector<uint8_t> bytes = LookupTableBinary(*shown);
    ByteWriter section;
    WriteTableSection(section, table_->MakeSection());
    // Sixteen bytes of tag, then the section, then four 16-bit numbers for the rectangle. The
    // version text with its length byte and letter takes seven of the sixteen.
    ASSERT_EQ(bytes.size(), 16 + section.Size() + 8);
    EXPECT_EQ(bytes[0], VersionString.size() + 1);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 2 + static_cast<std::ptrdiff_t>(VersionString.size())), "W" + VersionString);
    EXPECT_TRUE(std::equal(section.Data().begin(), section.Data().end(), bytes.begin() + 16));
    // The reader starts eight bytes before the end. With a client area of 300 by 200 the last two
    // numbers are twice the first two, 600 and 400.
    ByteReader rect(bytes.data() + bytes.size() - 8, 8);
    EXPECT_EQ(rect.I16(), 300);
    EXPECT_EQ(rect.I16(), 200);
    EXPECT_EQ(rect.I16(), 600);
    EXPECT_EQ(rect.I16(), 400);
    const std::string path = platform::JoinPath(folder_, "r.lkt");
    ASSERT_EQ(WriteFileAtomically(path, bytes), 0);
    std::unique_ptr<TTableForm> back = OpenLookupTable(path);
    ASSERT_NE(back, nullptr) << ErrorBoxText(ErrorCode);
    EXPECT_EQ(back->Caption, "Lookup Table: " + UpperCaseAscii(path));
    EXPECT_EQ(LookupTableBinary(*back), LookupTableBinary(*back)) << "stable";
}

// Where the decimal separator is a comma a CSV file is separated by ";" and reads back
// with its columns, in that setting and in the other.
TEST_F(LookupTableFilesTest, ACommaSeparatedFileWrittenWithDecimalCommasReadsBack) {
    RememberAsWritten();
    DecimalSeparator = ',';
    // The character sets are built for one decimal separator, so they are rebuilt whenever
    // DecimalSeparator changes, here and in the loop below.
    BuildCharacterSets(',');
    const std::string path = platform::JoinPath(folder_, "comma.csv");
    ASSERT_TRUE(SaveLookupTable(*table_, path)) << MessageText;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.substr(0, text.find("\r\n") + 2), "1,05000000E+01;3,33333333E-01;'Water';\r\n");
    // The file is the same in both passes, so its separator must be recognized whatever the
    // current setting is. The pass with the point comes last and leaves that setting behind.
    for (const char separator : {',', '.'}) {
        DecimalSeparator = separator;
        BuildCharacterSets(separator);
        std::unique_ptr<TTableForm> back = OpenLookupTable(path);
        ASSERT_NE(back, nullptr) << ErrorBoxText(ErrorCode);
        ASSERT_EQ(back->Columns.size(), 3u) << separator;
        EXPECT_EQ(back->Columns[0].Values[1], 10.5L) << separator;
        EXPECT_EQ(back->Columns[1].Values[3], expected_[1][3]) << separator;
        table_.reset(back.release());
    }
}

// A file that cannot be read changes nothing: the open table, its counts and the file
// it came from stay.
TEST_F(LookupTableFilesTest, BadFilesLeaveTheOpenTableAsItWas) {
    // A name that no case uses, so a change of LookupFileName by a failed open would show.
    LookupFileName = "keep.lkt";
    std::string section;
    {
        ByteWriter w;
        // A well formed section, which the first case cuts in half so that the data ends in the
        // middle.
        WriteTableSection(w, table_->MakeSection());
        section.assign(w.Data().begin(), w.Data().end());
    }
    // As long as the tag in front of a section, so the damaged bytes stand where the section is
    // read. One case cuts the tag itself to nine bytes.
    const std::string tag(16, '\0');
    // Each file breaks off or goes wrong at a different point. In the text files a word stands in
    // a number column, a quote is never closed, and the second row holds one value where the first
    // row has two.
    struct Case {
        const char* file;
        std::string content;
        int32_t error;
    } cases[] = {
        {"cut.lkt", tag + section.substr(0, section.size() / 2), ErrLookupFileRead},
        {"tag.lkt", tag.substr(0, 9), ErrLookupFileRead},
        {"rows.lkt", tag + std::string("\x02\x00\xF0\x7F", 4) + std::string(40, '\0'), ErrLookupFileRead},
        {"negative.lkt", tag + std::string("\x00\x80\x00\x80", 4) + std::string(40, '\0'), ErrLookupFileRead},
        {"string.lkt", tag + std::string("\xFF\xFF", 2) + "\x01T" + std::string(14, '\0') + std::string("\x01\x00", 2) +
                           "\x01X" + std::string(29, '\0') + std::string(10, '\0') + "\x01\x04\x00\x00" +
                           std::string("\xFF\xFF\xFF\x7F", 4),
         ErrLookupFileRead},
        {"word.txt", "2 1\r\n1\r\nx\r\n", ErrLookupCellNotNumber},
        {"quote.txt", "1 1\r\n'x\r\n", ErrMissingQuoteMark},
        {"short.csv", "1,2\r\n3\r\n", ErrLookupFileEndsEarly},
    };
    for (const Case& c : cases) {
        ClearErrorState();
        const std::string path = platform::JoinPath(folder_, c.file);
        ASSERT_EQ(WriteFileAtomically(path, std::vector<uint8_t>(c.content.begin(), c.content.end())), 0);
        EXPECT_EQ(OpenLookupTable(path), nullptr) << c.file;
        EXPECT_EQ(ErrorCode, c.error) << c.file;
        // The same form must still be registered, not an equal one made anew, so the pointers are
        // compared.
        EXPECT_EQ(TableForms[LookupTableKind], table_.get()) << c.file;
        EXPECT_EQ(TableRows[LookupTableKind], 3) << c.file;
        EXPECT_EQ(TableCols[LookupTableKind], 3) << c.file;
        EXPECT_EQ(LookupFileName, "keep.lkt") << c.file;
    }
}

// A table too large for the 16-bit counts of the binary form is not written as one,
// and a file that cannot be written gives its message.
TEST_F(LookupTableFilesTest, WhatCannotBeWrittenIsRefusedWithItsMessage) {
    // A signed 16-bit count ends at 32767, so 40000 rows cannot be stored in the binary form. The
    // text form writes its counts as digits and takes the same table.
    table_->SetRowCount(40000);
    EXPECT_FALSE(SaveLookupTable(*table_, platform::JoinPath(folder_, "big.lkt")));
    EXPECT_EQ(ErrorCode, ErrTableTooLargeToStore);
    EXPECT_FALSE(platform::FileExists(platform::JoinPath(folder_, "big.lkt")));
    ClearErrorState();
    ASSERT_TRUE(SaveLookupTable(*table_, platform::JoinPath(folder_, "big.txt"))) << MessageText;
    ClearErrorState();
    // The folder does not exist, so the write itself fails. SaveLookupTableFile takes its path
    // from LookupFileName and reports the failure in a box, while the refusal above set ErrorCode
    // and showed none.
    LookupFileName = platform::JoinPath(folder_, "no such folder/t.txt");
    EXPECT_FALSE(SaveLookupTableFile());
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_NE(platform_.shownBoxes[0].text.find("t.txt"), std::string::npos) << platform_.shownBoxes[0].text;
}

// After a save the equations that look values up are compiled anew; others keep their
// code; the caption names the file.
TEST_F(LookupTableFilesTest, ASaveMakesTheLookupEquationsCompileAnew) {
    ASSERT_NE(CreateMainModule(), nullptr);
    auto* lookup = new TEquationRecord;
    // The record that must be emptied; the plain one after it in the list shows that the save does
    // not clear them all.
    lookup->Text = "y=lookup('t',1,2)";
    lookup->Tokens = {5, 244, 1};
    auto* plain = new TEquationRecord;
    plain->Text = "x=1";
    plain->Tokens = {5, 1};
    MainModule->FirstEquation = lookup;
    lookup->Next = plain;
    CurrentModule = MainModule;
    // The form passes to the open tables, where SaveLookupTableFile finds it, so table_ must not
    // be used after this.
    KeepTableForm(std::move(table_));
    LookupFileName = platform::JoinPath(folder_, "saved.txt");
    EXPECT_TRUE(SaveLookupTableFile()) << MessageText;
    // An emptied text no longer matches the equation, which is the sign that it has to be compiled
    // anew.
    EXPECT_TRUE(lookup->Text.empty());
    EXPECT_EQ(plain->Text, "x=1");
    EXPECT_EQ(TableFormOf(LookupTableKind)->Caption, "Lookup Table: " + LookupFileName);
    // The TearDown of this fixture does not remove the model store, so the test that made it does.
    DestroyModelStore();
}

}  // namespace
}  // namespace qel
