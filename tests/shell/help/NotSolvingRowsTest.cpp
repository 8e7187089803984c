// Models that do not solve, as users write them: the message each ends with is one of
// those whose box leads to the page on a model that does not solve, so F1 there tells
// its cause and what to try.
#include <gtest/gtest.h>
#include <string>
#include "core/errors/MessageIds.h"
#include "core/errors/NotSolvingMessages.h"
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

class NotSolvingRowsTest : public SolvedTextTest {};

TEST_F(NotSolvingRowsTest, EveryFailureOfASolveHasItsRowOnThePage) {
    const struct {
        const char* text;
        int32_t message;
    } cases[] = {
        {"x = 1/0\r\n", ErrFaultDivisionByZero},
        {"a = 1\r\nb = 1/(a - 1)\r\n", ErrFaultDivisionByZero},
        {"y = 1E-4000\r\nx = 1/y^2\r\n", ErrFaultDivisionByZero},
        {"x = ln(-1)\r\n", ErrLogOfNonPositive},
        {"x = sqrt(-1)\r\n", ErrSqrtOfNegative},
        {"x = (-2)^0.5\r\n", ErrNegativeBasePower},
        {"x = exp(20000)\r\n", ErrNumberTooLarge},
        {"x = 1E4000*1E4000\r\n", ErrFaultOverflow},
        {"x^2 = -4\r\n", ErrSingleUnknownNotConverged},
        {"x*0 = 5\r\n", ErrSingularEquation},
        {"x + y = 10\r\n2*x + 2*y = 30\r\n", ErrSingularEquation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Solve(c.text);
        EXPECT_EQ(ErrorCode, c.message) << MessageText;
        EXPECT_TRUE(IsNotSolvingMessage(ErrorCode)) << ErrorCode << ": " << MessageText;
    }
}

}  // namespace
}  // namespace qel::test
