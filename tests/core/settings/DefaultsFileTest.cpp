/*
 * Checks how the program's settings block is read, validated, upgraded from older versions and
 * written again, and how the separate variable-information file and a program file with a payload
 * change where the settings come from. Most tests start from UnusualBlock(), change a few parts,
 * lay them out with Bytes() and write them as QEL.DFT in a temporary program folder.
 * ReadDefaultsFile then fills the stored defaults and the document's working copies, both of them
 * globals, so loops call ResetGlobalState before each round. A damaged block still lets the start
 * go on with built-in settings and one message, whereas a missing file makes the read return
 * false. The last fixture runs whole models after such a damaged start.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <random>
#include "core/base/BinaryCodec.h"
#include "core/settings/DefaultsFile.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelRecords.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/settings/ScreenFonts.h"
#include "core/settings/Settings.h"
#include "core/settings/DistributableHeader.h"
#include "support/ModelEventRecorder.h"
#include "support/FileSizeLimit.h"
#include "support/QelTest.h"
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

// The parts of a defaults block; Bytes() lays them out as a file of that version does.
struct DefaultsBlockParts {
    // The version chooses the layout in Bytes(): how many preference bytes are stored and whether
    // a start-up list follows. It does not alter the other parts, so a test can give an old
    // version a value that its layout drops.
    uint8_t version = 10;
    TUnitSettings units;
    TStopCriteria stop;
    TVarDefaultsTable vars;
    TPreferences prefs;
    std::array<uint8_t, 2> reservedPair{0x5A, 0xA5};
    TStartupMessageList startup;
    std::vector<uint8_t> rest;

    std::vector<uint8_t> Bytes() const {
        // All versions share the layout up to the version byte. The units and stop criteria take
        // 42 bytes and the 26 letter records 64 bytes each, so that byte stands at 42 + 1664 =
        // 1706.
        ByteWriter w;
        EncodeUnitSettings(w, units);
        EncodeStopCriteria(w, stop);
        EncodeVarDefaultsTable(w, vars);
        // The preferences are encoded apart because older versions hold just the leading part of
        // them, which is cut from this buffer below.
        ByteWriter p;
        EncodePreferences(p, prefs);
        // From version 5 on all 254 preference bytes follow the version byte, so they end at 1707
        // + 254 = 1961.
        if (version > 4) {
            w.U8(version);
            w.Bytes(p.Data().data(), 254);
        } else if (version >= 3) {
            // Versions 3 and 4 store the first 33 preference bytes, which end at 1707 + 33 = 1740.
            w.U8(version);
            w.Bytes(p.Data().data(), 33);
        } else {
            // No version byte: the first preference byte is the version.
            w.U8(version);
            // The version byte takes the place of preference byte 0, so copying starts at byte 1.
            // With 17 more bytes the preferences end at 1724.
            w.Bytes(p.Data().data() + 1, 17);
        }
        w.Bytes(reservedPair.data(), 2);
        // Version 2 has no start-up list; there the reserved pair is followed directly by the
        // rest.
        if (version >= 3) EncodeStartupMessageList(w, startup);
        w.Bytes(rest.data(), rest.size());
        return w.Data();
    }
};

// Settings unlike the shipped ones in every record, reserved bytes included.
DefaultsBlockParts UnusualBlock() {
    // Values that differ from the built-in ones make a field that was skipped, or swapped with a
    // neighbour, show up in a comparison. They must also stay within the accepted ranges, since
    // the tests for bad values change one part and expect that part to be named.
    DefaultsBlockParts b;
    b.units = {1, 1, 1, 1, 1, 1.0L};
    b.stop = {1E-8L, 1E-11L, 250, 120};
    // The values vary by letter so that a shifted record is noticed. Letter Z, i = 25, gets guess
    // 37.5, lower bound -35, an infinite upper bound, kind 1, digits 5 and units kPa. Every guess
    // stays within its bounds, from 0 for A to 37.5 for Z.
    for (int i = 0; i < 26; ++i) {
        auto& d = b.vars[i];
        d.Guess = 1.5L * i;
        d.Lower = -10 - i;
        d.Upper = i % 2 ? InfiniteValue : 1E5L;
        d.Format = {static_cast<uint8_t>(i % 4), static_cast<int16_t>(i % 10)};
        d.Units = i % 3 ? "kPa" : "";
    }
    TPreferences& p = b.prefs;
    p.LegacyTableHighlight = 2;
    p.ColoredText = 3;
    p.FunctionNameCase = 2;
    p.PrintFontSize = 4;
    // The reserved fields get values of their own because a read followed by a write must carry
    // them through unchanged.
    p.Reserved18 = 0x18;
    p.ShowWarnings = 0;
    p.WordWrap = 1;
    p.Reserved22 = {0x22, 0x23, 0x24};
    p.ScreenFont = 3;
    p.ScreenFontSize = 3;
    p.Reserved29 = 0x2929;
    p.RecentFileCount = 0;
    p.PlotSize = {400, 250, 80, 20};
    p.PlotGridlines = 2;
    p.IntegrationSmallestStep = 0.001L;
    p.IntegrationLargestStep = 0.1L;
    p.IntegrationHalveAbove = 1E-4L;
    p.IntegrationDoubleBelow = 1E-7L;
    p.CommentColors = {4, 5};
    p.TextStyles = {1, 2, 2, 1, 3, 4, 1, 2};
    p.ComplexMode = 1;
    p.ImaginaryJ = 1;
    p.Reserved148 = 0x48;
    p.Reserved150 = {1, 2, 3, 4};
    p.PrintTableStyles = {1, 2};
    p.IntegrationCheckInterval = 9;
    p.AutosaveMinutes = 0;
    for (std::size_t i = 0; i < p.Reserved164.size(); ++i) p.Reserved164[i] = static_cast<uint8_t>(0x64 + i);
    p.IntegrationFixedStep = 0.02L;
    for (std::size_t i = 0; i < p.Reserved184.size(); ++i) p.Reserved184[i] = static_cast<uint8_t>(0x84 + i);
    b.startup.Count = 2;
    // The count is 2, yet the eleventh id is 7: entries beyond the count must survive a round trip
    // as well.
    b.startup.Ids = {508, 560, 0, 0, 0, 0, 0, 0, 0, 0, 7};
    // Bytes after the known parts are kept in DefaultsReservedRest and written back at the end of
    // the block.
    b.rest = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    return b;
}

class DefaultsFileTest : public test::QelTest {
protected:
    // The base set-up runs first, then the program folder is pointed at an empty temporary one, so
    // each test sees just the files it writes itself.
    void SetUp() override {
        QelTest::SetUp();
        folder_ = test::MakeTempFolder();
        platform_.programFolder = folder_;
    }
    void TearDown() override {
        // One test points MainModule at a local record that is gone by now, so the pointer is
        // cleared before the base class tears down.
        MainModule = nullptr;
        std::error_code ec;
        // Permissions are restored before deletion so that a folder made read-only can still be
        // removed. The error code overloads keep a failure here from throwing.
        fs::permissions(folder_, fs::perms::owner_all, ec);
        fs::remove_all(folder_, ec);
        QelTest::TearDown();
    }
    std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }
    // An ASSERT needs a function that returns void. A failure ends this helper and marks the test
    // as failed, but the calling test runs on.
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
        ASSERT_EQ(WriteFileAtomically(PathOf(name), bytes), 0);
    }
    std::vector<uint8_t> FileBytes(const std::string& name) const {
        std::vector<uint8_t> out;
        // EXPECT is used because the function returns a value; after a failed read the caller
        // compares against whatever is in out.
        EXPECT_TRUE(ReadWholeFile(PathOf(name), out)) << name;
        return out;
    }
    // Fails unless exactly one box was shown. Loops must therefore clear shownBoxes before each
    // round, or the boxes of earlier rounds would be counted too.
    std::string OnlyBoxText() const {
        EXPECT_EQ(platform_.shownBoxes.size(), 1u);
        return platform_.shownBoxes.empty() ? "" : platform_.shownBoxes.back().text;
    }
    std::string folder_;
};

TEST_F(DefaultsFileTest, Version10RoundTripsByteForByte) {
    const DefaultsBlockParts parts = UnusualBlock();
    const std::vector<uint8_t> original = parts.Bytes();
    WriteFile("QEL.DFT", original);

    ASSERT_TRUE(ReadDefaultsFile());
    EXPECT_TRUE(platform_.shownBoxes.empty());
    // The stored defaults are compared first: these are what WriteDefaultsFile puts back into the
    // block. The document's copies are separate globals that may drift from them later.
    EXPECT_EQ(DefaultUnitSettings, parts.units);
    EXPECT_EQ(DefaultStopCriteria, parts.stop);
    EXPECT_EQ(StoredVarDefaults, parts.vars);
    EXPECT_EQ(DefaultPreferences, parts.prefs);
    EXPECT_EQ(StartupMessageList, parts.startup);
    // The document's copies start as the defaults.
    EXPECT_EQ(UnitSettings, parts.units);
    EXPECT_EQ(StopCriteria, parts.stop);
    EXPECT_EQ(VarDefaults, parts.vars);
    EXPECT_EQ(Preferences, parts.prefs);
    // The integration settings are gathered from the preferences: check interval 9, steps 0.001 to
    // 0.1, error limits 1E-4 for halving and 1E-7 for doubling, and fixed step 0.02.
    EXPECT_EQ(IntegrationSettings, (TIntegrationSettings{9, 0.001L, 0.1L, 1E-4L, 1E-7L, 0.02L}));
    EXPECT_EQ(ImaginaryUnitChar, 'j');
    // Font 3 with size 3 of the unusual preferences comes out as this name and 12 points, so the
    // stored numbers are choices and not point sizes.
    EXPECT_EQ(ScreenFontName, "Courier New");
    EXPECT_EQ(ScreenFontPoints, 12);

    ASSERT_TRUE(WriteDefaultsFile());
    EXPECT_EQ(FileBytes("QEL.DFT"), original);
}

TEST_F(DefaultsFileTest, ReadingTheFileTellsTheListenersWhatChangedOnce) {
    WriteFile("QEL.DFT", UnusualBlock().Bytes());
    {
        // The inner scope ends this recorder before the second read, so the second one starts with
        // nothing heard.
        test::ModelEventRecorder heard;
        ASSERT_TRUE(ReadDefaultsFile());
        EXPECT_EQ(heard.Count(ModelEvent::UnitSystemChanged), 1u);
        // A single argument in the list means one event for both records, with their bits
        // combined, instead of one event per record.
        EXPECT_EQ(heard.Arguments(ModelEvent::PreferencesChanged),
                  (std::vector<int32_t>{SettingsRecordPreferences | SettingsRecordStopCriteria}));
    }
    // The same file again changes nothing.
    test::ModelEventRecorder heard;
    ASSERT_TRUE(ReadDefaultsFile());
    EXPECT_TRUE(heard.heard.empty());
}

TEST_F(DefaultsFileTest, ComplexModeOfThePreferencesReachesTheMainProgram) {
    // ComplexMode is 1 in the unusual block, and the read has to pass it on to the record that
    // MainModule points at. TearDown clears the pointer after this local is gone.
    TModuleRecord main;
    MainModule = &main;
    WriteFile("QEL.DFT", UnusualBlock().Bytes());
    ASSERT_TRUE(ReadDefaultsFile());
    EXPECT_EQ(main.ComplexMode, 1);
}

TEST_F(DefaultsFileTest, TheFileIsFoundInAnyLetterCase) {
    WriteFile("qel.dft", UnusualBlock().Bytes());
    ASSERT_TRUE(ReadDefaultsFile());
    EXPECT_EQ(DefaultUnitSettings.UnitSystem, 1);
}

TEST_F(DefaultsFileTest, AMissingFileShowsItsMessageAndEndsTheStart) {
    // Unlike a damaged file, a missing one makes the read return false and leaves the settings as
    // they were, without a reset to the built-in ones.
    const TPreferences before = DefaultPreferences;
    EXPECT_FALSE(ReadDefaultsFile());
    EXPECT_EQ(OnlyBoxText(), LoadMessageText(ErrDefaultsFileMissing));
    EXPECT_EQ(DefaultPreferences, before);
}

TEST_F(DefaultsFileTest, AFolderInPlaceOfTheFileCountsAsMissing) {
    // The name exists here, so a check for existence alone would not be enough to give this
    // result.
    fs::create_directory(PathOf("QEL.DFT"));
    EXPECT_FALSE(ReadDefaultsFile());
    EXPECT_EQ(OnlyBoxText(), LoadMessageText(ErrDefaultsFileMissing));
}

// A block cut anywhere is refused with a message naming the file, and the program goes
// on with its built-in settings, whatever it held before.
TEST_F(DefaultsFileTest, ATruncatedFileIsRefusedAndTheBuiltInSettingsAreUsed) {
    const std::vector<uint8_t> v10 = UnusualBlock().Bytes();
    DefaultsBlockParts old = UnusualBlock();
    old.version = 3;
    // Without the trailing bytes the last byte of a version 3 block belongs to the start-up list,
    // and that of version 2 to the reserved pair. Cutting one byte then hits a required part.
    old.rest.clear();
    const std::vector<uint8_t> v3 = old.Bytes();
    old.version = 2;
    const std::vector<uint8_t> v2 = old.Bytes();
    struct Case { const std::vector<uint8_t>* block; std::size_t length; };
    // The lengths fall on and beside the borders of the parts. For version 10 the letter records
    // end at 1706, 1707 includes the version byte, 1961 ends the preferences and 1963 the reserved
    // pair. Versions 3 and 2 end their preferences at 1740 and 1724.
    const Case cases[] = {
        {&v10, 0}, {&v10, 1}, {&v10, 14}, {&v10, 42}, {&v10, 1706}, {&v10, 1707}, {&v10, 1708},
        {&v10, 1961}, {&v10, 1963}, {&v10, 1987},
        {&v3, 1740}, {&v3, 1742}, {&v3, v3.size() - 1},
        {&v2, 1724}, {&v2, v2.size() - 1},
    };
    for (const auto& c : cases) {
        test::ResetGlobalState();
        // The unusual settings are applied first, so the checks below prove that a refused file
        // brings the built-in values back and does not just leave the current ones standing.
        ASSERT_TRUE(ApplyDefaultsBlock(v10, "the test block"));
        platform_.shownBoxes.clear();
        WriteFile("QEL.DFT", std::vector<uint8_t>(c.block->begin(), c.block->begin() + c.length));
        // The read reports success although the file was refused, because the start goes on.
        EXPECT_TRUE(ReadDefaultsFile()) << c.length;
        // An empty file has a wording of its own; the other lengths name the byte after which the
        // file ends.
        const std::string reason = c.length == 0 ? "it is empty"
                                                 : "it ends after byte " + std::to_string(c.length) + ",";
        const std::string text = OnlyBoxText();
        // Searching backwards from position 0 can match at the start alone, so this tests that the
        // text begins with these words.
        EXPECT_EQ(text.rfind("The settings in " + PathOf("QEL.DFT") + " were not used: " + reason, 0), 0u) << text;
        EXPECT_NE(text.find("The program uses its built-in settings."), std::string::npos) << text;
        EXPECT_EQ(DefaultPreferences, TPreferences{}) << c.length;
        EXPECT_EQ(StoredVarDefaults, TVarDefaultsTable{}) << c.length;
        EXPECT_EQ(UnitSettings, TUnitSettings{}) << c.length;
        EXPECT_EQ(StopCriteria, TStopCriteria{}) << c.length;
        EXPECT_EQ(ImaginaryUnitChar, 'i') << c.length;
    }
    // The last byte is all that was missing.
    test::ResetGlobalState();
    platform_.shownBoxes.clear();
    WriteFile("QEL.DFT", v3);
    EXPECT_TRUE(ReadDefaultsFile());
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

// Values out of their ranges would give wrong answers without a word (a tolerance of
// 1E4000 ends Newton at once, an angle factor of 0 makes every sine 0), a run that
// never ends, or a unit system that one part reads as English and another as SI.
TEST_F(DefaultsFileTest, AValueOutOfItsRangeRefusesTheFile) {
    using Change = void (*)(DefaultsBlockParts&);
    struct Case { Change change; const char* said; };
    // Each change starts from a valid block, and the text is the beginning of the reason expected
    // for it. The angle factor depends on the unit: the block has radians with factor 1, so
    // choosing degrees alone is refused, and 0.0174533 is refused as well because it is not
    // 0.017453293. Likewise letter G fails only because its lower bound 5 is above its guess 1.
    const Case cases[] = {
        {[](DefaultsBlockParts& b) { b.stop.MaxRelResidual = 1E4000L; }, "the tolerance of the relative residuals 1e+4000"},
        {[](DefaultsBlockParts& b) { b.stop.MaxRelResidual = 0; }, "the tolerance of the relative residuals 0 is not above 0"},
        {[](DefaultsBlockParts& b) { b.stop.MaxRelResidual = std::nanl(""); }, "the tolerance of the relative residuals"},
        {[](DefaultsBlockParts& b) { b.stop.MaxVarChange = -1E-9L; }, "the tolerance of the variable changes -1e-09"},
        {[](DefaultsBlockParts& b) { b.stop.MaxVarChange = 0.5L; }, "the tolerance of the variable changes 0.5"},
        {[](DefaultsBlockParts& b) { b.stop.MaxIterations = 2000000000; }, "the iteration limit 2000000000 is not between 1"},
        {[](DefaultsBlockParts& b) { b.stop.MaxIterations = 0; }, "the iteration limit 0"},
        {[](DefaultsBlockParts& b) { b.stop.MaxElapsedTime = 2147483647; }, "the time limit 2147483647 s"},
        {[](DefaultsBlockParts& b) { b.stop.MaxElapsedTime = -1; }, "the time limit -1 s"},
        {[](DefaultsBlockParts& b) { b.units.UnitSystem = 7; }, "the unit system 7 is neither SI (0) nor English (1)"},
        {[](DefaultsBlockParts& b) { b.units.MolarBasis = 2; }, "the property basis 2"},
        {[](DefaultsBlockParts& b) { b.units.AbsoluteTemperature = 255; }, "the temperature unit 255"},
        {[](DefaultsBlockParts& b) { b.units.PressureUnit = 3; }, "the pressure unit 3"},
        {[](DefaultsBlockParts& b) { b.units.Radians = 2; }, "the angle unit 2"},
        {[](DefaultsBlockParts& b) { b.units.AngleFactor = 0; }, "the angle factor 0 is not 1 for radians"},
        {[](DefaultsBlockParts& b) { b.units.Radians = 0; }, "the angle factor 1 is not 0.017453293 for degrees"},
        {[](DefaultsBlockParts& b) { b.units.Radians = 0, b.units.AngleFactor = 0.0174533L; }, "the angle factor 0.0174533"},
        {[](DefaultsBlockParts& b) { b.vars[3].Format.Kind = 9; }, "the display kind of letter D"},
        {[](DefaultsBlockParts& b) { b.vars[4].Format.Digits = 12; }, "the digits of letter E"},
        {[](DefaultsBlockParts& b) { b.vars[5].Guess = std::nanl(""); }, "the guess nan of letter F"},
        {[](DefaultsBlockParts& b) { b.vars[6].Lower = 5, b.vars[6].Guess = 1; }, "the guess 1 of letter G is not within"},
        {[](DefaultsBlockParts& b) { b.vars[25].Upper = -InfiniteValue; }, "the guess 37.5 of letter Z is not within its bounds -35 and -1e+3999"},
        {[](DefaultsBlockParts& b) { b.version = 11; }, "its version 11 is not one this program reads"},
        {[](DefaultsBlockParts& b) { b.prefs.ComplexMode = 2; }, "the complex mode 2"},
        {[](DefaultsBlockParts& b) { b.prefs.ImaginaryJ = 7; }, "the imaginary unit 7"},
        {[](DefaultsBlockParts& b) { b.prefs.IntegrationSmallestStep = 0; }, "the integration steps 0 to 0.1"},
        {[](DefaultsBlockParts& b) { b.prefs.IntegrationLargestStep = 5; }, "the integration steps 0.001 to 5"},
        {[](DefaultsBlockParts& b) { b.prefs.IntegrationDoubleBelow = 1; }, "the integration error limits 1 and 0.0001"},
        {[](DefaultsBlockParts& b) { b.prefs.IntegrationFixedStep = 3; }, "the fixed integration step 3"},
        {[](DefaultsBlockParts& b) { b.prefs.IntegrationCheckInterval = 0; }, "the integration check interval 0"},
        {[](DefaultsBlockParts& b) { b.startup.Count = 12; }, "the count of start-up messages 12"},
        {[](DefaultsBlockParts& b) { b.startup.Ids[1] = 2000; }, "the start-up message 2000"},
    };
    for (const auto& c : cases) {
        // A fresh block per case keeps one bad value from hiding behind that of the case before.
        DefaultsBlockParts b = UnusualBlock();
        c.change(b);
        test::ResetGlobalState();
        platform_.shownBoxes.clear();
        WriteFile("QEL.DFT", b.Bytes());
        EXPECT_TRUE(ReadDefaultsFile()) << c.said;
        const std::string text = OnlyBoxText();
        EXPECT_EQ(text.rfind("The settings in " + PathOf("QEL.DFT") + " were not used: " + c.said, 0), 0u) << text;
        // All the records are checked, not just the one with the bad value: one bad field makes
        // the whole block unused, so good values from the same file must not slip in.
        EXPECT_EQ(UnitSettings, TUnitSettings{}) << c.said;
        EXPECT_FALSE(IsEnglishUnits()) << c.said;
        EXPECT_EQ(StopCriteria, TStopCriteria{}) << c.said;
        EXPECT_EQ(VarDefaults, TVarDefaultsTable{}) << c.said;
        EXPECT_EQ(Preferences, TPreferences{}) << c.said;
        EXPECT_EQ(IntegrationSettings, TIntegrationSettings{}) << c.said;
        EXPECT_EQ(StartupMessageList, TStartupMessageList{}) << c.said;
    }
}

// Random bytes are never taken for settings, whatever their length.
TEST_F(DefaultsFileTest, RandomFilesAreRefused) {
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    std::mt19937 rng(1147);
    // The sizes run from 3 and 1500 bytes, which end before the version byte at 1706, to 4096,
    // which leaves room for a whole block of any version.
    for (std::size_t size : {std::size_t{3}, std::size_t{1500}, std::size_t{1727}, std::size_t{1766},
                             std::size_t{1988}, std::size_t{4096}}) {
        for (int round = 0; round < 8; ++round) {
            std::vector<uint8_t> bytes(size);
            for (auto& b : bytes) b = static_cast<uint8_t>(rng());
            test::ResetGlobalState();
            platform_.shownBoxes.clear();
            WriteFile("QEL.DFT", bytes);
            EXPECT_TRUE(ReadDefaultsFile()) << size;
            // Just the beginning of the message is compared, since the reason depends on which
            // random value is met first.
            EXPECT_EQ(OnlyBoxText().rfind("The settings in " + PathOf("QEL.DFT") + " were not used: ", 0), 0u)
                << size;
            EXPECT_EQ(DefaultUnitSettings, TUnitSettings{}) << size;
            EXPECT_EQ(DefaultStopCriteria, TStopCriteria{}) << size;
            EXPECT_EQ(DefaultPreferences, TPreferences{}) << size;
            EXPECT_FALSE(ScreenFontName.empty());
        }
    }
}

TEST_F(DefaultsFileTest, Version5GetsAutosaveFixedIntegrationAndDerivedComments) {
    // Three old settings go in, and the comment colours and text styles that version 5 did not
    // have yet come out. The inputs step together from 0 to 3, one row for each step.
    struct Case {
        uint8_t coloredText, printCommentStyle, tableHighlight;
        std::array<int16_t, 2> colours;
        std::array<int16_t, 8> styles;
    };
    const Case cases[] = {
        {0, 0, 0, {0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {1, 1, 1, {1, 2}, {0, 0, 2, 1, 0, 0, 0, 1}},
        {2, 2, 2, {1, 2}, {1, 1, 2, 1, 0, 1, 0, 1}},
        {3, 3, 3, {1, 2}, {2, 2, 0, 0, 0, 0, 0, 2}},
    };
    for (const auto& c : cases) {
        DefaultsBlockParts b = UnusualBlock();
        b.version = 5;
        // This limit is looser than 1E-9 and must be tightened to it by the read, in the stored
        // defaults and in the document's copy.
        b.stop.MaxVarChange = 1E-6L;
        b.prefs.ColoredText = c.coloredText;
        b.prefs.LegacyPrintCommentStyle = c.printCommentStyle;
        b.prefs.LegacyTableHighlight = c.tableHighlight;
        // Fields that version 5 did not use yet.
        b.prefs.IntegrationSmallestStep = 0;
        // Zero steps and a zero check interval are refused in a version 10 file. Here they have to
        // be ignored and replaced by the built-in integration settings.
        b.prefs.IntegrationLargestStep = 0;
        b.prefs.IntegrationCheckInterval = 0;
        // Impossible-looking styles make it plain that the expected ones were derived and not read
        // from the file.
        b.prefs.TextStyles = {7, 7, 7, 7, 7, 7, 7, 7};
        b.prefs.PrintTableStyles = {5, 5};
        test::ResetGlobalState();
        WriteFile("QEL.DFT", b.Bytes());
        ASSERT_TRUE(ReadDefaultsFile());
        const std::string tag = "ColoredText " + std::to_string(c.coloredText);
        // The block stores 0 minutes, so the 10 comes from the upgrade.
        EXPECT_EQ(Preferences.AutosaveMinutes, 10) << tag;
        EXPECT_EQ(IntegrationSettings, TIntegrationSettings{}) << tag;
        EXPECT_EQ(IntegrationSettings.FixedStep, -0.004L) << tag;
        EXPECT_EQ(DefaultStopCriteria.MaxVarChange, 1E-9L) << tag;
        EXPECT_EQ(StopCriteria.MaxVarChange, 1E-9L) << tag;
        EXPECT_EQ(Preferences.CommentColors, c.colours) << tag;
        EXPECT_EQ(Preferences.TextStyles, c.styles) << tag;
        EXPECT_EQ(Preferences.PrintTableStyles, (std::array<int16_t, 2>{0, 2})) << tag;
        // Version 5 keeps its own formats and plot settings.
        EXPECT_EQ(VarDefaults[1].Format.Kind, 1) << tag;
        EXPECT_EQ(Preferences.PlotSize, (std::array<int16_t, 4>{400, 250, 80, 20})) << tag;
        EXPECT_EQ(StartupMessageList, b.startup) << tag;
    }
}

TEST_F(DefaultsFileTest, OldFilesKeepASmallerVariableChangeLimit) {
    DefaultsBlockParts b = UnusualBlock();
    b.version = 8;
    // Already below 1E-9, so the upgrade keeps it; the upgrade lowers the limit but does not raise
    // it.
    b.stop.MaxVarChange = 1E-12L;
    WriteFile("QEL.DFT", b.Bytes());
    ASSERT_TRUE(ReadDefaultsFile());
    EXPECT_EQ(StopCriteria.MaxVarChange, 1E-12L);
    // The block holds valid integration values, among them check interval 9, yet a version 8 file
    // still gets the built-in ones.
    EXPECT_EQ(IntegrationSettings, TIntegrationSettings{});
    // Version 6 and later keep their own comment settings.
    EXPECT_EQ(Preferences.CommentColors, (std::array<int16_t, 2>{4, 5}));
    EXPECT_EQ(Preferences.TextStyles, b.prefs.TextStyles);
}

TEST_F(DefaultsFileTest, Version9TakesItsIntegrationSettingsAndGetsAutosave) {
    DefaultsBlockParts b = UnusualBlock();
    b.version = 9;
    // The same 1E-6 is cut to 1E-9 in a version 5 file. Version 9 keeps it, along with its own
    // integration settings, and autosave is the one value checked here that is still filled in.
    b.stop.MaxVarChange = 1E-6L;
    WriteFile("QEL.DFT", b.Bytes());
    ASSERT_TRUE(ReadDefaultsFile());
    EXPECT_EQ(IntegrationSettings, (TIntegrationSettings{9, 0.001L, 0.1L, 1E-4L, 1E-7L, 0.02L}));
    EXPECT_EQ(StopCriteria.MaxVarChange, 1E-6L);
    EXPECT_EQ(Preferences.AutosaveMinutes, 10);
}

TEST_F(DefaultsFileTest, Version2PrintFontSizeLosesItsThousands) {
    struct Case { int16_t stored, expected; };
    // A size above 1000 loses whole thousands until it is at most 1000: 2010 becomes 10 and 2000
    // becomes 1000. Exactly 1000 stays, and so do 999 and 3.
    const Case cases[] = {{2010, 10}, {1000, 1000}, {2000, 1000}, {1001, 1}, {999, 999}, {3, 3}};
    for (const auto& c : cases) {
        DefaultsBlockParts b = UnusualBlock();
        b.version = 2;
        b.prefs.PrintFontSize = c.stored;
        test::ResetGlobalState();
        WriteFile("QEL.DFT", b.Bytes());
        ASSERT_TRUE(ReadDefaultsFile()) << c.stored;
        EXPECT_EQ(DefaultPreferences.PrintFontSize, c.expected) << c.stored;
        EXPECT_EQ(Preferences.PrintFontSize, c.expected) << c.stored;
    }
}

TEST_F(DefaultsFileTest, Version2FillsWhatItDidNotStore) {
    DefaultsBlockParts b = UnusualBlock();
    b.version = 2;
    // The stored 0 must be overruled with 1 below, while the next three values have to come
    // through as written.
    b.prefs.ShowSubscripts = 0;
    b.prefs.FunctionNameCase = 1;
    b.prefs.UseArraysWindow = 0;
    b.prefs.TableSumRow = 1;
    WriteFile("QEL.DFT", b.Bytes());
    ASSERT_TRUE(ReadDefaultsFile());
    const TPreferences& p = Preferences;
    // Read from the file.
    EXPECT_EQ(p.FunctionNameCase, 1);
    EXPECT_EQ(p.UseArraysWindow, 0);
    EXPECT_EQ(p.TableSumRow, 1);
    EXPECT_EQ(p.ColoredText, 3);
    EXPECT_EQ(p.LegacyTableHighlight, 2);  // the version byte itself
    // Set for version 2.
    EXPECT_EQ(p.Reserved18, 0);
    // This value was set to 0 in the parts, so the 1 can come only from the version 2 upgrade.
    EXPECT_EQ(p.ShowSubscripts, 1);
    EXPECT_EQ(p.ShowWarnings, 0);
    EXPECT_EQ(p.WordWrap, 0);
    EXPECT_EQ(p.ShowLineBreaks, 1);
    EXPECT_EQ(p.Reserved22, (std::array<uint8_t, 3>{1, 1, 1}));
    EXPECT_EQ(p.ScreenFont, 0);
    EXPECT_EQ(p.ScreenFontSize, 0);
    EXPECT_EQ(p.RecentFileCount, 0);
    EXPECT_EQ(p.PlotSize, (std::array<int16_t, 4>{300, 200, 90, 30}));
    EXPECT_EQ(p.PlotTextSizes, (std::array<int16_t, 4>{10, 10, 10, 10}));
    EXPECT_EQ(p.PlotGridlines, -1);
    EXPECT_EQ(p.PlotGridColor, 9);
    EXPECT_EQ(p.TickSizes, (std::array<int16_t, 2>{5, 3}));
    EXPECT_EQ(p.ComplexMode, 0);
    EXPECT_EQ(p.AutosaveMinutes, 10);
    EXPECT_EQ(p.CommentColors, (std::array<int16_t, 2>{1, 2}));
    EXPECT_EQ(p.TextStyles, (std::array<int16_t, 8>{2, 2, 0, 0, 0, 1, 0, 1}));
    // The parts contain two start-up messages, but a version 2 block has no place for them and the
    // list stays empty.
    EXPECT_EQ(StartupMessageList, TStartupMessageList{});
    // ImaginaryJ is 1 in the parts but lies beyond the stored bytes, so the built-in letter
    // applies.
    EXPECT_EQ(ImaginaryUnitChar, 'i');
    EXPECT_EQ(ScreenFontName, "MS Sans Serif");
    // The upgrade replaces the display kind for all letters but keeps the digits: letter C has
    // index 2 and still shows 2 digits.
    for (const auto& d : VarDefaults) EXPECT_EQ(d.Format.Kind, FormatAutomatic);
    EXPECT_EQ(VarDefaults[2].Format.Digits, 2);
}

TEST_F(DefaultsFileTest, Version4KeepsItsFirst33PreferenceBytesAndStartupList) {
    DefaultsBlockParts b = UnusualBlock();
    b.version = 4;
    b.prefs.PlotSize = {1, 2, 3, 4};  // beyond the 33 bytes: not stored
    // The recent file count lies within the 33 bytes and is read back as 8, in contrast to the
    // plot size just above.
    b.prefs.RecentFileCount = 8;
    b.startup.Count = 1;
    WriteFile("QEL.DFT", b.Bytes());
    ASSERT_TRUE(ReadDefaultsFile());
    const TPreferences& p = DefaultPreferences;
    EXPECT_EQ(p.ScreenFont, 3);
    EXPECT_EQ(p.Reserved29, 0x2929);
    EXPECT_EQ(p.RecentFileCount, 8);
    EXPECT_EQ(p.WordWrap, 1);
    EXPECT_EQ(p.PlotSize, (std::array<int16_t, 4>{300, 200, 90, 30}));
    EXPECT_EQ(p.ComplexMode, 0);
    EXPECT_EQ(p.CopyPlotsInColor, 0);
    EXPECT_EQ(p.Reserved184, (std::array<uint8_t, 70>{}));
    EXPECT_EQ(StartupMessageList, b.startup);
    // The rest follows the start-up list directly, so getting it back intact also shows that the
    // shorter preferences and the list were read at their right lengths.
    EXPECT_EQ(DefaultsReservedRest, b.rest);
    // Version 4 already stored formats.
    EXPECT_EQ(StoredVarDefaults[1].Format.Kind, 1);
    EXPECT_EQ(IntegrationSettings, TIntegrationSettings{});
}

// A Store writes version 10 whatever was read, and what it writes reads back as the
// program took the old file.
TEST_F(DefaultsFileTest, AStoreUpgradesAnOldFile) {
    for (uint8_t version : {2, 4, 5, 8}) {
        DefaultsBlockParts b = UnusualBlock();
        b.version = version;
        test::ResetGlobalState();
        WriteFile("QEL.DFT", b.Bytes());
        ASSERT_TRUE(ReadDefaultsFile()) << int(version);
        // Copies are taken before the write, because the reset further down wipes the globals they
        // are compared with.
        const TPreferences preferences = Preferences;
        const TStopCriteria stop = StopCriteria;
        const TVarDefaultsTable vars = VarDefaults;
        const TIntegrationSettings integration = IntegrationSettings;
        ASSERT_TRUE(WriteDefaultsFile());
        const std::vector<uint8_t> stored = FileBytes("QEL.DFT");
        // The size is checked first so that the index of the version byte is within the vector.
        ASSERT_GE(stored.size(), DefaultsBlockFixedSize);
        EXPECT_EQ(stored[DefaultsVersionOffset], 10) << int(version);

        // Without this reset the second read could seem right simply because the values of the
        // first were still in place.
        test::ResetGlobalState();
        ASSERT_TRUE(ReadDefaultsFile()) << int(version);
        EXPECT_EQ(Preferences, preferences) << int(version);
        EXPECT_EQ(StopCriteria, stop) << int(version);
        EXPECT_EQ(VarDefaults, vars) << int(version);
        EXPECT_EQ(IntegrationSettings, integration) << int(version);
    }
}

TEST_F(DefaultsFileTest, AFailedWriteLeavesTheOldFileAndIsReported) {
    const std::vector<uint8_t> original = UnusualBlock().Bytes();
    WriteFile("QEL.DFT", original);
    ASSERT_TRUE(ReadDefaultsFile());
    // A changed unit system makes the new block differ from the old file, so finding the original
    // bytes afterwards means that none of the new ones arrived.
    DefaultUnitSettings.UnitSystem = 0;
    // The temporary file cannot be written whole: the file size limit stops it, and
    // the message says so (the disk is not full).
    {
        // The limit of 16 bytes holds while this object lives. The scope ends before the file is
        // read back for comparison.
        const test::FileSizeLimit full(16);
        EXPECT_FALSE(WriteDefaultsFile());
    }
    EXPECT_EQ(OnlyBoxText(), DefaultsFilePath() + " would be larger than the largest file this system allows (its file "
                                                  "size limit): it was not written.  The disk is not full; save a smaller "
                                                  "file or raise the limit.");
    EXPECT_EQ(FileBytes("QEL.DFT"), original);
}

TEST_F(DefaultsFileTest, WritingIntoAMissingFolderIsReported) {
    // The write must report the absent folder and must not create it.
    platform_.programFolder = PathOf("gone");
    EXPECT_FALSE(WriteDefaultsFile());
    EXPECT_EQ(OnlyBoxText(), "The folder " + PathOf("gone") + " does not exist (I/O error 2).");
    EXPECT_FALSE(fs::exists(PathOf("gone")));
}

TEST_F(DefaultsFileTest, AFailedWriteIntoAnOpenFileIsReported) {
    WriteFile("copy", {1, 2, 3});
    // WriteDefaultsFile also accepts an open stream, which it writes at the current position and
    // leaves open; the caller closes it.
    std::FILE* f = std::fopen(PathOf("copy").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(WriteDefaultsFile(f));
    std::fclose(f);
    // A file opened for reading only refuses the write: EBADF, in the system's words.
    EXPECT_EQ(OnlyBoxText(), "Bad file descriptor (I/O error 109).");
    EXPECT_EQ(FileBytes("copy"), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(DefaultsFileTest, AMissingProgramFileIsReported) {
    platform_.programFile = PathOf("missing-program");
    // A valid QEL.DFT is present, so the failure comes from the program file alone: it has to be
    // readable before the settings file counts.
    WriteFile("QEL.DFT", UnusualBlock().Bytes());
    EXPECT_FALSE(ReadDefaultsFile());
    EXPECT_EQ(OnlyBoxText(), "Error 2 while reading " + PathOf("missing-program"));
}

// A program file with the payload: the defaults come from it and QEL.DFT is not read.
TEST_F(DefaultsFileTest, ADistributableProgramReadsItsOwnDefaults) {
    const DefaultsBlockParts parts = UnusualBlock();
    // The block is applied first because WriteDefaultsFile writes the current stored defaults,
    // which then become the payload.
    ASSERT_TRUE(ApplyDefaultsBlock(parts.Bytes(), "the test block"));
    const std::string program = PathOf("program");
    std::FILE* f = std::fopen(program.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The file is laid out as 5000 bytes standing for the code, 2 for an empty unit list, 5 for
    // the model, then the defaults block, the header and the marker at the very end.
    const std::string code(5000, 'x');
    std::fwrite(code.data(), 1, code.size(), f);
    // An empty unit list and a model of a few bytes: the defaults follow them.
    TDistributableHeader header;
    header.ProgramSize = header.UnitListOffset = 5000;
    // The length is given because the text begins with zero bytes, at which a plain string literal
    // would end.
    const std::string unitsAndModel("\0\0model", 7);
    std::fwrite(unitsAndModel.data(), 1, unitsAndModel.size(), f);
    // The model follows the two unit list bytes, at 5000 + 2.
    header.ModelOffset[0] = 5002;
    // The stream position is now 5000 + 7 = 5007, where the defaults block is written next.
    header.DefaultsOffset = static_cast<int32_t>(std::ftell(f));
    ASSERT_TRUE(WriteDefaultsFile(f));
    header.ModelCount = 1;
    ByteWriter tail;
    EncodeDistributableHeader(tail, header);
    // The marker goes last, behind the header, so the header can be found by counting back from
    // the end of the file.
    tail.I32(DistributableMarker);
    std::fwrite(tail.Data().data(), 1, tail.Size(), f);
    std::fclose(f);

    // This folder has no QEL.DFT and the globals are reset, so the settings found below can only
    // have come from the program file.
    test::ResetGlobalState();
    platform_.programFile = program;
    ASSERT_TRUE(ReadDefaultsFile());
    EXPECT_TRUE(platform_.shownBoxes.empty());
    EXPECT_EQ(Distributable, 1);
    EXPECT_EQ(DistributableHeader, header);
    EXPECT_EQ(DefaultPreferences, parts.prefs);
    EXPECT_EQ(StoredVarDefaults, parts.vars);
    EXPECT_EQ(DefaultsReservedRest, parts.rest);
    EXPECT_EQ(UnitSettings, parts.units);
}

TEST_F(DefaultsFileTest, ABrokenPayloadLeavesAnOrdinaryProgramThatSaysSo) {
    // An ordinary settings file is needed as well: once the payload is refused the program falls
    // back to QEL.DFT, and without it the read would return false.
    ByteWriter dft;
    EncodeDefaultsBlock(dft);
    WriteFile("QEL.DFT", dft.Data());
    const std::string program = PathOf("program");
    platform_.programFile = program;
    const std::string refused = "The models stored in " + program + " cannot be used: ";
    // The marker, but no room for the header before it.
    {
        ByteWriter w;
        // 100 zero bytes and the marker are too few to hold a header before the marker.
        w.Zeros(100);
        w.I32(DistributableMarker);
        ASSERT_EQ(WriteFileAtomically(program, w.Data()), 0);
        EXPECT_TRUE(ReadDefaultsFile());
        EXPECT_EQ(OnlyBoxText(), refused + "its header cannot be read.  The program starts without them.");
        EXPECT_EQ(Distributable, 0);
    }
    // A defaults offset that points outside the file or into the header.
    for (int32_t offset : {-5, 400, 1 << 30}) {
        test::ResetGlobalState();
        platform_.shownBoxes.clear();
        ByteWriter w;
        w.Zeros(200);
        TDistributableHeader header;
        // The other header fields are plausible, so the defaults offset is what the refusal must
        // be about.
        header.ProgramSize = header.UnitListOffset = 100;
        header.ModelCount = 1;
        header.ModelOffset[0] = 102;
        header.DefaultsOffset = offset;
        EncodeDistributableHeader(w, header);
        w.I32(DistributableMarker);
        ASSERT_EQ(WriteFileAtomically(program, w.Data()), 0);
        EXPECT_TRUE(ReadDefaultsFile()) << offset;
        EXPECT_EQ(OnlyBoxText(), refused + "its settings lie outside the file.  The program starts without them.")
            << offset;
        EXPECT_EQ(Distributable, 0) << offset;
    }
}

TEST_F(DefaultsFileTest, DefaultVariableInformationFileLayout) {
    // Index 19 is letter T, counted from A = 0.
    VarDefaults[19].Guess = 300;
    VarDefaults[19].Units = "K";
    const std::string path = PathOf("MINE.DVI");
    ASSERT_TRUE(WriteDefaultVariableInfo(path));
    const std::vector<uint8_t> bytes = FileBytes("MINE.DVI");
    ASSERT_EQ(bytes.size(), 1675u);
    // The name is stored as a length byte and five characters, then filled with zeros to 11 bytes;
    // the 26 records follow at once.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 11),
              (std::vector<uint8_t>{5, 'D', 'V', 'I', '_', '1', 0, 0, 0, 0, 0}));
    ByteWriter records;
    EncodeVarDefaultsTable(records, VarDefaults);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 11, bytes.end()), records.Data());
}

// New documents take the file's variable information; the defaults block keeps its own.
TEST_F(DefaultsFileTest, DefaultVariableInformationFileOverridesOnlyTheDocument) {
    DefaultsBlockParts b = UnusualBlock();
    WriteFile("QEL.DFT", b.Bytes());
    // Letter A gets a guess and units unlike those in QEL.DFT, so it is clear afterwards which
    // file a table came from.
    VarDefaults[0].Guess = 42;
    VarDefaults[0].Units = "m";
    ASSERT_TRUE(WriteDefaultVariableInfo(PathOf("qel_dflt.dvi")));
    const TVarDefaultsTable fromDvi = VarDefaults;

    test::ResetGlobalState();
    // The order matters: reading QEL.DFT fills both tables, and the variable-information file then
    // replaces the document's table alone.
    ASSERT_TRUE(ReadDefaultsFile());
    ReadDefaultVariableInfo();
    EXPECT_TRUE(platform_.shownBoxes.empty());
    // The path keeps the lower-case spelling of the file that was found.
    EXPECT_EQ(DefaultVarInfoFile, PathOf("qel_dflt.dvi"));
    EXPECT_EQ(VarDefaults, fromDvi);
    EXPECT_EQ(StoredVarDefaults, b.vars);

    // The write takes StoredVarDefaults and not the document's table, so the 42 for letter A does
    // not leak into QEL.DFT.
    ASSERT_TRUE(WriteDefaultsFile());
    EXPECT_EQ(FileBytes("QEL.DFT"), b.Bytes());
}

TEST_F(DefaultsFileTest, AMissingOrShortDefaultVariableInformationFile) {
    const TVarDefaultsTable before = VarDefaults;
    // This file is optional: when it is missing no box appears, and the path is set to the
    // upper-case name in the program folder.
    ReadDefaultVariableInfo();
    EXPECT_TRUE(platform_.shownBoxes.empty());
    EXPECT_EQ(DefaultVarInfoFile, PathOf("QEL_DFLT.DVI"));
    EXPECT_EQ(VarDefaults, before);

    // The lengths end inside the header, right after it, and one byte short of the full 1675.
    for (std::size_t length : {std::size_t{5}, std::size_t{11}, std::size_t{1674}}) {
        platform_.shownBoxes.clear();
        // The guess 7 goes into the bytes, and the table is then restored. Any part taken over
        // from the cut file would show as a difference from before.
        VarDefaults[0].Guess = 7;
        std::vector<uint8_t> bytes = EncodeDefaultVariableInfo();
        VarDefaults = before;
        bytes.resize(length);
        WriteFile("QEL_DFLT.DVI", bytes);
        ReadDefaultVariableInfo();
        // Refused with a message naming the file.
        EXPECT_NE(OnlyBoxText().find("QEL_DFLT.DVI"), std::string::npos) << length;
        EXPECT_EQ(VarDefaults, before) << length;
    }
}

// The shipped QEL.DFT is what the program writes from its built-in settings.
TEST_F(DefaultsFileTest, TheShippedFileHoldsTheBuiltInDefaults) {
    const std::string shipped = test::ProgramDataFolder() + "/QEL.DFT";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(shipped, bytes)) << shipped;
    ByteWriter w;
    // The globals are still the built-in ones after set-up, so this encodes the block the shipped
    // file must equal.
    EncodeDefaultsBlock(w);
    EXPECT_EQ(bytes, w.Data());

    // The read is pointed at the real data folder. TearDown deletes folder_, the temporary one, so
    // the shipped files are left alone.
    platform_.programFolder = test::ProgramDataFolder();
    ASSERT_TRUE(ReadDefaultsFile());
    EXPECT_EQ(DefaultUnitSettings, (TUnitSettings{0, 0, 0, 0, 0, 0.017453293L}));
    for (const auto& d : StoredVarDefaults) {
        EXPECT_EQ(d.Guess, 1);
        EXPECT_EQ(d.Lower, -InfiniteValue);
        EXPECT_EQ(d.Upper, InfiniteValue);
        EXPECT_EQ(d.Format, (TNumberFormat{FormatAutomatic, 4}));
        EXPECT_EQ(d.Units, "");
    }
    EXPECT_EQ(DefaultPreferences, TPreferences{});
    EXPECT_EQ(Preferences.AutosaveMinutes, 10);
    EXPECT_EQ(StartupMessageList.Count, 0);
    EXPECT_EQ(IntegrationSettings, TIntegrationSettings{});
}

// The program started from a folder whose QEL.DFT is damaged still solves models
// soundly, with its built-in settings.
class DamagedDefaultsInModelsTest : public test::SolvedTextTest {
protected:
    // The folder gets real copies of the settings, units and constants files, so a test can damage
    // QEL.DFT without touching the shipped one.
    std::string StartFolder() override {
        folder_ = test::MakeTempFolder();
        for (const char* name : {"QEL.DFT", "UNITS.TXT", "Constants.txt"})
            fs::copy_file(fs::path(test::ProgramDataFolder()) / name, fs::path(folder_) / name);
        return folder_;
    }
    void TearDown() override {
        // The base class finishes first, while the start folder still exists; the folder is
        // removed after that.
        SolvedTextTest::TearDown();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    std::string folder_;
};

TEST_F(DamagedDefaultsInModelsTest, ModelsAreSolvedWithTheBuiltInSettings) {
    using Change = void (*)(DefaultsBlockParts&);
    const Change changes[] = {
        [](DefaultsBlockParts& b) { b.stop.MaxRelResidual = 1E4000L; },  // x^2 = 2 stopped at the guess's first step
        [](DefaultsBlockParts& b) { b.units.AngleFactor = 0; },         // sin(30) = 0
        [](DefaultsBlockParts& b) { b.units.UnitSystem = 7; },
        [](DefaultsBlockParts& b) { b.stop.MaxIterations = 2000000000; },
    };
    for (const Change change : changes) {
        // The parts begin with their built-in values here, not the unusual ones, so the change is
        // the single thing wrong with the file.
        DefaultsBlockParts b;
        change(b);
        std::vector<uint8_t> bytes = b.Bytes();
        ASSERT_EQ(WriteFileAtomically(folder_ + "/QEL.DFT", bytes), 0);
        // The settings are read when the main window state is created, so the state is taken down
        // and made again for each damaged file.
        DestroyMainWindowState();
        platform_.shownBoxes.clear();
        ASSERT_TRUE(CreateMainWindowState());
        ASSERT_EQ(platform_.shownBoxes.size(), 1u);
        EXPECT_NE(platform_.shownBoxes[0].text.find(folder_ + "/QEL.DFT"), std::string::npos);
        // The three equations cover the stop criteria, the angle unit and the unit system. A bad
        // setting that slipped through would show as a wrong root, a wrong sine or a g# that is
        // not the SI value.
        Solve("x^2 = 2\r\ny = sin(30)\r\ng = g#");
        EXPECT_EQ(ErrorCode, 0) << MessageText;
        EXPECT_NEAR(static_cast<double>(ValueOf("x")), std::sqrt(2.0), 1e-9);
        // Degrees convert with the stored factor 0.017453293, close to pi/180.
        EXPECT_NEAR(static_cast<double>(ValueOf("y")), 0.5, 2e-8);
        EXPECT_EQ(ValueOf("g"), 9.80665L);
    }
}

}  // namespace
}  // namespace qel
