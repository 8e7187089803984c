// The index of the help window: the installed pages' titles and anchored headings,
// searched by the words of a title, and the page of a help context.
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "shell/help/HelpContents.h"
#include "shell/help/ProgramHelp.h"
#include "support/QelTest.h"

namespace qel {
namespace {

// Checks how help pages become a searchable index. IndexEntriesOfPage turns the HTML of one page
// into entries, the title first and then the anchored headings; HelpContents collects these for a
// folder, all pages ahead of all headings, and answers searches and lookups from them. An entry
// with an empty anchor stands for a whole page. Several tests read the installed pages, so
// renaming a title or heading there can require a change here.
class HelpContentsTest : public test::QelTest {
protected:
    static std::string Installed() { return (std::filesystem::path(test::ProgramDataFolder()) / "help").string(); }
    static std::vector<std::string> Titles(const std::vector<HelpIndexEntry>& entries) {
        std::vector<std::string> titles;
        for (const HelpIndexEntry& e : entries) titles.push_back(e.Title);
        return titles;
    }
};

TEST_F(HelpContentsTest, APageGivesItsTitleAndTheHeadingsThatCarryAnAnchor) {
    // Mixes the forms the reader must accept: double, single and no quotes around the id, tags in
    // capitals, a tag inside a heading, and a title with an entity and a line break. The h1 and
    // one h2 have no anchor and the h4 is too deep, so these give no entry.
    const std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>Tables &amp;\n  runs</title></head>\n"
        "<body><h1>Tables</h1>\n<h2 id=\"solve\">Solving a <code>table</code></h2>\n<p>text</p>\n"
        "<h3 class='x' id='cols'>Columns</h3><h2>No anchor</h2><h4 id=\"deep\">Too deep</h4>\n"
        "<H2 ID=upper>Upper case</H2></body></html>";
    const std::vector<HelpIndexEntry> entries = IndexEntriesOfPage(html, "tables.html");
    const std::vector<HelpIndexEntry> expected = {
        {"Tables & runs", "tables.html", "", "Tables & runs"},
        {"Solving a table", "tables.html", "solve", "Tables & runs"},
        {"Columns", "tables.html", "cols", "Tables & runs"},
        {"Upper case", "tables.html", "upper", "Tables & runs"},
    };
    EXPECT_EQ(entries, expected);
    // A page without a title gives only its headings.
    EXPECT_EQ(IndexEntriesOfPage("<h2 id=\"a\">A</h2>", "a.html"),
              (std::vector<HelpIndexEntry>{{"A", "a.html", "a", ""}}));
}

TEST_F(HelpContentsTest, TheInstalledIndexListsEveryPageByTitleThenTheHeadings) {
    const HelpContents contents(Installed());
    const std::vector<HelpIndexEntry>& index = contents.Index();
    // Counted from the folder, so adding a page does not break the test; the lower limit guards
    // against reading a nearly empty folder.
    std::size_t pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Installed()))
        if (entry.path().extension() == ".html") ++pages;
    ASSERT_GT(pages, 20u);
    // Every page once, by title, before any heading.
    ASSERT_GT(index.size(), pages);
    // Works in both directions: the first entries must all be pages, and every later one must have
    // an anchor.
    for (std::size_t i = 0; i < index.size(); ++i) EXPECT_EQ(index[i].Anchor.empty(), i < pages) << index[i].Title;
    EXPECT_TRUE(std::is_sorted(index.begin(), index.begin() + static_cast<std::ptrdiff_t>(pages),
                               [](const HelpIndexEntry& a, const HelpIndexEntry& b) {
                                   // Compares lower-case copies, so capitals do not affect the
                                   // order. The cast to unsigned char is needed because tolower is
                                   // undefined for negative values.
                                   std::string la = a.Title, lb = b.Title;
                                   for (char& c : la) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                                   for (char& c : lb) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                                   return la < lb;
                               }));
    EXPECT_EQ(contents.TitleOf("index.html"), "QEL Help");
    EXPECT_EQ(contents.TitleOf("solve.html"), "The Calculate menu");
    EXPECT_EQ(contents.TitleOf("nothing.html"), "");
    EXPECT_EQ(contents.PathOf("plot-window.html"), (std::filesystem::path(Installed()) / "plot-window.html").string());
    // An anchor stays attached to the path, so the result leads straight to the heading.
    EXPECT_EQ(contents.PathOf("solve.html#tolerances"),
              (std::filesystem::path(Installed()) / "solve.html#tolerances").string());
}

TEST_F(HelpContentsTest, SearchFindsTheTitlesHoldingEveryWordWhateverTheirCase) {
    const HelpContents contents(Installed());
    struct Case {
        const char* text;
        std::vector<std::string> titles;
    };
    // Words may come in any order and match inside longer ones: "window plot" finds "The plot
    // windows". Surrounding spaces are ignored.
    const Case cases[] = {
        {"calculate", {"The Calculate menu"}},
        {"  DEBUG  ", {"The Debug window"}},
        {"window plot", {"The plot windows", "New Plot Window"}},
        {"tolerances", {"Tolerances"}},
        {"no such words here", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Titles(contents.Search(c.text)), c.titles) << c.text;
    // With no words to look for, nothing is ruled out and the whole index comes back.
    EXPECT_EQ(contents.Search("").size(), contents.Index().size());
    const std::vector<HelpIndexEntry> tolerances = contents.Search("tolerances");
    ASSERT_EQ(tolerances.size(), 1u);
    // The heading is found by its own title. Its page is called "The Calculate menu", yet
    // searching for "calculate" above does not return it, so the page's title is not searched for
    // a heading.
    EXPECT_EQ(tolerances[0].Page, "solve.html");
    EXPECT_EQ(tolerances[0].Anchor, "tolerances");
}

TEST_F(HelpContentsTest, AFolderWithoutPagesHasAnEmptyIndex) {
    const std::string folder = test::MakeTempFolder();
    // Contains a title tag but is no .html file, so the extension decides, not the content.
    std::ofstream(std::filesystem::path(folder) / "notes.txt") << "<title>Not a page</title>";
    const HelpContents contents(folder);
    EXPECT_TRUE(contents.Index().empty());
    EXPECT_TRUE(contents.Search("page").empty());
}

}  // namespace
}  // namespace qel
