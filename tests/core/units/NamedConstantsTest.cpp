#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageTable.h"
#include "core/units/UnitTable.h"
#include "core/units/NamedConstants.h"
#include "windows/NamedConstantsStore.h"
#include "support/QelTest.h"
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

// The units the constants below are written in, and no other: a unit added to the
// shipped file changes nothing here (furlong stays unknown).
constexpr const char* kSmallUnitsFile =
    "Units of the constants file tests.\r\n"
    "$Length (L)\r\nm 1\r\nft 0.3048\r\n"
    "$Mass (M)\r\nkg 1\r\nlb_m 0.45359237\r\n"
    "$Time (T)\r\ns 1\r\n";

class NamedConstantsTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        dir_ = test::MakeTempFolder();
        std::ofstream(dir_ + "/UNITS.TXT", std::ios::binary) << kSmallUnitsFile;
        UseUnitsOf(dir_);
    }
    // The units file, and the constants file, of the program folder given.
    void UseUnitsOf(const std::string& programFolder) {
        DisposeUnitList();
        platform_.programFolder = programFolder;
        LoadUnitList();
        ASSERT_GT(UnitCount(), 0) << programFolder;
    }
    void TearDown() override {
        DisposeUnitList();
        NamedConstants.clear();
        std::filesystem::remove_all(dir_);
        QelTest::TearDown();
    }
    std::string Write(const std::string& text) {
        std::string path = dir_ + "/Constants.txt";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The constant a model reaches by that name.
    const TNamedConstant* Find(const std::string& name) {
        const int32_t k = FindNamedConstant(name);
        return k < 0 ? nullptr : &NamedConstants[static_cast<std::size_t>(k)];
    }
    // The one box shown: it names the file and the line, then gives the message.
    std::string OnlyBox(const std::string& path, int32_t line) {
        EXPECT_EQ(platform_.shownBoxes.size(), 1u);
        if (platform_.shownBoxes.empty()) return "";
        const auto& box = platform_.shownBoxes[0];
        EXPECT_EQ(box.icon, platform::MessageIcon::Warning);
        const std::string where = path + ", line " + std::to_string(line) + ":\n";
        EXPECT_EQ(box.text.substr(0, where.size()), where) << box.text;
        return box.text.substr(std::min(where.size(), box.text.size()));
    }
    std::string dir_;
};

TEST_F(NamedConstantsTest, AQuestionMarkIsConvertedFromTheSIValue) {
    ASSERT_TRUE(LoadConstantsFrom(Write("g#\tGravity\t9.80665\tm/s^2\t?\tft/s^2\r\n")));
    ASSERT_EQ(NamedConstants.size(), 1u);
    const auto& g = NamedConstants[0];
    EXPECT_EQ(g.Value[0], 9.80665L);
    EXPECT_NEAR(static_cast<double>(g.Value[1]), 32.17404856, 1e-8);
    EXPECT_EQ(g.ValueText[1], "3.217405E+01");
    EXPECT_EQ(g.Units[1], "ft/s^2");
}

TEST_F(NamedConstantsTest, MalformedLinesStopTheReadingAndKeepWhatWasRead) {
    // said: how the box goes on after the place, when the message names something.
    struct Case { std::string text; int32_t message; std::size_t kept; int32_t line; std::string said; };
    const Case cases[] = {
        {"a#\tA\t1\tm\t1\tm\r\nnohash\tB\t2\tm\t2\tm\r\nc#\tC\t3\tm\t3\tm\r\n", ErrConstantName, 1, 2, ""},
        {"a#\tA\t1\tm\t1\tm\r\nb#\tB\tabc\tm\t2\tm\r\n", ErrConstantsFileFormat, 1, 2, ""},
        {"a#\tA\t1\tm\r\n", ErrConstantsFileFormat, 0, 1, ""},
        {"a#\tA\t1\tm\t1\tm\r\nb#\tB\t1\tm\tx2\tm\r\n", ErrConstantsFileFormat, 1, 2, ""},
        // Units that do not convert: the conversion says which dimensions differ.
        {"a#\tA\t1\tm\t?\tkg\r\n", ErrInconsistentUnits, 0, 1, "Inconsistent units. m has dimensions of (L) and kg has dimensions of (M)."},
        // An English unit that does not exist is named, not called a format error.
        {"a#\tA\t1\tm\t1\tm\r\nb#\tB\t201.168\tm\t?\tfurlong\r\n", ErrUnknownUnit, 1, 2,
         "FURLONG is not a recognized unit.  If you wish, you can add this unit definition to the Units file."},
    };
    for (const auto& c : cases) {
        platform_.shownBoxes.clear();
        const std::string path = Write(c.text);
        LoadConstantsFrom(path);
        EXPECT_EQ(NamedConstants.size(), c.kept) << c.text;
        const std::string said = OnlyBox(path, c.line);
        const std::string expected = c.said.empty() ? std::string(FindMessage(c.message)).substr(0, 20) : c.said;
        EXPECT_EQ(said.rfind(expected, 0), 0u) << said;
        EXPECT_NE(said.find("Reading stopped at line " + std::to_string(c.line)), std::string::npos) << said;
        EXPECT_EQ(ErrorCode, 0);
    }
}

