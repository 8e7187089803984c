// The Preferences dialog's rules without its widgets: the record's fields at their
// stored offsets, the plot sizes in inches and centimetres, the auto-save interval
// kept in range, the complex-algebra question, Store keeping the integration
// defaults, and the reference-fluid folder kept in its own settings file.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/base/WholeFiles.h"
#include "core/errors/ErrorState.h"
#include "core/settings/DefaultsFile.h"
#include "core/settings/Settings.h"
#include "shell/MainWindowState.h"
#include "shell/PreferencesDialogModel.h"
#include "solver/external/RefFluidProcedure.h"
#include "support/DefaultsFileCopy.h"
#include "support/QelTest.h"

namespace qel {
namespace {

class PreferencesDialogModelTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        defaults_.Make();
        // Store and Ok write files into the program folder, so it points at a copy made for this
        // test instead of the shipped data.
        platform_.programFolder = defaults_.folder;
        savedFolders_ = DirectoryList;
        savedRefFolder_ = RefFluidLibraryFolder;
    }
    void TearDown() override {
        // DirectoryList and RefFluidLibraryFolder are globals that Ok overwrites; they are put
        // back so that later tests see the values from before.
        DirectoryList = savedFolders_;
        RefFluidLibraryFolder = savedRefFolder_;
        QelTest::TearDown();
    }
    // Encodes the record as it is stored, so a test can compare bytes at fixed offsets, or the
    // whole record, rather than single fields.
    static std::vector<uint8_t> Encoded(const TPreferences& p) {
        ByteWriter w;
        EncodePreferences(w, p);
        return w.Data();
    }
    test::DefaultsFileCopy defaults_;
    std::array<std::string, 3> savedFolders_;
    std::string savedRefFolder_;
};

