// The help topics: each names a page installed in the help folder and, where it
// names a section, a heading of that page with the section's id; no two topics name
// the same place, and a topic is found again by its name.
#include <gtest/gtest.h>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include "core/errors/MessageTable.h"
#include "core/errors/MessageIds.h"
#include "core/errors/NotSolvingMessages.h"
#include "core/help/HelpTopics.h"
#include "support/HelpPlaces.h"
#include "support/QelTest.h"

namespace qel {
namespace {

TEST(HelpTopicsTest, EveryTopicNamesAnInstalledPlaceOfItsOwn) {
    std::set<std::string> places, names;
    ASSERT_GT(HelpTopicPlaces().size(), 40u);
    for (const HelpTopicPlace& p : HelpTopicPlaces()) {
        SCOPED_TRACE(p.name);
        const std::string page = p.page;
        EXPECT_EQ(HelpTopicPage(p.topic), page);
        EXPECT_EQ(HelpTopicNamed(p.name), p.topic);
        EXPECT_STREQ(HelpTopicName(p.topic), p.name);
        EXPECT_TRUE(places.insert(page).second) << page << " is named twice";
        EXPECT_TRUE(names.insert(p.name).second);
        EXPECT_TRUE(test::HelpPlaceInstalled(page)) << page;
    }
}

TEST(HelpTopicsTest, NoTopicOpensTheContentsAndAnUnknownNameIsNone) {
    EXPECT_EQ(HelpTopicPage(HelpTopic::None), "index.html");
    EXPECT_EQ(HelpTopicPage(HelpTopic::Contents), "index.html");
    EXPECT_EQ(HelpTopicNamed("Tolerances"), HelpTopic::Tolerances);
    EXPECT_EQ(HelpTopicPage(HelpTopic::Tolerances), "solve.html#tolerances");
    EXPECT_EQ(HelpTopicNamed("tolerances"), HelpTopic::None);
    EXPECT_EQ(HelpTopicNamed(""), HelpTopic::None);
    EXPECT_EQ(HelpTopicNamed("None"), HelpTopic::None);
}

// The text of a message up to its first placeholder or question, its blanks made single:
// what the page's row must quote.
std::string QuotedPart(std::string text) {
    text = text.substr(0, std::min(text.find("%%"), text.find("?")));
    text = std::regex_replace(text, std::regex("\\s+"), " ");
    while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

// Every message with which a model does not solve opens its own row of the page on
// a model that does not solve, and that row quotes the message as its box shows it;
// the page has a row for no other message. Other messages have no such place.
TEST(HelpTopicsTest, EveryMessageOfAModelThatDoesNotSolveHasItsRowQuotingIt) {
    const std::filesystem::path page =
        std::filesystem::path(test::ProgramDataFolder()) / "help" / HelpTopicPage(HelpTopic::NotSolving);
    const std::string html = std::regex_replace(test::ReadFileText(page.string()), std::regex("\\s+"), " ");
    std::set<std::string> rows;
    const std::regex rowId("id=\"msg-([0-9]+)\"");
    for (std::sregex_iterator it(html.begin(), html.end(), rowId), end; it != end; ++it) rows.insert((*it)[1]);
    ASSERT_GE(NotSolvingMessages().size(), 10u);
    for (const int32_t id : NotSolvingMessages()) {
        SCOPED_TRACE(id);
        const std::string place = HelpPageOfMessage(id);
        EXPECT_EQ(place, "not-solving.html#msg-" + std::to_string(id));
        EXPECT_TRUE(test::HelpPlaceInstalled(place)) << place;
        EXPECT_EQ(rows.erase(std::to_string(id)), 1u) << "a row of its own";
        const std::size_t row = html.find("id=\"msg-" + std::to_string(id) + "\"");
        const std::string text = html.substr(row, html.find("</tr>", row) - row);
        const char* message = FindMessage(id);
        ASSERT_NE(message, nullptr);
        EXPECT_NE(text.find(QuotedPart(message)), std::string::npos) << QuotedPart(message) << "\n" << text;
    }
    EXPECT_TRUE(rows.empty()) << "rows of messages not in the list: " << *rows.begin();
    for (const int32_t other : {0, ErrSyntax, ErrCancelled, MsgNotSolvingHelpNote}) EXPECT_EQ(HelpPageOfMessage(other), "");
}

}  // namespace
}  // namespace qel
