/*
 * Starts the program's state through CreateMainWindowState and examines the globals it fills:
 * modules, units, substances, preferences and the character sets. The test platform supplies the
 * data folder and the locale's decimal separator and collects the message boxes, so a test sets
 * the first two before creating the state and reads the boxes afterwards. DestroyMainWindowState
 * takes the state down between two starts and after each test.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include "core/functions/BuiltinFunctionRows.h"
#include "core/functions/BuiltinFunctions.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/base/LocaleSettings.h"
#include "core/errors/MessageTable.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "core/functions/Substances.h"
#include "core/units/UnitTable.h"
#include "shell/MainWindowState.h"
#include "shell/StartupReport.h"
#include "core/units/NamedConstants.h"
#include "support/QelTest.h"

namespace qel {
namespace {

class StartupTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        // Set after the base SetUp and before any start, as CreateMainWindowState looks for its
        // data files in this folder.
        platform_.programFolder = test::ProgramDataFolder();
    }
    void TearDown() override {
        // Runs also after a failed start and after a test that already destroyed the state, so an
        // early or repeated call has to be allowed.
        DestroyMainWindowState();
        QelTest::TearDown();
    }
};

TEST_F(StartupTest, StartsFromTheShippedDataFiles) {
    ASSERT_TRUE(CreateMainWindowState());
    // shownBoxes[0] is evaluated only when the check fails, which means that there is a box to
    // read.
    EXPECT_TRUE(platform_.shownBoxes.empty()) << platform_.shownBoxes[0].text;
    EXPECT_EQ(MainModule, CurrentModule);
    EXPECT_EQ(MainModule->Name, "Main");
    EXPECT_EQ(MainModule->LastLine, 999999);
    EXPECT_GT(UnitCount(), 100);
    EXPECT_GT(NamedConstants.size(), 10u);
    EXPECT_EQ(SubstanceCount, BuiltinSubstanceCount);
    EXPECT_EQ(UnitSettings.UnitSystem, 0);
    EXPECT_EQ(VarDefaults[0].Format, (TNumberFormat{3, 4}));
    EXPECT_EQ(VersionString, "5.213");
    std::string report = DescribeLoadedData();
    EXPECT_NE(report.find("SI, mass basis, C, kPa, degrees"), std::string::npos) << report;
    // Counted from the same row tables, so a new function row needs no change here.
    const std::string functions = "Built-in functions: " + std::to_string(std::size(BuiltinFunctionRows)) +
                                  ", property functions: " + std::to_string(std::size(PropertyFunctionRows));
    EXPECT_NE(report.find(functions), std::string::npos) << report;
}

TEST_F(StartupTest, WithoutTheDefaultsFileTheProgramEndsWithItsMessage) {
    std::string dir = test::MakeTempFolder();
    // An empty folder replaces the shipped one, so the defaults file cannot be found.
    platform_.programFolder = dir;
    EXPECT_FALSE(CreateMainWindowState());
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, FindMessage(ErrDefaultsFileMissing));
    std::filesystem::remove_all(dir);
}

TEST_F(StartupTest, SeparatorSetsFollowTheDecimalSeparator) {
    struct Case { char locale; char used; int notices; std::string list, range, numberChars; char op4, op12; };
    // An apostrophe is neither point nor comma: the start falls back to the comma with one notice.
    // With a comma in use, the list separator becomes ; and the range separator moves from ; to :.
    const Case cases[] = {
        {'.', '.', 0, ",", ";", "0123456789.E+-", ',', ':'},
        {',', ',', 0, ";", ":", "0123456789,E+-", ';', ':'},
        {'\'', ',', 1, ";", ":", "0123456789,E+-", ';', ':'},
    };
    for (const auto& c : cases) {
        platform_.shownBoxes.clear();
        platform_.decimalSeparator = c.locale;
        ASSERT_TRUE(CreateMainWindowState());
        EXPECT_EQ(DecimalSeparator, c.used);
        int notices = 0;
        for (const auto& b : platform_.shownBoxes)
            if (b.text == FindMessage(MsgDecimalCommaSet)) ++notices;
        EXPECT_EQ(notices, c.notices) << c.locale;
        EXPECT_EQ(std::string(1, ListSeparator), c.list);
        EXPECT_EQ(std::string(1, CharacterSets().RangeSeparator), c.range);
        EXPECT_EQ(CharacterSets().NumberChars, c.numberChars);
        // Stops the test before index 11 below could run past the end.
        ASSERT_EQ(CharacterSets().Operators.size(), 12u);
        EXPECT_EQ(CharacterSets().Operators[3], c.op4);
        EXPECT_EQ(CharacterSets().Operators[11], c.op12);
        EXPECT_EQ(CharacterSets().DigitChars, std::string("0123456789") + c.used);
        if (c.used == ',') {
            EXPECT_EQ(CharacterSets().Delimiters[11], ';');
            EXPECT_EQ(CharacterSets().Delimiters[12], ':');
            EXPECT_EQ(CharacterSets().Delimiters[13], ':');
        }
        DestroyMainWindowState();
    }
}

TEST_F(StartupTest, StartupMessagesShowTheFirstTwoTexts) {
    ASSERT_TRUE(CreateMainWindowState());
    StartupMessageList.Count = 2;
    StartupMessageList.Ids[0] = ErrCancelled;
    StartupMessageList.Ids[1] = MsgMainProgramName;
    ShowStartupMessages();
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    // Both texts share one box, in list order, with two carriage returns between them.
    EXPECT_EQ(platform_.shownBoxes[0].text, "Calculations cancelled by user.\r\rMain");
    EXPECT_EQ(platform_.shownBoxes[0].caption, FindMessage(MsgInformationCaption));
}

}  // namespace
}  // namespace qel