TEST_F(PreferencesDialogModelTest, EachControlLandsInTheRecordAtItsStoredOffset) {
    // One row per case: set changes one or two entries, and bytes is what the encoded record must
    // then hold from offset on. The control's name only labels failures.
    struct Case {
        const char* control;
        std::function<void(PreferenceEntries&)> set;
        std::size_t offset;
        std::vector<uint8_t> bytes;
    };
    // Numbers are stored low byte first: 300 minutes = 0x012C gives 2C 01, and -7 = 0xFFF9 gives
    // F9 FF. Some controls do not map one to one: the speedbar is stored inverted, gridlines off
    // fills two bytes with FF where on gives 0, bold and italic together make 3, and a plot font
    // or axis size goes into three consecutive 16-bit values.
    const Case cases[] = {
        {"MinuteEd", [](PreferenceEntries& e) { e.autosave = true, e.minutes = 300; }, 162, {0x2C, 0x01}},
        {"AllowEqualB", [](PreferenceEntries& e) { e.allowEqual = true; }, 5, {1}},
        {"LocalVarsB", [](PreferenceEntries& e) { e.routineValues = true; }, 15, {1}},
        {"HideSolutionB", [](PreferenceEntries& e) { e.hideSolution = true; }, 7, {1}},
        {"TableSumRowB", [](PreferenceEntries& e) { e.sumRow = true; }, 16, {1}},
        {"UseArrayWindowB", [](PreferenceEntries& e) { e.arraysWindow = false; }, 14, {0}},
        {"WarningsB", [](PreferenceEntries& e) { e.warnings = false; }, 19, {0}},
        {"FileListBox", [](PreferenceEntries& e) { e.recentFiles = false; }, 31, {0, 0}},
        {"SpeedbarCB (stored inverted)", [](PreferenceEntries& e) { e.speedbar = false; }, 145, {1}},
        {"SFontBox", [](PreferenceEntries& e) { e.screenFont = 3; }, 25, {3, 0}},
        {"SizeSBox", [](PreferenceEntries& e) { e.screenSize = 5; }, 27, {5, 0}},
        {"subscriptsB", [](PreferenceEntries& e) { e.subscripts = false; }, 17, {0}},
        {"CalculatedTableColorBox", [](PreferenceEntries& e) { e.calculatedColor = 12; }, 138, {12, 0}},
        {"CalculatedTableStyleBox", [](PreferenceEntries& e) { e.calculatedStyle = 2; }, 142, {2, 0}},
        {"EnteredTableColorBox", [](PreferenceEntries& e) { e.enteredColor = 9; }, 136, {9, 0}},
        {"EnteredTableStyleBox", [](PreferenceEntries& e) { e.enteredStyle = 1; }, 140, {1, 0}},
        {"CommentColorBox1", [](PreferenceEntries& e) { e.comment1Color = 14; }, 124, {14, 0}},
        {"CommentStyleBox1", [](PreferenceEntries& e) { e.comment1Style = 3; }, 128, {3, 0}},
        {"CommentColorBox2", [](PreferenceEntries& e) { e.comment2Color = 15; }, 126, {15, 0}},
        {"CommentStyleBox2", [](PreferenceEntries& e) { e.comment2Style = 2; }, 130, {2, 0}},
        {"FuncNamesBox", [](PreferenceEntries& e) { e.functionCase = 2; }, 2, {2}},
        {"KeywordBox", [](PreferenceEntries& e) { e.keywordCase = 1; }, 6, {1}},
        {"WordwrapB", [](PreferenceEntries& e) { e.wordWrap = true; }, 20, {1}},
        {"ShowLineBreakB", [](PreferenceEntries& e) { e.lineBreaks = false; }, 21, {0}},
        {"UniformcaseB", [](PreferenceEntries& e) { e.uniformCase = true; }, 3, {1}},
        {"PFontBox", [](PreferenceEntries& e) { e.printFont = 6; }, 8, {6, 0}},
        {"SizePBox", [](PreferenceEntries& e) { e.printSize = 4; }, 10, {4, 0}},
        {"PSpacingBox", [](PreferenceEntries& e) { e.lineSpacing = 2; }, 12, {2, 0}},
        {"PCommentsBox1", [](PreferenceEntries& e) { e.printComment1 = 2; }, 132, {2, 0}},
        {"PCommentsBox2", [](PreferenceEntries& e) { e.printComment2 = 1; }, 134, {1, 0}},
        {"PCalcHiliteTableBox", [](PreferenceEntries& e) { e.printCalculated = 1; }, 156, {1, 0}},
        {"PEnteredHiliteTableBox", [](PreferenceEntries& e) { e.printEntered = 2; }, 154, {2, 0}},
        {"PlotFontBox", [](PreferenceEntries& e) { e.plotFont = 2; }, 59, {2, 0, 2, 0, 2, 0}},
        {"PlotFontSize", [](PreferenceEntries& e) { e.axisSize = "14"; }, 67, {14, 0, 14, 0, 14, 0}},
        {"BoldBox, ItalicBox", [](PreferenceEntries& e) { e.bold = e.italic = true; }, 51, {3, 0, 3, 0, 3, 0}},
        {"GridCheckBox", [](PreferenceEntries& e) { e.gridlines = true; }, 76, {0, 0}},
        {"GridCheckBox off", [](PreferenceEntries& e) { e.gridlines = false; }, 76, {0xFF, 0xFF}},
        {"BorderThick", [](PreferenceEntries& e) { e.thickBorder = true; }, 75, {1}},
        {"SpinMajor, SpinMinor", [](PreferenceEntries& e) { e.majorTick = -7, e.minorTick = 10; }, 80,
         {0xF9, 0xFF, 10, 0}},
        {"SpinResolution", [](PreferenceEntries& e) { e.resolution = 3; }, 158, {3, 0}},
        {"ColorCB", [](PreferenceEntries& e) { e.copyInColor = false; }, 149, {0}},
        {"jbutton", [](PreferenceEntries& e) { e.imaginaryJ = true; }, 147, {1}},
    };
    for (const Case& c : cases) {
        // Ok writes into the global Preferences, so each row starts from the built-in settings;
        // otherwise a row could pass thanks to values left by an earlier one.
        ResetSettingsToBuiltIn();
        // Any value but 0 would do: it shows that Ok really clears the byte checked at the end.
        Preferences.Reserved18 = 7;
        PreferencesDialogModel model(96);
        // Starting from the model's own entries leaves the other controls as the record has them.
        PreferenceEntries e = model.Entries();
        c.set(e);
        EXPECT_EQ(model.Ok(e), PreferenceEntry::None) << c.control;
        const std::vector<uint8_t> bytes = Encoded(Preferences);
        // The slices below rely on the full length; the largest offset used is 162.
        ASSERT_EQ(bytes.size(), PreferencesSize);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + static_cast<long>(c.offset),
                                       bytes.begin() + static_cast<long>(c.offset + c.bytes.size())),
                  c.bytes)
            << c.control;
        // OK clears byte 18 whatever else it does.
        EXPECT_EQ(bytes[18], 0) << c.control;
    }
}

