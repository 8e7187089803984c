/*
 * Tests ShortNameList in two ways. A sweep over list lengths, short and long names and several
 * rooms reads each returned text back and compares it with the input list, so it checks rules
 * rather than fixed strings. A second test pins the exact wording for a few lists. The sweep's
 * lists come from Names, which numbers them from 1.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/text/NameLists.h"

namespace qel {
namespace {

std::vector<std::string> Names(int count, const std::string& stem) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i));
    return names;
}

// Whatever the room, the list holds whole names in order, at most six, and counts the
// rest: every name shown is one of the list, the count adds up, the text fits.
TEST(NameListsTest, WholeNamesThatFitAndTheRestCounted) {
    for (int count : {1, 2, 6, 7, 32}) {
        for (const std::string& stem : {std::string("T["), std::string("temperature_of_the_node_number_")}) {
            const std::vector<std::string> names = Names(count, stem);
            for (std::size_t room : {20u, 40u, 60u, 96u, 120u, 400u}) {
                SCOPED_TRACE(std::to_string(count) + " names of " + stem + ", room " + std::to_string(room));
                const std::string text = ShortNameList(names, room);
                // The names shown, read back: "a, b and N more" or "N variables".
                std::size_t shown = 0, counted = 0;
                std::string rest = text;
                // The stems contain no " and ", so the first hit starts the tail. For "v1, v2 and
                // 6 more", counted becomes 6 and rest shrinks to "v1, v2".
                if (const std::size_t more = rest.find(" and "); more != std::string::npos) {
                    counted = std::stoul(rest.substr(more + 5));
                    EXPECT_EQ(rest.substr(rest.size() - 5), " more");
                    rest.resize(more);
                }
                if (rest == std::to_string(count) + (count == 1 ? " variable" : " variables")) {
                    counted = static_cast<std::size_t>(count);
                } else {
                    // The last name has no ", " after it, so min turns npos into the end of rest,
                    // and start then passes the end. With <= an empty rest is still compared once,
                    // and fails.
                    for (std::size_t start = 0; start <= rest.size();) {
                        const std::size_t end = std::min(rest.find(", ", start), rest.size());
                        ASSERT_LT(shown, names.size());
                        EXPECT_EQ(rest.substr(start, end - start), names[shown]);
                        ++shown;
                        start = end + 2;
                    }
                }
                EXPECT_EQ(shown + counted, names.size());
                EXPECT_LE(shown, 6u);
                // The bare count may exceed the room: "3 variables" has 11 characters and is
                // expected for room 10.
                if (shown > 0) {
                    EXPECT_LE(text.size(), room);
                }
                // No more names would have fitted.
                if (counted > 0 && shown < 6 && shown < names.size()) {
                    // Rebuilds the text with one more name. For v1 to v8 in room 20, "v1, v2, v3
                    // and 5 more" takes 21.
                    std::string longer;
                    for (std::size_t i = 0; i <= shown; ++i) longer += (i ? ", " : "") + names[i];
                    if (shown + 1 < names.size()) longer += " and " + std::to_string(names.size() - shown - 1) + " more";
                    EXPECT_GT(longer.size(), room);
                }
            }
        }
    }
}

TEST(NameListsTest, ShortListsStandWhole) {
    EXPECT_EQ(ShortNameList({"x"}, 120), "x");
    EXPECT_EQ(ShortNameList({"x", "y", "z"}, 120), "x, y, z");
    EXPECT_EQ(ShortNameList(Names(8, "v"), 120), "v1, v2, v3, v4, v5, v6 and 2 more");
    EXPECT_EQ(ShortNameList(Names(8, "v"), 20), "v1, v2 and 6 more");
    EXPECT_EQ(ShortNameList({"a_very_long_name_of_a_variable"}, 10), "1 variable");
    EXPECT_EQ(ShortNameList(Names(3, "a_very_long_name_"), 10), "3 variables");
}

}  // namespace
}  // namespace qel