// The compiler takes the first constant of a name in any letter case: a later one is
// reported, and g# stays the standard gravity however the file goes on.
TEST_F(NamedConstantsTest, ARepeatedNameIsReportedAndTheFirstConstantIsKept) {
    const std::string gravity = "g#\tStandard acceleration of gravity\t9.80665\tm/s^2\t?\tft/s^2\r\n";
    struct Case { std::string text; int32_t line; const char* note; std::size_t kept; };
    const Case cases[] = {
        {gravity + "G#\tNewtonian constant of gravitation\t6.67430E-11\tm^3/kg-s^2\t?\tft^3/lb_m-s^2\r\n", 2,
         "G# is the name of line 1 (g#; names match without regard to case)", 1},
        {"//header\r\n" + gravity + "\r\ng#\tAgain\t0.5\tm/s^2\t?\tft/s^2\r\nk#\tK\t1\tm\t1\tm\r\n", 4,
         "g# is the name of line 2;", 2},
    };
    for (const auto& c : cases) {
        platform_.shownBoxes.clear();
        const std::string path = Write(c.text);
        ASSERT_TRUE(LoadConstantsFrom(path));
        EXPECT_EQ(NamedConstants.size(), c.kept) << c.text;
        ASSERT_NE(Find("G#"), nullptr);
        EXPECT_EQ(Find("G#")->Value[0], 9.80665L) << c.text;
        EXPECT_EQ(Find("g#"), Find("G#"));
        const std::string said = OnlyBox(path, c.line);
        EXPECT_EQ(said.rfind(FindMessage(ErrConstantNameInUse), 0), 0u) << said;
        EXPECT_NE(said.find(c.note), std::string::npos) << said;
        EXPECT_EQ(said.find("Reading stopped"), std::string::npos) << said;
    }
}

TEST_F(NamedConstantsTest, RepeatedNamesAndAMalformedLineShareOneBox) {
    const std::string path = Write("a#\tA\t1\tm\t1\tm\nA#\tB\t2\tm\t2\tm\nb#\tC\t1\tm\r\nc#\tD\t3\tm\t3\tm\n");
    LoadConstantsFrom(path);
    ASSERT_EQ(NamedConstants.size(), 1u);
    EXPECT_EQ(NamedConstants[0].Value[0], 1);
    const std::string said = OnlyBox(path, 2);
    EXPECT_NE(said.find("These lines were skipped as well: 3."), std::string::npos) << said;
    EXPECT_NE(said.find("Reading stopped at line 3; the constants before it were kept."), std::string::npos) << said;
}

// Every editor's way of saving the file reads the same constants.
TEST_F(NamedConstantsTest, AnyLineEndAndAByteOrderMarkReadEveryConstant) {
    const std::string bom = "\xEF\xBB\xBF";
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        for (const std::string& start : {std::string(), bom}) {
            platform_.shownBoxes.clear();
            LoadConstantsFrom(Write(start + "//Name\tDescription" + end + "g#\tGravity\t9.80665\tm/s^2\t?\tft/s^2" + end +
                                    "c#\tLight\t299792458\tm/s\t?\tft/s" + end));
            EXPECT_EQ(NamedConstants.size(), 2u) << start.size() << " " << end.size();
            EXPECT_TRUE(platform_.shownBoxes.empty());
            ASSERT_NE(Find("g#"), nullptr);
            EXPECT_EQ(Find("g#")->Value[0], 9.80665L);
            ASSERT_NE(Find("c#"), nullptr);
        }
    }
}