TEST_F(PreferencesDialogModelTest, PlotSizesAreShownInInchesOrCentimetresAndStoredAsPixels) {
    struct Case {
        uint8_t unitSystem;
        const char* typed;
        bool read;
        int32_t pixels;
    };
    // One plot inch is 96 * 0.875 = 84 pixels: 2.5 in give 210, and 3 cm give 3 / 2.54 * 84 =
    // 99.2, stored as 99. Spaces around the number are accepted; text that is empty, not a number
    // or infinite is refused.
    const Case cases[] = {
        {1, "3", true, 252},     // 3 in at 96 px/in, 0.875 of it per plot inch
        {0, "3", true, 99},      // 3 cm
        {1, " 2.5 ", true, 210},
        {1, "0.5", false, 0},    // 42 px: below 50
        {0, "1.5", true, 50},    // 49.6 rounds to 50, the smallest
        {1, "400", false, 0},    // 33,600 px: above 32,000
        {0, "abc", false, 0},
        {1, "", false, 0},
        {1, "inf", false, 0},
    };
    for (const Case& c : cases) {
        // The unit system chooses the unit, 1 for inches and 0 for centimetres, both for reading
        // and for showing.
        UnitSettings.UnitSystem = c.unitSystem;
        int32_t pixels = 0;
        EXPECT_EQ(ReadPlotSize(c.typed, 96, pixels), c.read) << c.typed;
        if (c.read) {
            EXPECT_EQ(pixels, c.pixels) << c.typed;
        }
    }
    UnitSettings.UnitSystem = 1;
    EXPECT_EQ(PlotSizeText(252, 96), "3.00");
    EXPECT_EQ(PlotSizeUnit(), "in");
    UnitSettings.UnitSystem = 0;
    // Pixels are whole, so a size does not always return as typed: 3 cm became 99 pixels, and 99 /
    // 84 * 2.54 = 2.99.
    EXPECT_EQ(PlotSizeText(99, 96), "2.99");
    EXPECT_EQ(PlotSizeUnit(), "cm");
}

TEST_F(PreferencesDialogModelTest, ARefusedSizeKeepsItsValueAndBeepsWhileTheRestIsApplied) {
    UnitSettings.UnitSystem = 1;
    // 300 and 200 differ from what the typed sizes give, so a kept value can be told from a newly
    // stored one.
    Preferences.PlotSize = {300, 200, 90, 30};
    PreferencesDialogModel model(96);
    PreferenceEntries e = model.Entries();
    // 0.1 in is 8.4 pixels, below the smallest size of 50, while 3 in gives 252. The axis size of
    // 200 is refused too.
    e.width = "0.1";
    e.height = "3";
    e.axisSize = "200";
    e.wordWrap = true;
    // Two entries are refused, but Ok names only the first, Width, and beeps once; the valid
    // height and word wrap are still applied.
    EXPECT_EQ(model.Ok(e), PreferenceEntry::Width);
    EXPECT_EQ(Preferences.PlotSize[0], 300);
    EXPECT_EQ(Preferences.PlotSize[1], 252);
    EXPECT_EQ(Preferences.PlotTextSizes[1], 10);
    EXPECT_EQ(Preferences.WordWrap, 1);
    EXPECT_EQ(platform_.beeps.size(), 1u);
    e.width = "3";
    // With the width corrected, the next refused entry is reported.
    EXPECT_EQ(model.Ok(e), PreferenceEntry::AxisSize);
}

