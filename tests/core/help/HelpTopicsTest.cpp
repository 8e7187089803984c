// The help topics: each names a page installed in the help folder and, where it
// names a section, a heading of that page with the section's id; no two topics name
// the same place, and a topic is found again by its name.
#include <gtest/gtest.h>
#include <set>
#include <string>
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

}  // namespace
}  // namespace qel
