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

namespace qel {
namespace {

class NamedConstantsTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        platform_.programFolder = test::ProgramDataFolder();
        LoadUnitList();
        dir_ = test::MakeTempFolder();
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
    const TNamedConstant* Find(const std::string& name) {
        for (const auto& c : NamedConstants)
            if (c.Name == name) return &c;
        return nullptr;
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
    struct Case { std::string text; int32_t message; std::size_t kept; };
    const Case cases[] = {
        {"a#\tA\t1\tm\t1\tm\r\nnohash\tB\t2\tm\t2\tm\r\nc#\tC\t3\tm\t3\tm\r\n", 492, 1},
        {"a#\tA\t1\tm\t1\tm\r\nb#\tB\tabc\tm\t2\tm\r\n", 491, 1},
        {"a#\tA\t1\tm\r\n", 491, 0},
        {"a#\tA\t1\tm\t1\tm\r\nb#\tB\t1\tm\tx2\tm\r\n", 491, 1},
        {"a#\tA\t1\tm\t?\tkg\r\n", 491, 0},  // units that do not convert
    };
    for (const auto& c : cases) {
        platform_.shownBoxes.clear();
        LoadConstantsFrom(Write(c.text));
        EXPECT_EQ(NamedConstants.size(), c.kept) << c.text;
        ASSERT_EQ(platform_.shownBoxes.size(), 1u) << c.text;
        std::string expected = FindMessage(c.message);
        EXPECT_EQ(platform_.shownBoxes[0].text.substr(0, 20), expected.substr(0, 20)) << c.text;
        EXPECT_EQ(platform_.shownBoxes[0].icon, platform::MessageIcon::Warning);
        EXPECT_EQ(ErrorCode, 0);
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

TEST_F(NamedConstantsTest, TheShippedFileLoadsWithCODATAValues) {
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
    };
    for (const auto& c : cases) {
        const TNamedConstant* k = Find(c.name);
        ASSERT_NE(k, nullptr) << c.name;
        EXPECT_NEAR(static_cast<double>(k->Value[0]), c.si, std::abs(c.si) * 1e-12) << c.name;
        EXPECT_NEAR(static_cast<double>(k->Value[1]), c.english, c.tolerance) << c.name;
    }
}

TEST_F(NamedConstantsTest, StoredTextReadsBackTheSame) {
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

}  // namespace
}  // namespace qel
