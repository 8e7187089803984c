// The program's help pages: each context id leads to a page that is installed, every
// window and dialog that names a context has a page of its own, the pages' links and
// pictures all resolve and every page is reachable from the index; a page is handed
// to the desktop's opener as one path.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "platform/FileNames.h"
#include "platform/SystemOpener.h"
#include "shell/MainWindowState.h"
#include "shell/help/ProgramHelp.h"
#include "support/QelTest.h"
#include "windows/WindowHelpContexts.h"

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

TEST_F(ProgramHelpTest, EveryWindowAndDialogContextHasAPageOfItsOwn) {
    // The contexts the windows and dialogs set (plots/ui/PlotHelpContexts.h,
    // tables/ui/TableHelpContexts.h, shell/ui/HelpKey.h and the others) and those of
    // the menus: none may fall back to the index.
    const int32_t dialogs[] = {13,  14,  15,  16,  17,  18,  19,  20,  21,  23,  24,  25,  26,  27,  28,  29,  30,
                               31,  32,  33,  34,  35,  36,  37,  38,  39,  41,  42,  43,  44,  45,  46,  47,  48,
                               49,  50,  51,  52,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,  66,
                               67,  68,  69,  70,  71,  72,  73,  75,  76,  77,  78,  79,  80,  169, 170, 171, 172,
                               173, 174, 175, 182, 187, 192, 197, 203, 204, 206, 210, 211, 212, 213, 214, 215, 220,
                               225, 226, 227, 231, 233, 238, 240, 306, 307, 321, 337};
    for (int32_t id : dialogs) EXPECT_NE(HelpPageForContext(id), "index.html") << "context " << id;
    struct Window {
        int32_t kind;
        const char* page;
    };
    const Window windows[] = {{wkEquations, "equations.html"},         {wkSolution, "solution.html"},
                              {wkResiduals, "residuals.html"},         {wkDebug, "debug.html"},
                              {wkFormatted, "formatted-equations.html"}, {wkArrays, "arrays.html"},
                              {wkParametric, "table-windows.html"},    {wkLookup, "table-windows.html"},
                              {wkIntegral, "table-windows.html"},      {PlotWindowKind(1), "plot-window.html"},
                              {PlotWindowKind(10), "plot-window.html"}, {wkDiagram, "diagram.html"}};
    for (const Window& w : windows)
        EXPECT_EQ(HelpPageForContext(HelpContextOfWindowKind(w.kind)), w.page) << "window kind " << w.kind;
}

// The targets of a page's links and pictures, without their #fragments, and its ids.
struct PageRefs {
    std::vector<std::string> targets;
    std::vector<std::string> fragments;  // "page#id" of each link with one
    std::set<std::string> ids;
};

PageRefs ReadRefs(const std::filesystem::path& page) {
    std::ifstream in(page);
    std::stringstream text;
    text << in.rdbuf();
    const std::string html = text.str();
    PageRefs refs;
    static const std::regex link(R"re((href|src)="([^"]*)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it) {
        const std::string target = (*it)[2];
        if (target.rfind("http:", 0) == 0 || target.rfind("https:", 0) == 0 || target.rfind("mailto:", 0) == 0) continue;
        const size_t hash = target.find('#');
        const std::string file = hash == std::string::npos ? target : target.substr(0, hash);
        refs.targets.push_back(file.empty() ? page.filename().string() : file);
        if (hash != std::string::npos)
            refs.fragments.push_back((file.empty() ? page.filename().string() : file) + target.substr(hash));
    }
    static const std::regex id(R"re(id="([^"]*)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), id); it != std::sregex_iterator(); ++it)
        refs.ids.insert((*it)[1]);
    return refs;
}

TEST_F(ProgramHelpTest, EveryLinkResolvesAndEveryPageIsReachableFromTheIndex) {
    const std::filesystem::path folder = std::filesystem::path(test::ProgramDataFolder()) / "help";
    std::map<std::string, PageRefs> pages;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".html") pages[entry.path().filename().string()] = ReadRefs(entry.path());
    ASSERT_GT(pages.size(), 20u);
    for (const auto& [name, refs] : pages) {
        for (const std::string& target : refs.targets)
            EXPECT_TRUE(std::filesystem::is_regular_file(folder / target)) << name << " links to " << target;
        for (const std::string& fragment : refs.fragments) {
            const size_t hash = fragment.find('#');
            const auto target = pages.find(fragment.substr(0, hash));
            if (target != pages.end()) {
                EXPECT_TRUE(target->second.ids.count(fragment.substr(hash + 1))) << name << " links to " << fragment;
            }
        }
    }
    // Every page can be reached from the index by following links.
    std::set<std::string> reached{"index.html"};
    std::vector<std::string> next{"index.html"};
    while (!next.empty()) {
        const std::string page = next.back();
        next.pop_back();
        for (const std::string& target : pages[page].targets)
            if (pages.count(target) && reached.insert(target).second) next.push_back(target);
    }
    for (const auto& [name, refs] : pages) EXPECT_TRUE(reached.count(name)) << name << " is not reachable from the index";
    // And every page a context names is among them.
    for (int32_t id = UsingHelpContext; id <= 400; ++id)
        EXPECT_TRUE(pages.count(HelpPageForContext(id))) << "context " << id;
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

TEST_F(ProgramHelpTest, APageNamedWithAnAnchorOpensThereInTheHelpWindow) {
    const std::filesystem::path help = std::filesystem::path(test::ProgramDataFolder()) / "help";
    // The system's opener takes a file, not a place in it.
    EXPECT_TRUE(ShowProgramHelpPage("fluids.html#enthalpy"));
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(std::filesystem::path(opened_[0]), help / "fluids.html");
    std::vector<std::string> shown;
    const auto saved = ShowHelpPage;
    ShowHelpPage = [&shown](const std::string& path) { shown.push_back(path); };
    EXPECT_TRUE(ShowProgramHelpPage("builtin-functions.html#sqrt"));
    EXPECT_TRUE(ShowProgramHelpPage("units.html"));
    ShowHelpPage = saved;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (help / "builtin-functions.html").string() + "#sqrt");
    EXPECT_EQ(std::filesystem::path(shown[1]), help / "units.html");
    EXPECT_EQ(opened_.size(), 1u);
    // A page that is not installed is named without its anchor.
    EXPECT_FALSE(ShowProgramHelpPage("no-such-page.html#x"));
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "File " + (help / "no-such-page.html").string() + " was not found.");
}

}  // namespace
}  // namespace qel
