/*
 * Checks the file of per-letter variable defaults at byte level: what the encoder writes, what the
 * decoder accepts or refuses, and what start-up does with a file in the program folder. Encoding
 * takes its table from the global VarDefaults, while decoding fills a table passed by the caller
 * and gives a reason on refusal. The start-up tests write a file, put a fresh table in
 * VarDefaults, call ReadDefaultVariableInfo and then look at VarDefaults and the message boxes.
 * The last test ties the shipped file to the built-in settings.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include "core/base/BinaryCodec.h"
#include "core/settings/DefaultsFile.h"
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "support/QelTest.h"

namespace qel {
namespace {

class DefaultVarInfoTest : public test::QelTest {
protected:
    // A well-formed file with letter T guessing 300 K.
    std::vector<uint8_t> GoodFile() {
        // The encoder reads the global VarDefaults, so making these bytes also leaves 300 K for
        // letter T in that global. A test that reads a file back through start-up must reset
        // VarDefaults afterwards, or it would pass without any reading.
        TVarDefaultsTable table;
        table['T' - 'A'].Guess = 300;
        table['T' - 'A'].Units = "K";
        VarDefaults = table;
        return EncodeDefaultVariableInfo();
    }
};

TEST_F(DefaultVarInfoTest, AStoredFileIs1675BytesAndReadsBack) {
    auto bytes = GoodFile();
    // An 11-byte header and 26 records of 64 bytes: 11 + 1664 = 1675.
    ASSERT_EQ(bytes.size(), 1675u);
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 6), "DVI_1");
    TVarDefaultsTable table;
    std::string reason;
    ASSERT_TRUE(DecodeDefaultVariableInfo(bytes, table, reason));
    EXPECT_EQ(table['T' - 'A'].Guess, 300);
    EXPECT_EQ(table['T' - 'A'].Units, "K");
}

TEST_F(DefaultVarInfoTest, MalformedFilesAreRefusedAndChangeNothing) {
    // Each case either resizes the file or overwrites one byte; -1 in value or resize turns that
    // change off. The units text has room for 30 characters, so length 31 is the first one
    // refused.
    struct Case { const char* what; std::size_t offset; int value; long resize; };
    // Offsets within the file: header at 0, letter n's record at 11 + 64 n;
    // kind at +30, digits at +31, units length at +33.
    const Case cases[] = {
        {"one byte short", 0, -1, 1674},
        {"one byte long", 0, -1, 1676},
        {"empty", 0, -1, 0},
        {"wrong header", 1, 'X', -1},
        {"header length", 0, 4, -1},
        {"units too long", 11 + 64 * 2 + 33, 31, -1},
        {"kind above 3", 11 + 64 * 5 + 30, 4, -1},
        {"digits above 9", 11 + 64 * 25 + 31, 10, -1},
        {"negative digits", 11 + 64 * 25 + 32, 0xFF, -1},
    };
    for (const auto& c : cases) {
        auto bytes = GoodFile();
        if (c.resize >= 0) bytes.resize(static_cast<std::size_t>(c.resize));
        if (c.value >= 0) bytes[c.offset] = static_cast<uint8_t>(c.value);
        TVarDefaultsTable table;
        // The mark 42 for letter A shows that a refusal leaves the caller's table alone, even when
        // the bad byte sits in letter Z's record, after 25 good ones.
        table[0].Guess = 42;
        std::string reason;
        EXPECT_FALSE(DecodeDefaultVariableInfo(bytes, table, reason)) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
        EXPECT_EQ(table[0].Guess, 42) << c.what;
    }
}

TEST_F(DefaultVarInfoTest, AHiddenKindIsAccepted) {
    auto bytes = GoodFile();
    // Offset 41 is the kind of letter A; 2 lies within the accepted range 0 to 3.
    bytes[11 + 30] = 2;
    TVarDefaultsTable table;
    std::string reason;
    EXPECT_TRUE(DecodeDefaultVariableInfo(bytes, table, reason)) << reason;
    EXPECT_EQ(table[0].Format.Kind, 2);
}

TEST_F(DefaultVarInfoTest, StartUpRefusesABadFileWithAMessageAndKeepsTheDefaults) {
    std::string dir = test::MakeTempFolder();
    platform_.programFolder = dir;
    auto bytes = GoodFile();
    bytes[11 + 30] = 9;
    ASSERT_EQ(WriteFileAtomically(dir + "/qel_dflt.dvi", bytes), 0);
    // GoodFile() left its own table in the global, so the built-in one is put back before the
    // read.
    VarDefaults = TVarDefaultsTable{};
    ReadDefaultVariableInfo();
    EXPECT_EQ(VarDefaults, TVarDefaultsTable{});
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_NE(platform_.shownBoxes[0].text.find("qel_dflt.dvi"), std::string::npos);
    EXPECT_EQ(ErrorCode, 0);
    std::filesystem::remove_all(dir);
}

TEST_F(DefaultVarInfoTest, StartUpReadsAGoodFile) {
    std::string dir = test::MakeTempFolder();
    platform_.programFolder = dir;
    ASSERT_EQ(WriteFileAtomically(dir + "/QEL_DFLT.DVI", GoodFile()), 0);
    VarDefaults = TVarDefaultsTable{};
    ReadDefaultVariableInfo();
    EXPECT_EQ(VarDefaults['T' - 'A'].Guess, 300);
    EXPECT_TRUE(platform_.shownBoxes.empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

// The shipped QEL_DFLT.DVI is what the program's writer makes of the built-in defaults.
TEST_F(DefaultVarInfoTest, TheShippedFileHoldsTheBuiltInDefaults) {
    std::vector<uint8_t> shipped;
    ASSERT_TRUE(ReadWholeFile(test::ProgramDataFolder() + "/QEL_DFLT.DVI", shipped));
    // The encoder works from the current settings, so they must be the built-in ones before the
    // comparison.
    ResetSettingsToBuiltIn();
    EXPECT_EQ(shipped, EncodeDefaultVariableInfo());
    TVarDefaultsTable table;
    std::string reason;
    ASSERT_TRUE(DecodeDefaultVariableInfo(shipped, table, reason)) << reason;
    EXPECT_EQ(table['X' - 'A'].Guess, 1);
    EXPECT_EQ(table['X' - 'A'].Lower, -InfiniteValue);
    EXPECT_EQ(table['X' - 'A'].Format, (TNumberFormat{3, 4}));
}

}  // namespace
}  // namespace qel