TEST_F(PreferencesDialogModelTest, AnAutosaveIntervalOutOfRangeIsShownAsZeroAndBecomesZero) {
    // 300 minutes was accepted above; 1000 lies above the range and -5 below it.
    for (int16_t stored : {int16_t{1000}, int16_t{-5}}) {
        Preferences.AutosaveMinutes = stored;
        PreferencesDialogModel model(96);
        // The constructor itself corrects the stored value, before any entry is read or confirmed.
        EXPECT_EQ(Preferences.AutosaveMinutes, 0) << stored;
        const PreferenceEntries e = model.Entries();
        EXPECT_FALSE(e.autosave) << stored;
        EXPECT_EQ(e.minutes, 0) << stored;
    }
    // A checked box takes the minutes; an unchecked one turns auto-save off.
    PreferencesDialogModel model(96);
    PreferenceEntries e = model.Entries();
    e.autosave = true;
    e.minutes = 15;
    model.Ok(e);
    EXPECT_EQ(Preferences.AutosaveMinutes, 15);
    // minutes still holds 15 here, but the cleared box alone makes the stored interval 0.
    e.autosave = false;
    model.Ok(e);
    EXPECT_EQ(Preferences.AutosaveMinutes, 0);
}

TEST_F(PreferencesDialogModelTest, ComplexAlgebraInDegreeModeAsksToSwitchToRadians) {
    struct Case {
        uint8_t radians;
        int32_t answer;  // 0: no question expected
        uint8_t radiansAfter;
    };
    // Each row is the angle setting before, the queued answer and the setting after: in degrees, 6
    // switches to radians and 7 keeps degrees; already in radians, nothing is asked.
    const Case cases[] = {{0, 6, 1}, {0, 7, 0}, {1, 0, 1}};
    for (const Case& c : cases) {
        ResetSettingsToBuiltIn();
        UnitSettings.Radians = c.radians;
        // Radians and AngleFactor describe one setting and have to change together, which is why
        // both are checked after Ok.
        UnitSettings.AngleFactor = c.radians ? RadiansAngleFactor : DegreesAngleFactor;
        platform_.shownBoxes.clear();
        // An answer is queued only where a question is expected, so none is left over for the next
        // row.
        if (c.answer) platform_.answers.push_back(c.answer);
        PreferencesDialogModel model(96);
        PreferenceEntries e = model.Entries();
        e.complex = true;
        model.Ok(e);
        // Complex mode is switched on whatever the user answers about the angles.
        EXPECT_EQ(Preferences.ComplexMode, 1);
        EXPECT_EQ(UnitSettings.Radians, c.radiansAfter) << c.answer;
        EXPECT_EQ(UnitSettings.AngleFactor, c.radiansAfter ? RadiansAngleFactor : DegreesAngleFactor) << c.answer;
        ASSERT_EQ(platform_.shownBoxes.size(), c.answer ? 1u : 0u) << c.answer;
        if (c.answer) {
            EXPECT_EQ(platform_.shownBoxes[0].text, LoadMessageText(263));
        }
    }
    EXPECT_EQ(LoadMessageText(263),
              "The unit setting for angles in the Unit System dialog is degrees.  Radians are preferable for complex "
              "number calculations.  Change to radians?");
}

