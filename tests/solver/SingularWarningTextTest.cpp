#include <gtest/gtest.h>
#include <set>
#include <string>
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

class SingularWarningTextTest : public test::SolvedTextTest {};

// A ring of equations whose Jacobian vanishes at its root (every unknown 1, the
// guess): solved there with the warning that the values may be inaccurate. The
// warning stands whole, however many unknowns the block has and however long their
// names: the names it lists are whole names of the block, the rest are counted.
TEST_F(SingularWarningTextTest, TheWarningListsWholeNamesAndCountsTheRest) {
    const std::string ending = "may be inaccurate, and the solution may not be unique.";
    for (int n : {2, 4, 20, 40}) {
        for (const std::string& stem : {std::string("T"), std::string("temperature_of_node_")}) {
            SCOPED_TRACE(std::to_string(n) + " unknowns named " + stem);
            std::string text;
            std::set<std::string> names;
            for (int i = 1; i <= n; ++i) {
                const std::string a = stem + std::to_string(i), b = stem + std::to_string(i % n + 1);
                text += "(" + a + " - 1)^2 + (" + b + " - 1)^2 = 0\r\n";
                names.insert(a);
            }
            const TDispatchSummary solve = Solve(text);
            ASSERT_LT(solve.MessageId, 0) << solve.MessageText;
            const std::string& warning = solve.MessageText;
            EXPECT_LE(warning.size(), 255u);
            ASSERT_GE(warning.size(), ending.size());
            EXPECT_EQ(warning.substr(warning.size() - ending.size()), ending);
            const std::string head = "the values of ";
            const std::size_t from = warning.find(head) + head.size();
            std::string list = warning.substr(from, warning.size() - ending.size() - 1 - from);
            std::size_t counted = 0, shown = 0;
            if (const std::size_t more = list.find(" and "); more != std::string::npos) {
                counted = std::stoul(list.substr(more + 5));
                list.resize(more);
            }
            for (std::size_t start = 0; start < list.size();) {
                const std::size_t end = std::min(list.find(", ", start), list.size());
                EXPECT_EQ(names.count(list.substr(start, end - start)), 1u) << list.substr(start, end - start);
                ++shown;
                start = end + 2;
            }
            EXPECT_EQ(shown + counted, static_cast<std::size_t>(n)) << warning;
        }
    }
}

}  // namespace
}  // namespace qel
