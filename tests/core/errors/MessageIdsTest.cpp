#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include "core/errors/MessageTable.h"

namespace qel {
namespace {

// Every name of MessageIds.h stands for a message the table holds (a warning for
// the message of its absolute value), and no id has two names: a mistyped id
// would otherwise show an empty box or the wrong text.
TEST(MessageIdsTest, EveryNamedIdHasATextAndOneName) {
    std::ifstream in(QEL_MESSAGE_IDS_HEADER);
    ASSERT_TRUE(in) << QEL_MESSAGE_IDS_HEADER;
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    const std::regex definition(R"(inline constexpr int32_t (\w+) = (-?\d+);)");
    std::set<int32_t> seen;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), definition); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        const int32_t id = std::stoi((*it)[2]);
        EXPECT_NE(FindMessage(std::abs(id)), nullptr) << name << " = " << id;
        EXPECT_TRUE(seen.insert(id).second) << name << ": id " << id << " has another name";
    }
    EXPECT_GT(seen.size(), 100u) << "the header's definitions were not found";
}

}  // namespace
}  // namespace qel