TEST_F(PreferencesDialogModelTest, StoreKeepsTheIntegrationDefaultsTheTolerancesDialogStored) {
    const TIntegrationSettings stored{9, 0.001L, 0.05L, 0.002L, 0.00002L, -0.01L};
    StoreIntegrationDefaults(DefaultPreferences, stored);
    // The two sets differ, so the test shows which one survives: Store carries the document's
    // preferences into the defaults, except for the integration values, which stay as they were in
    // DefaultPreferences.
    StoreIntegrationDefaults(Preferences, TIntegrationSettings{3, 0.01L, 0.1L, 0.1L, 0.01L, 0.5L});
    PreferencesDialogModel model(96);
    PreferenceEntries e = model.Entries();
    e.wordWrap = true;
    e.screenFont = 2;
    bool written = false;
    EXPECT_EQ(model.Store(e, written), PreferenceEntry::None);
    EXPECT_TRUE(written);
    EXPECT_EQ(IntegrationDefaultsOf(DefaultPreferences), stored);
    EXPECT_EQ(DefaultPreferences.WordWrap, 1);
    EXPECT_EQ(DefaultPreferences.ScreenFont, 2);
    // What the file holds now is read back as the defaults.
    DefaultPreferences = TPreferences{};
    // With the defaults emptied first, the values checked next can come only from the file Store
    // wrote.
    ASSERT_TRUE(ReadDefaultsFile());
    EXPECT_EQ(IntegrationDefaultsOf(DefaultPreferences), stored);
    EXPECT_EQ(DefaultPreferences.WordWrap, 1);
    EXPECT_EQ(DefaultPreferences.ScreenFont, 2);
}

// A defaults file that cannot be written is reported; the defaults stay those of the
// file, while OK's part (the document's preferences) is done.
TEST_F(PreferencesDialogModelTest, AStoreThatCannotWriteKeepsTheDefaultsAsTheyWere) {
    // No folder of this name is created, so writing the defaults file fails.
    platform_.programFolder = defaults_.folder + "/missing";
    const TPreferences defaults = DefaultPreferences;
    PreferencesDialogModel model(96);
    PreferenceEntries e = model.Entries();
    // Flipped rather than set, so the entry differs from the record whatever the default is.
    e.wordWrap = !e.wordWrap;
    // Starts true, so the false below has to come from Store.
    bool written = true;
    EXPECT_EQ(model.Store(e, written), PreferenceEntry::None);
    EXPECT_FALSE(written);
    EXPECT_EQ(DefaultPreferences, defaults);
    EXPECT_EQ(Preferences.WordWrap, e.wordWrap ? 1 : 0);
    EXPECT_EQ(platform_.shownBoxes.size(), 1u);
}

TEST_F(PreferencesDialogModelTest, TheFoldersAndTheReferenceFluidFolderLeaveTheRecordAlone) {
    DirectoryList = {"/models", "", "/macros"};
    RefFluidLibraryFolder.clear();
    PreferencesDialogModel model(96);
    PreferenceEntries e = model.Entries();
    EXPECT_EQ(e.folders, DirectoryList);
    // The bytes before Ok are kept to show that neither kind of folder is part of the preferences
    // record.
    const std::vector<uint8_t> before = Encoded(Preferences);
    e.folders = {"/work", "/work/lib", "/work/macros"};
    e.refFluidFolder = "/opt/reffluids/";
    model.Ok(e);
    EXPECT_EQ(DirectoryList, e.folders);
    EXPECT_EQ(RefFluidLibraryFolder, "/opt/reffluids/");
    EXPECT_EQ(Encoded(Preferences), before);
    std::vector<uint8_t> file;
    ASSERT_TRUE(ReadWholeFile(defaults_.folder + "/" + RefFluidSettingFile, file));
    // The setting file holds the folder on one line ended by CR LF, which reading takes off again.
    EXPECT_EQ(std::string(file.begin(), file.end()), "/opt/reffluids/\r\n");
    // The next start reads it back.
    RefFluidLibraryFolder.clear();
    ReadRefFluidLibrarySetting();
    EXPECT_EQ(RefFluidLibraryFolder, "/opt/reffluids/");
}

}  // namespace
}  // namespace qel
