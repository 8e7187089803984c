/*
 * Checks how variable names and formula text are turned into their displayed form. Names pass
 * through Greek letter replacement, accent and subscript markers, width estimation and module name
 * lookup; formula text has its decimal and list separators converted between point and comma
 * conventions. The results depend on globals such as Preferences.ShowSubscripts, FileDecimalChar,
 * DecimalSeparator and ModuleList, so the fixtures set a known state before each test and the
 * tests change it as needed.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "core/text/DisplayNames.h"
#include "core/base/LocaleSettings.h"
#include "core/model/ModelStore.h"
#include "core/settings/ScreenFonts.h"
#include "core/settings/Settings.h"
#include "support/QelTest.h"

namespace qel {
namespace {
using test::QelTest;

class DisplayNamesTest : public QelTest {
protected:
    // The base setup runs first, so the values set here are the ones the test sees.
    void SetUp() override {
        QelTest::SetUp();
        FileDecimalChar = '.';
        Preferences.ShowSubscripts = 1;
    }
    void TearDown() override {
        FileDecimalChar = '.';
        QelTest::TearDown();
    }
};

struct GreekCase {
    const char* name;
    const char* shown;
    bool symbol;
};

TEST_F(DisplayNamesTest, GreekNamesBecomeSymbolLetters) {
    // A capital Greek letter needs the whole name in capitals: DELTA gives D, but Delta gives d.
    // Text that follows without an underscore gets the marker _@, as in DELTAT to D_@T, while
    // Delta_x keeps its own underscore. The literal "v_\xA5" "2" is in two parts because a hex
    // escape would otherwise take the 2 as another digit.
    const GreekCase cases[] = {
        {"alpha_dot", "a\\.", true},
        {"DELTA", "D", true},
        {"Delta", "d", true},
        {"PI", "PI", false},
        {"DELTAT", "D_@T", true},
        {"deltaP_1", "d_@P_1", true},
        {"Delta_x", "d_x", true},
        {"ALPHA", "a", true},      // no capital alpha in the table
        {"ETA", "h", true},
        {"OMEGA", "W", true},
        {"omega", "w", true},
        {"PHI", "F", true},
        {"psi", "y", true},
        {"THETA", "Q", true},
        {"theta_1", "q_1", true},
        {"JTHETA", "J", true},
        {"XI", "X", true},
        {"Mu", "m", true},
        {"alphax", "alphax", false},
        {"omega_BAR", "w\\_", true},
        {"x_bar", "x\\_", false},
        {"x_hat", "x\\^", false},
        {"x_star", "x*", false},
        {"T_dot_1", "T\\._1", false},
        {"x|a", "x|a", false},
        {"T_INFINITY", "T_\xA5", false},
        {"v_infinity2", "v_\xA5" "2", false},
        {"\xA5_1", "\xA5_1", true},
        {"_x", "_x", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        // Starts from the opposite of the expected flag, so a call that leaves it unset fails.
        bool useSymbol = !c.symbol;
        MakeGreekDisplayName(name, 30, useSymbol);
        EXPECT_EQ(name, c.shown);
        EXPECT_EQ(useSymbol, c.symbol);
    }
}

TEST_F(DisplayNamesTest, GreekNamesStayWithoutSubscriptDisplay) {
    Preferences.ShowSubscripts = 0;
    std::string name = "alpha_dot";
    bool useSymbol = true;
    MakeGreekDisplayName(name, 30, useSymbol);
    EXPECT_EQ(name, "alpha_dot");
    EXPECT_FALSE(useSymbol);
}

// The cut comes after the replacement: a_1234567 becomes a_12. Cutting first would leave "alph",
// which is no Greek name.
TEST_F(DisplayNamesTest, GreekNameIsCutToMaxLen) {
    std::string name = "alpha_1234567";
    bool useSymbol = false;
    MakeGreekDisplayName(name, 4, useSymbol);
    EXPECT_EQ(name, "a_12");
}

TEST_F(DisplayNamesTest, NameWidthSkipsMarkersAndAccents) {
    struct Case {
        const char* name;
        uint8_t subscripts;
        int32_t chars;
    };
    // Only characters that take up room of their own count: T_dot shows as one letter with an
    // accent, T_1 as two, and DELTAT as D and T. With subscripts off, T_dot is drawn as typed and
    // counts 5.
    const Case cases[] = {{"T_dot", 1, 1}, {"x_star", 1, 2}, {"T_1", 1, 2}, {"DELTAT", 1, 2},
                          {"abc", 1, 3},   {"T_dot", 0, 5},  {"x_bar_2", 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences.ShowSubscripts = c.subscripts;
        EXPECT_EQ(EstimateNameWidth(c.name, 7), 7 * c.chars);
    }
    // Without a second argument the global character width is used: 3 x 5 = 15. It is put back so
    // later tests see the old width.
    const int32_t saved = ScreenCharWidth;
    ScreenCharWidth = 5;
    EXPECT_EQ(EstimateNameWidth("abc"), 15);
    ScreenCharWidth = saved;
}

class ModuleNamesTest : public DisplayNamesTest {
protected:
    void SetUp() override {
        DisplayNamesTest::SetUp();
        saved_ = ModuleList;
        main_.Name = "Main";
        pump_.Name = "Pump";
        long_.Name = "AVeryLongModuleNameOfThirtyCh";
        // The number after @ is an index into this list, so 1 is Pump. Index 3 is an empty slot
        // and 4 is past the end; both must leave the name as it is.
        ModuleList = {&main_, &pump_, &long_, nullptr};
    }
    void TearDown() override {
        // The list holds pointers to members of this fixture, so it must be put back before they
        // are destroyed.
        ModuleList = saved_;
        DisplayNamesTest::TearDown();
    }
    std::vector<TModuleRecord*> saved_;
    TModuleRecord main_, pump_, long_;
};

TEST_F(ModuleNamesTest, InstanceNamesShowTheModuleName) {
    struct Case {
        const char* name;
        const char* shown;
    };
    // The shown name is cut to 30 characters: the long module name has 29, so only the backslash
    // still fits after it.
    const Case cases[] = {
        {"@1\\2.T", "Pump\\2: T"},
        {"@1\\3", "Pump\\3"},
        {"@2\\1.x", "AVeryLongModuleNameOfThirtyCh\\"},
        {"@3\\1.T", "@3\\1.T"},   // no module record
        {"@4\\1.T", "@4\\1.T"},   // beyond the module list
        {"@x\\1.T", "@x\\1.T"},
        {"@\\1.T", "@\\1.T"},
        {"@1T", "@1T"},
        {"T", "T"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old content must be replaced in every case, also when the name is passed through
        // unchanged or is empty.
        std::string text = "junk";
        FormatModuleVariableName(c.name, text);
        EXPECT_EQ(text, c.shown);
    }
}

TEST_F(DisplayNamesTest, NumberSeparatorNeedsNumberCharactersAround) {
    struct Case {
        const char* text;
        std::size_t pos;
        bool expected;
    };
    // A missing neighbour at either end of the text is accepted, as in ".5" and "1.", but a letter
    // is not. Capital E and the minus sign count as number characters, a small e does not. A
    // position past the end gives false.
    const Case cases[] = {{"1.5", 1, true},  {"a.5", 1, false}, {"1.x", 1, false}, {".5", 0, true},
                          {"1.", 1, true},   {"1.e3", 1, false}, {"1.E3", 1, true}, {"-.5", 1, true},
                          {"x", 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " at " << c.pos);
        EXPECT_EQ(IsNumberSeparatorAt(c.pos, c.text), c.expected);
    }
}

struct ConvertCase {
    char locale;
    char file;
    const char* text;
    const char* converted;
};

TEST_F(DisplayNamesTest, ConvertSeparatorsBetweenPointAndCommaTexts) {
    // Toward a comma locale, a decimal point becomes a comma, a list comma a semicolon and a
    // semicolon a colon. The changes must not chain: a comma that became a semicolon may not go on
    // to become a colon. With equal separators the text stays as it is.
    const ConvertCase cases[] = {
        {',', '.', "f(1.5,x)", "f(1,5;x)"},
        {',', '.', "a.b", "a.b"},
        {',', '.', "y=x[1;3]", "y=x[1:3]"},
        {',', '.', "z=2.5E-3", "z=2,5E-3"},
        {',', '.', "z=.5", "z=.5"},     // a point after "=" is not inside a number
        {'.', ',', "f(1,5;x)", "f(1.5,x)"},
        {'.', ',', "y=x[1:3]", "y=x[1;3]"},
        {'.', ',', "g(a,b)", "g(a,b)"},
        {'.', '.', "f(1.5,x)", "f(1.5,x)"},
        {',', ',', "f(1,5;x)", "f(1,5;x)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DecimalSeparator = c.locale;
        FileDecimalChar = c.file;
        std::string text = c.text;
        ConvertSeparators(text);
        EXPECT_EQ(text, c.converted);
    }
}

TEST_F(DisplayNamesTest, ConvertSeparatorsRoundTrips) {
    const std::string original = "y=f(1.5,2.25E-3,x.y)+SUM(a[i],i=1;3)";
    std::string text = original;
    DecimalSeparator = ',';
    FileDecimalChar = '.';
    // The text in between is y=f(1,5;2,25E-3;x.y)+SUM(a[i];i=1:3). The point in x.y is not part of
    // a number and stays both ways.
    ConvertSeparators(text);
    DecimalSeparator = '.';
    FileDecimalChar = ',';
    ConvertSeparators(text);
    EXPECT_EQ(text, original);
}

}  // namespace
}  // namespace qel
