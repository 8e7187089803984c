// The program's help pages: each context id leads to a page that is installed, and
// a page is handed to the desktop's opener as one path.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "platform/FileNames.h"
#include "platform/SystemOpener.h"
#include "shell/MainWindowState.h"
#include "shell/help/ProgramHelp.h"
#include "support/QelTest.h"

namespace qel {
namespace {

class ProgramHelpTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        savedProgramDir_ = ProgramDir;
        ProgramDir = test::ProgramDataFolder();
        platform::InstallSystemOpener([this](const std::string& target) {
            opened_.push_back(target);
            return true;
        });
    }
    void TearDown() override {
        ProgramDir = savedProgramDir_;
        QelTest::TearDown();
    }
    std::string savedProgramDir_;
    std::vector<std::string> opened_;
};

TEST_F(ProgramHelpTest, EveryContextLeadsToAnInstalledPage) {
    for (int32_t id = UsingHelpContext; id <= 400; ++id)
        EXPECT_TRUE(platform::FileExists(HelpPagePath(id))) << "context " << id << ": " << HelpPagePath(id);
    struct Case {
        int32_t id;
        const char* page;
    };
    const Case cases[] = {{HelpIndexContext, "index.html"}, {UsingHelpContext, "using-help.html"},
                          {2, "equations.html"},            {35, "variable-info.html"},
                          {36, "function-info.html"},       {45, "tables.html"},
                          {37, "units.html"},               {38, "solve.html"},
                          {192, "textbooks.html"},          {337, "macros.html"},
                          {18, "printing.html"},            {174, "printing.html"},
                          {9999, "index.html"}};
    for (const Case& c : cases) EXPECT_EQ(HelpPageForContext(c.id), c.page) << "context " << c.id;
}

TEST_F(ProgramHelpTest, APageGoesToTheOpenerAndAMissingOneIsNamed) {
    EXPECT_TRUE(ShowProgramHelp(35));
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(std::filesystem::path(opened_[0]), std::filesystem::path(test::ProgramDataFolder()) / "help/variable-info.html");
    EXPECT_TRUE(platform_.shownBoxes.empty());

    ProgramDir = test::MakeTempFolder();
    EXPECT_FALSE(ShowProgramHelp(HelpIndexContext));
    EXPECT_EQ(opened_.size(), 1u);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "File " + ProgramDir + "/help/index.html was not found.");

    // An opener that finds no program is reported too.
    ProgramDir = test::ProgramDataFolder();
    platform::InstallSystemOpener([](const std::string&) { return false; });
    EXPECT_FALSE(ShowProgramHelp(36));
    ASSERT_EQ(platform_.shownBoxes.size(), 2u);
    EXPECT_NE(platform_.shownBoxes[1].text.find("function-info.html could not be opened"), std::string::npos);
}

}  // namespace
}  // namespace qel
