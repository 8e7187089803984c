// A block that failed is named in the message on the desktop, with its variables:
// "The highlighted equation is singular" alone pointed at one equation of the block,
// often a plain definition, and named no variable. Too many iterations names the
// block before asking whether to go on.
#include <gtest/gtest.h>
#include <string>
#include "core/errors/MessageIds.h"
#include "core/errors/MessageTable.h"
#include "platform/Platform.h"
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

class FailedBlockReportTest : public SolvedTextTest {};

TEST_F(FailedBlockReportTest, TheMessageNamesTheBlockAndItsVariables) {
    const std::string block = "Block 2 of 2 failed: x, y.";
    struct Case {
        const char* what;
        std::string text;
        std::string box;
    };
    const Case cases[] = {
        {"singular", Text({"a + b = 3", "a - b = 1", "x + y = a", "2*x + 2*y = 3*a"}),
         LoadMessageText(ErrSingularEquation) + "\n" + block},
        // The question comes last, after the block.
        {"too many iterations", Text({"a + b = 3", "a - b = 1", "exp(x) + y^2 = 0.5*a/2", "x - y = 1"}),
         WithoutClosingQuestion(LoadMessageText(ErrNotConverged)) + "\n" + block + "\nUpdate guess values and continue?"},
    };
    for (const Case& c : cases) {
        platform_.shownBoxes.clear();
        platform_.answers.push_back(platform::mrCancel);
        Solve(c.text);
        ASSERT_FALSE(platform_.shownBoxes.empty()) << c.what;
        EXPECT_EQ(platform_.shownBoxes.front().text, c.box) << c.what;
        platform_.answers.clear();
    }
}

}  // namespace
}  // namespace qel::test