TEST_F(NamedConstantsTest, CommentsAndBlankLinesAreSkippedAndTheListIsSortedByDescription) {
    LoadConstantsFrom(Write("//header\r\nz#\tbeta\t1\tm\t1\tm\r\n\r\n  a#\tAlpha\t2\tm\t2\tm\r\n   \r\n"));
    ASSERT_EQ(NamedConstants.size(), 2u);
    EXPECT_EQ(NamedConstants[0].Name, "a#");
    EXPECT_EQ(NamedConstants[1].Name, "z#");
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

TEST_F(NamedConstantsTest, AMissingFileLeavesTheListEmpty) {
    EXPECT_FALSE(LoadConstantsFrom(dir_ + "/none.txt"));
    EXPECT_TRUE(NamedConstants.empty());
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

// The shipped Constants.txt, read with the shipped units.
class ShippedConstantsTest : public NamedConstantsTest {
protected:
    void SetUp() override {
        NamedConstantsTest::SetUp();
        UseUnitsOf(test::ProgramDataFolder());
    }
};

TEST_F(ShippedConstantsTest, TheShippedFileLoadsWithCODATAValues) {
    LoadConstantsFile();
    EXPECT_TRUE(ConstantsFileFound);
    EXPECT_TRUE(platform_.shownBoxes.empty()) << platform_.shownBoxes[0].text;
    struct Case { const char* name; double si, english, tolerance; };
    const Case cases[] = {
        {"g#", 9.80665, 32.1740486, 1e-6},
        {"R#", 8.314462618, 1.98588, 1e-4},          // Btu/lbmol-R
        {"sigma#", 5.670374419e-8, 1.7121e-9, 1e-12}, // Btu/hr-ft^2-R^4
        {"c#", 299792458, 983571056.4, 1.0},
        {"P_atm#", 101.325, 14.6959488, 1e-6},
        {"GravConst#", 6.6743e-11, 1.0691203e-9, 1e-16},  // ft^3/lb_m-s^2
    };
    for (const auto& c : cases) {
        const TNamedConstant* k = Find(c.name);
        ASSERT_NE(k, nullptr) << c.name;
        EXPECT_NEAR(static_cast<double>(k->Value[0]), c.si, std::abs(c.si) * 1e-12) << c.name;
        EXPECT_NEAR(static_cast<double>(k->Value[1]), c.english, c.tolerance) << c.name;
    }
}

// Each shipped constant is the one a model reaches by its name, in any letter case.
TEST_F(ShippedConstantsTest, EveryShippedConstantIsReachedByItsOwnName) {
    LoadConstantsFile();
    ASSERT_FALSE(NamedConstants.empty());
    for (std::size_t k = 0; k < NamedConstants.size(); ++k) {
        const std::string& name = NamedConstants[k].Name;
        std::string lower = name;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(FindNamedConstant(name), static_cast<int32_t>(k)) << name;
        EXPECT_EQ(FindNamedConstant(lower), static_cast<int32_t>(k)) << name;
    }
}

TEST_F(ShippedConstantsTest, StoredTextReadsBackTheSame) {
    LoadConstantsFile();
    auto before = NamedConstants;
    std::string path = Write(ConstantsFileText(before));
    LoadConstantsFrom(path);
    ASSERT_EQ(NamedConstants.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(NamedConstants[i].Name, before[i].Name);
        EXPECT_EQ(NamedConstants[i].ValueText, before[i].ValueText);
    }
}

// Models started as the program starts, from the shipped Constants.txt.
class ConstantsInModelsTest : public test::SolvedTextTest {};

TEST_F(ConstantsInModelsTest, EveryShippedConstantGivesAModelItsOwnValue) {
    ASSERT_FALSE(NamedConstants.empty());
    const std::vector<TNamedConstant> shipped = NamedConstants;
    for (const auto& c : shipped) {
        Solve("a = " + c.Name);
        EXPECT_EQ(ErrorCode, 0) << c.Name << ": " << MessageText;
        // Newton's steps from the guess 1 may leave the last bits of a tiny value.
        EXPECT_NEAR(static_cast<double>(ValueOf("a") / c.Value[0]), 1.0, 1e-15) << c.Name;
    }
    // Standard gravity and the gravitational constant are told apart by more than case.
    Solve("a = g#\r\nb = G#\r\nc = GravConst#");
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(ValueOf("a"), 9.80665L);
    EXPECT_EQ(ValueOf("b"), 9.80665L);
    EXPECT_EQ(ValueOf("c"), 6.67430E-11L);
}

TEST_F(ConstantsInModelsTest, AnUnchangedEquationTakesTheValueOfTheUnitsNowChosen) {
    Solve("a = g#");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(ValueOf("a"), 9.80665L);
    // The unit system changed between two Solves; the text did not.
    UnitSettings.UnitSystem = 1;
    Solve("a = g#");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_NEAR(static_cast<double>(ValueOf("a")), 32.174049, 1e-6);
}

}  // namespace
}  // namespace qel
