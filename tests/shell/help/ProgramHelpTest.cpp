// The program's help pages: each kind of window opens its own, the pages' links and
// pictures all resolve and every page is reachable from the index; a page is handed
// to the help window with its section, to the desktop's opener as the file.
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
#include "windows/WindowHelpTopics.h"

namespace qel {
namespace {

// Fixture for the help pages: ProgramDir points at the test data, and the system opener is
// replaced by a recorder, so a page handed to the desktop becomes an entry in opened_ and no
// program starts.
class ProgramHelpTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        // ProgramDir is global and one test moves it to an empty folder, so the old value is kept
        // here and put back in TearDown; otherwise later tests would inherit it.
        savedProgramDir_ = ProgramDir;
        ProgramDir = test::ProgramDataFolder();
        // This recorder reports success for whatever it is given; the test of a failing opener
        // installs another in its place.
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

TEST_F(ProgramHelpTest, EveryWindowKindOpensItsOwnPage) {
    struct Window {
        int32_t kind;
        const char* page;
    };
    // The three table windows share one page and differ only in the #section, so the section is
    // part of the compared text. Plot windows 1 and 10 must both lead to the same page.
    const Window windows[] = {{wkEquations, "equations.html"},
                              {wkSolution, "solution.html"},
                              {wkResiduals, "residuals.html"},
                              {wkDebug, "debug.html"},
                              {wkFormatted, "formatted-equations.html"},
                              {wkArrays, "arrays.html"},
                              {wkParametric, "table-windows.html#parametric"},
                              {wkLookup, "table-windows.html#lookup"},
                              {wkIntegral, "table-windows.html#integral"},
                              {PlotWindowKind(1), "plot-window.html"},
                              {PlotWindowKind(10), "plot-window.html"},
                              {wkDiagram, "diagram.html"},
                              {wkMacro, "index.html"}};  // the Macro window names its own
    for (const Window& w : windows)
        EXPECT_EQ(HelpTopicPage(HelpTopicOfWindowKind(w.kind)), w.page) << "window kind " << w.kind;
}

// The targets of a page's links and pictures, without their #fragments, and its ids.
struct PageRefs {
    std::vector<std::string> targets;
    std::vector<std::string> fragments;  // "page#id" of each link with one
    std::set<std::string> ids;
};

// Scans the page as plain text with two patterns and does not parse the HTML, so only lower-case
// attributes in double quotes are seen. A link to "solve.html#tolerances" adds "solve.html" to
// targets and the full text to fragments.
PageRefs ReadRefs(const std::filesystem::path& page) {
    std::ifstream in(page);
    std::stringstream text;
    text << in.rdbuf();
    const std::string html = text.str();
    PageRefs refs;
    // The raw string needs its own delimiter, re, because the pattern contains a parenthesis
    // followed by a quote, which would end a plain raw string early.
    static const std::regex link(R"re((href|src)="([^"]*)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it) {
        const std::string target = (*it)[2];
        // rfind with position 0 is a starts-with test. Outside addresses are skipped because they
        // cannot be checked against the help folder.
        if (target.rfind("http:", 0) == 0 || target.rfind("https:", 0) == 0 || target.rfind("mailto:", 0) == 0) continue;
        const size_t hash = target.find('#');
        const std::string file = hash == std::string::npos ? target : target.substr(0, hash);
        // A link such as "#top" has no file part and means the page it stands on, so the page's
        // own name is filled in and the link is checked like the others.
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
    // All pages are read before any link is checked, since a link may name an id on a page listed
    // later.
    std::map<std::string, PageRefs> pages;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".html") pages[entry.path().filename().string()] = ReadRefs(entry.path());
    // Without this, a wrong or nearly empty folder would pass, as the loops below would have
    // little or nothing to check.
    ASSERT_GT(pages.size(), 20u);
    for (const auto& [name, refs] : pages) {
        // Targets are looked up on disk and not in the map, because they include pictures and
        // other files that are not pages.
        for (const std::string& target : refs.targets)
            EXPECT_TRUE(std::filesystem::is_regular_file(folder / target)) << name << " links to " << target;
        for (const std::string& fragment : refs.fragments) {
            const size_t hash = fragment.find('#');
            const auto target = pages.find(fragment.substr(0, hash));
            // A fragment on something that is not one of the pages read is passed over here; the
            // existence of its file was already checked, because ReadRefs records a target for
            // every fragment.
            if (target != pages.end()) {
                EXPECT_TRUE(target->second.ids.count(fragment.substr(hash + 1))) << name << " links to " << fragment;
            }
        }
    }
    // Every page can be reached from the index by following links.
    std::set<std::string> reached{"index.html"};
    // Pages already reached whose own links are still to be followed.
    std::vector<std::string> next{"index.html"};
    while (!next.empty()) {
        const std::string page = next.back();
        next.pop_back();
        // insert reports true only the first time, so a page is queued once and the walk ends even
        // though pages link to each other in circles. The count test keeps pictures out of the
        // queue.
        for (const std::string& target : pages[page].targets)
            if (pages.count(target) && reached.insert(target).second) next.push_back(target);
    }
    for (const auto& [name, refs] : pages) EXPECT_TRUE(reached.count(name)) << name << " is not reachable from the index";
}

TEST_F(ProgramHelpTest, APageGoesToTheOpenerAndAMissingOneIsNamed) {
    EXPECT_TRUE(ShowProgramHelp(HelpTopic::VariableInfo));
    // The outside program gets the file; the section is the help window's to find.
    EXPECT_TRUE(ShowProgramHelp(HelpTopic::Tolerances));
    ASSERT_EQ(opened_.size(), 2u);
    const std::filesystem::path help = std::filesystem::path(test::ProgramDataFolder()) / "help";
    // Compared as paths, so a doubled separator between folder and file does not matter.
    EXPECT_EQ(std::filesystem::path(opened_[0]), help / "variable-info.html");
    EXPECT_EQ(std::filesystem::path(opened_[1]), help / "solve.html");
    EXPECT_TRUE(platform_.shownBoxes.empty());
    std::vector<std::string> shown;
    // The hook holds a reference to the local vector, so it has to be removed before the test
    // returns. That is done ahead of the next ASSERT, which would leave the test on failure.
    ShowHelpPage = [&shown](const std::string& path) { shown.push_back(path); };
    EXPECT_TRUE(ShowProgramHelpPage("solve.html#tolerances"));
    ShowHelpPage = nullptr;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(std::filesystem::path(shown[0]), help / "solve.html#tolerances");
    // Emptied so that the check below shows that a missing page never reaches the opener.
    opened_.clear();

    // An empty program folder has no help pages at all. HelpTopic::None leads to the index, which
    // is why the message names index.html.
    ProgramDir = test::MakeTempFolder();
    EXPECT_FALSE(ShowProgramHelp(HelpTopic::None));
    EXPECT_TRUE(opened_.empty());
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "File " + ProgramDir + "/help/index.html was not found.");

    // An opener that finds no program is reported too.
    ProgramDir = test::ProgramDataFolder();
    platform::InstallSystemOpener([](const std::string&) { return false; });
    EXPECT_FALSE(ShowProgramHelp(HelpTopic::FunctionInfo));
    // The boxes add up over the test: the first is the missing index from above, the second the
    // failed opener.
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
    // Put back before the ASSERT, so a failure cannot leave a hook that refers to the local
    // vector.
    ShowHelpPage = saved;
    ASSERT_EQ(shown.size(), 2u);
    // Compared as exact text: the anchor must follow the file name unchanged.
    EXPECT_EQ(shown[0], (help / "builtin-functions.html").string() + "#sqrt");
    EXPECT_EQ(std::filesystem::path(shown[1]), help / "units.html");
    // Still the one page from before the hook was set: what the help window takes is not handed to
    // the opener as well.
    EXPECT_EQ(opened_.size(), 1u);
    // A page that is not installed is named without its anchor.
    EXPECT_FALSE(ShowProgramHelpPage("no-such-page.html#x"));
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "File " + (help / "no-such-page.html").string() + " was not found.");
}

}  // namespace
}  // namespace qel
